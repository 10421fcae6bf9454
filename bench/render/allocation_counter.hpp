#pragma once
// Counts every call of the global operator new in the program it is linked into (its own
// translation unit replaces the operator), so a benchmark can check that frames allocate nothing.

#include <cstdint>

namespace pinrova::bench {

// Calls of operator new so far, from every thread.
std::uint64_t allocationCount();

// While on, every call of operator new also writes its call stack to stderr (addresses with
// their binary, for addr2line): finds the allocations a frame should not make.
void traceAllocations(bool on);

}  // namespace pinrova::bench
