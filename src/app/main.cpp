#include <cstdio>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/command_line.hpp"
#include "app/run.hpp"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Big buffers (decoded pictures, mesh files) are mapped on their own, so they go back to the
  // system when freed. By default glibc raises that bar to the largest buffer freed so far, and
  // later pictures then land in the heaps of the loading threads and stay there: some 4 MB more
  // over a match.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto commandLine = pinrova::parseCommandLine(args, error);
  if (!commandLine) {
    std::fprintf(stderr, "pinrova: %s\n%s", error.c_str(), pinrova::commandLineUsage());
    return pinrova::kExitBadInput;
  }
  if (commandLine->help) {
    std::fputs(pinrova::commandLineUsage(), stdout);
    return pinrova::kExitOk;
  }
  return pinrova::runGame(*commandLine);
}
