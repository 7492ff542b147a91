#pragma once
// Counts calls of the global operator new in this program (the replacement lives in
// AllocationCounter.cpp, kept in its own file so the compiler never inlines it into callers).
namespace engine::testing {
long AllocationCount();
}
