#pragma once
// Errors after which the game must not run on (a malformed table, a broken manager scene). The
// program checks after every frame and exits non-zero with the message.
#include <string>

namespace game {

void ReportFatal(const std::string& message);
// The first fatal message of the run, or empty.
const std::string& FatalMessage();
void ClearFatal();

}  // namespace game
