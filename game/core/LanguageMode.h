#pragma once
// The three languages the game is played in. The language manager holds the one in use; the
// settings' rules say which one a setting gives on a device.
#include <cstdint>

namespace game {

enum class LanguageMode : int32_t { English, Korean, Russian };

}  // namespace game
