#pragma once
// A short battle text ("Damage 8", "+3 G", "Repair +20") formatted into a buffer of its own, so
// that texts shown every shot cost no heap allocation.
#include <cstdio>
#include <string_view>

namespace game {

struct ShortText {
    char buffer[96];
    std::string_view view;

    template <class... Args>
    explicit ShortText(const char* format, Args... args) {
        int n = std::snprintf(buffer, sizeof buffer, format, args...);
        if (n < 0) n = 0;
        if (n >= static_cast<int>(sizeof buffer)) n = static_cast<int>(sizeof buffer) - 1;
        view = std::string_view(buffer, static_cast<size_t>(n));
    }
};

}  // namespace game
