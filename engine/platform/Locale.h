#pragma once
// The device's language as a lower-case two- or three-letter code ("en", "ko", "ru", ...).
#include <string>
#include <string_view>

namespace engine {

// "ko_KR", "ko-KR", "ko_KR.UTF-8", "KO" → "ko"; "C" or "POSIX" or empty → "en".
std::string LanguageFromLocale(std::string_view locale);

}  // namespace engine
