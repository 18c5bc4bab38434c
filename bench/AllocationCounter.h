#pragma once
// Counts heap allocations made by the whole benchmark process, so a benchmark can report
// allocations per frame or per call. Link AllocationCounter.cpp into the benchmark.

namespace bench {

/// Heap allocations made since the process started.
long long AllocationCount();

}  // namespace bench
