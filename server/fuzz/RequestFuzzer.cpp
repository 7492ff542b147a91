// libFuzzer entry: see FuzzRequest.hpp. Built by server/fuzz/CMakeLists.txt with clang.
#include "server/fuzz/FuzzRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return bulwark::service::FuzzRequest(data, size);
}
