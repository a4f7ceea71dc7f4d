#pragma once
// Every benchmark program counts its heap allocations: global operator new is replaced in
// AllocationCounter.cpp, which each bench_<area> program links.
#include <cstdint>

namespace bench {

// Allocations made by this process so far (all threads).
uint64_t AllocationCount();

}  // namespace bench
