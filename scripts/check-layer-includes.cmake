# Refuses an include that goes against the order of the game's folders.
#
# Run by the build (game/CMakeLists.txt) once per folder, whenever one of the folder's files
# changes:
#   cmake -DFOLDER=<folder> -DUSES=<folders it may include> -DFILES=<list file> -DSTAMP=<file>
#         -P check-layer-includes.cmake
# FOLDER is "game/<name>" or "engine"; USES lists, separated by commas, the "game/<name>" folders
# (or "server") it may include (its own is always allowed). An include of any other game folder (or, from the engine, of any game or
# service header) fails with the file, the line and both folders named.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" USES "${USES}")
list(REMOVE_ITEM USES "")
file(STRINGS "${FILES}" files)
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](game|server)/")
  set(lineNumber 0)
  # file(STRINGS) with a REGEX loses the line numbers; find them again for the message.
  if(lines)
    file(STRINGS "${file}" everyLine)
    foreach(line IN LISTS everyLine)
      math(EXPR lineNumber "${lineNumber} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]((game/[A-Za-z_]+)|server)/")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      if(target STREQUAL FOLDER OR target IN_LIST USES)
        continue()
      endif()
      if(USES)
        string(REPLACE ";" ", " allowed "${USES}")
      else()
        set(allowed "nothing else in game/")
      endif()
      string(APPEND faults
        "  ${file}:${lineNumber}: ${FOLDER} may not include ${target} (${FOLDER} uses: ${allowed})\n")
    endforeach()
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "An include goes against the order of the folders "
    "(docs/architecture.md, \"The game's folders\"):\n${faults}")
endif()
file(TOUCH "${STAMP}")
