#pragma once
// Service log lines on standard error. Never pass credentials, tokens or request bodies.
#include <string_view>

namespace bulwark::service {

enum class LogLevel { Debug, Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
void SetLogLevel(LogLevel minimum);

}  // namespace bulwark::service
