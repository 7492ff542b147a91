#pragma once
// Values of the cloud database keep their members in the order they were written.
#include <nlohmann/json.hpp>

namespace bulwark::service {
using Json = nlohmann::ordered_json;
}  // namespace bulwark::service
