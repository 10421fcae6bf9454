#pragma once
// What every fuzz target shares: a check that stays on in optimised builds, and a quiet log.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.hpp"

// Aborts (a crash libFuzzer records, with the input) when a promise of the code under test breaks.
#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
      std::abort();                                                                          \
    }                                                                                        \
  } while (false)

namespace pinrova::fuzz {

// Bad inputs log a line each; millions of them would drown the fuzzer's own output.
inline void quietLog() { log::setEchoToStderr(false); }

// A folder of this process's own, emptied and removed when the process exits. It is in memory
// when the system has /dev/shm: the preference store syncs its file on every flush.
inline const std::filesystem::path& scratchFolder() {
  struct Folder {
    std::filesystem::path path = (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path()) /
                                 ("pinrova-fuzz-" + std::to_string(getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

}  // namespace pinrova::fuzz
