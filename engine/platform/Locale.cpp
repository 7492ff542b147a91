/*
 * Cuts a locale name at its first separator and lower-cases what is left, giving "en" unless two
 * or three letters remain.
 */
#include "engine/platform/Locale.h"

#include <cctype>

namespace engine {

std::string LanguageFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // A digit or space before any separator rejects the whole name.
        if (!std::isalpha(static_cast<unsigned char>(c))) return "en";
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "en";
    return code;
}

}  // namespace engine
