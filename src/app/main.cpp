#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/run.hpp"

int main(int argc, char** argv) {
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
