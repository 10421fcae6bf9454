#include "allocation_counter.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gTracing{false};
thread_local bool tInTrace = false;

void writeStack() {
  if (tInTrace) return;
  tInTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kHeader[] = "operator new from:\n";
  if (::write(STDERR_FILENO, kHeader, sizeof(kHeader) - 1) < 0) {}
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  tInTrace = false;
}
}  // namespace

// The array and non-throwing forms of the library call these, so they are counted too.
void* operator new(std::size_t bytes) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTracing.load(std::memory_order_relaxed)) writeStack();
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace pinrova::bench {

std::uint64_t allocationCount() { return gAllocations.load(std::memory_order_relaxed); }

void traceAllocations(bool on) {
  if (on) {
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside the first traced allocation
  }
  gTracing.store(on, std::memory_order_relaxed);
}

}  // namespace pinrova::bench
