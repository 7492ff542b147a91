#pragma once
// A storage that forwards to a real one and lets a test take it away ("down": every call throws
// StorageUnavailable, as with a database server that stopped) and count whole-node scans.
#include <atomic>
#include <memory>

#include "server/core/Storage.h"

namespace bulwark::service::test {

struct StorageProbe {
    std::atomic<bool> down{false};
    std::atomic<int> scans{0};
    std::atomic<int> writeDelayMs{0};  // each profile write waits this long before it is made
};

// An opener for Service that wraps what OpenAnyStorage opens; `probe` must outlive the service.
StorageOpener ProbedOpener(StorageProbe& probe);

}  // namespace bulwark::service::test
