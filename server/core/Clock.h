#pragma once
#include <chrono>
#include <cstdint>

namespace bulwark::service {

// Wall-clock milliseconds since the epoch (push keys, session expiry).
inline std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace bulwark::service
