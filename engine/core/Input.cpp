/*
 * Holds the single Input that callers of Get share, built on first use.
 */
#include "engine/core/Input.h"

namespace engine {

Input& Input::Get() {
    static Input input;
    return input;
}

}  // namespace engine
