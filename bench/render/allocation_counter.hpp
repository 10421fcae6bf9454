#pragma once
// Counts every call of the global operator new in the program it is linked into (its own
// translation unit replaces the operator), so a benchmark can check that frames allocate nothing.

#include <cstdint>

namespace pinrova::bench {

// Calls of operator new so far, from every thread.
std::uint64_t allocationCount();

}  // namespace pinrova::bench
