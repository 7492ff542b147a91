/*
 * Replaces the global operator new and delete, so that allocations made through new can be counted
 * and traced; direct malloc calls are not seen. Each new form goes through Allocate or
 * AllocateAligned, which raise the total, perhaps the driver tally, perhaps print a stack, and
 * then ask the C heap. The counters only grow, so a measurement is the difference between two
 * readings. Driver allocations stay included in the total and are tallied only while
 * CountDriverApart is on.
 */
#include "tests/support/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_driverAllocations{0};
std::atomic<bool> g_driverApart{false};
int g_trace = 0;

// One matching library anywhere in the nearest 48 frames is enough, so memory that another library
// requests on the driver's behalf counts as well.
bool FromTheDriver() {
    void* frames[48];
    const int n = backtrace(frames, 48);
    for (int i = 0; i < n; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
        for (const char* name : {"mesa", "gallium", "LLVM", "_dri.so", "libGL"}) {
            if (std::strstr(info.dli_fname, name)) return true;
        }
    }
    return false;
}
void CountDriver() {
    // The flag is tested first, which spares ordinary allocations the costly stack walk.
    if (g_driverApart.load(std::memory_order_relaxed) && FromTheDriver())
        g_driverAllocations.fetch_add(1, std::memory_order_relaxed);
}
void Trace() {
    if (g_trace <= 0) return;
    --g_trace;
    int saved = g_trace;
    // With the budget at zero, an operator new reached while printing returns early from Trace
    // instead of recursing. The remainder is put back afterwards.
    g_trace = 0;
    void* frames[24];
    int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, 2);
    std::fputs("----\n", stderr);
    g_trace = saved;
}
}  // namespace

// Returns the unused budget: after setting 10, a later call that returns 7 means 3 stacks were
// printed.
int support::TraceAllocations(int count) {
    const int left = g_trace;
    g_trace = count;
    return left;
}

uint64_t support::AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

uint64_t support::DriverAllocationCount() {
    return g_driverAllocations.load(std::memory_order_relaxed);
}

void support::CountDriverApart(bool on) {
    g_driverApart.store(on, std::memory_order_relaxed);
}

namespace {
void* Allocate(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    CountDriver();
    Trace();
    // malloc(0) may return null, which the throwing forms would take for exhausted memory.
    return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    CountDriver();
    Trace();
    const auto a = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64
    // become 128.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
}  // namespace

// Every form of operator new is replaced, not only the plain ones: memory from one form may be
// freed through another (std::stable_sort's buffer comes from the nothrow form and goes back
// through the plain delete), and all of them must meet the same free.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
