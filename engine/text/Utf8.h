#pragma once
// UTF-8 to code points and back. Broken sequences become U+FFFD, one per bad byte.
#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);
// The same into `out` (replaced), reusing its room.
void DecodeUtf8(std::string_view text, std::u32string& out);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);
// Number of code points.
size_t Utf8Length(std::string_view text);
// Removes the last code point (for backspace in input fields).
void PopBackUtf8(std::string& text);

bool IsHangul(char32_t c);  // syllables and jamo
bool IsCyrillic(char32_t c);
bool IsBreakingSpace(char32_t c);

}  // namespace engine
