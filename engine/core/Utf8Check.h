#pragma once
// Whether text is well-formed UTF-8: no stray or missing continuation bytes, no over-long forms,
// no surrogates, nothing past U+10FFFF. Tables, defaults and saved values are checked with it
// when they are read, so a bad byte is an error naming where it is, not a failure at a later
// write.
#include <cstddef>
#include <string_view>

namespace engine {

// The offset of the first byte that does not belong to a well-formed sequence, or npos.
size_t InvalidUtf8At(std::string_view text);

inline bool IsValidUtf8(std::string_view text) {
    return InvalidUtf8At(text) == std::string_view::npos;
}

}  // namespace engine
