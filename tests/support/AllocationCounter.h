#pragma once
// Counts the heap allocations of the program that links bulwark_allocation_counter: it replaces
// the global operator new (in AllocationCounter.cpp, a file of its own so that the count is never
// inlined into its callers). One counter for the steady-state tests and the benchmarks.
#include <cstdint>

namespace support {

// Calls of operator new (every form: single objects, arrays, nothrow, aligned) since the program
// started.
uint64_t AllocationCount();
// Of those, the ones made from inside the system's graphics driver (Mesa and the LLVM it compiles
// shaders with: a frame on the call stack in a library whose file name holds "mesa", "gallium",
// "LLVM", "_dri.so" or "libGL"), counted only while CountDriverApart(true) is in force: it takes a
// call stack per allocation.
uint64_t DriverAllocationCount();
void CountDriverApart(bool on);
// Prints the call stack of the next `count` allocations to standard error (0 stops it). Gives
// the count left from the last call, so that tracing can be paused around what is not measured
// and picked up again with what was left.
int TraceAllocations(int count);

}  // namespace support
