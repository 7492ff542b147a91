#pragma once
// One fuzz case: the first line of the input is a request target, the rest a request body. Runs
// them through the service's parsing and checking of paths, queries and JSON bodies; any answer
// other than a clean ApiError (or acceptance) is a crash.
#include <cstddef>
#include <cstdint>

namespace bulwark::service {

int FuzzRequest(const std::uint8_t* data, std::size_t size);

}  // namespace bulwark::service
