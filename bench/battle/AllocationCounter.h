#pragma once
// Counts calls of the global operator new in this program (the replacement lives in
// AllocationCounter.cpp, in a file of its own so that it is never inlined into its callers).
#include <cstdint>

namespace game::bench {
uint64_t AllocationCount();
// Prints the call stack of the next `count` allocations to standard error.
void TraceAllocations(int count);
}  // namespace game::bench
