/*
 * Logs each fatal message and keeps the first non-empty one in a function-local string, which
 * later reports leave alone until ClearFatal empties it.
 */
#include "game/core/Fatal.h"

#include "engine/core/Log.h"

namespace game {
namespace {
std::string& Message() {
    static std::string message;
    return message;
}
}  // namespace

void ReportFatal(const std::string& message) {
    engine::Log::Error(message);
    if (Message().empty()) Message() = message;
}

const std::string& FatalMessage() {
    return Message();
}

void ClearFatal() {
    Message().clear();
}

}  // namespace game
