#pragma once
// A small file only its owner may read or write (mode 0600): read it, or make it when missing.
#include <functional>
#include <string>

namespace bulwark::service {

// Returns the file's text without trailing line ends. When the file is missing, its folder is
// made and the file is written (and synced) with make()'s text and a line end. Throws
// std::runtime_error naming `what` and the path when the file cannot be made or read, is not a
// regular file, or is readable or writable by group or others.
std::string ReadOrCreatePrivateFile(const std::string& path, const std::string& what,
                                    const std::function<std::string()>& make);

}  // namespace bulwark::service
