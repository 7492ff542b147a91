#pragma once
// A storage that forwards to a real one and lets a test take it away ("down": every call throws
// StorageUnavailable, as with a database server that stopped), count whole-node scans and see how
// many children one read returns at most.
#include <atomic>
#include <memory>

#include "server/core/Storage.h"

namespace bulwark::service::test {

struct StorageProbe {
    std::atomic<bool> down{false};
    std::atomic<int> scans{0};
    std::atomic<int> writeDelayMs{0};  // each profile write waits this long before it is made
    std::atomic<std::size_t> largestRead{0};  // most children one read of a node returned
};

// An opener for Service that wraps what OpenAnyStorage opens; `probe` must outlive the service.
StorageOpener ProbedOpener(StorageProbe& probe);

}  // namespace bulwark::service::test
