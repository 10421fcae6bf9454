// The command line: every option is in --help, and the window options parse as documented.

#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pinrova {
namespace {

TEST(CommandLine, HelpListsEveryOptionTheParserTakes) {
  struct Option {
    // args[0] is the option as typed, which is also looked up in the usage text; a second entry is
    // the value it takes.
    std::vector<std::string> args;
  };
  const Option options[] = {{{"--windowed"}}, {{"--fullscreen"}}, {{"--size", "800x600"}}, {{"--headless"}},
                            {{"--script", "a.json"}}, {{"--scene", "boot"}}, {{"--seed", "7"}}, {{"--fast"}},
                            {{"--data-dir", "/tmp/x"}}, {{"--screen", "720x1280"}}, {{"--max-seconds", "2"}},
                            {{"--version"}}, {{"--help"}}};
  const std::string usage = commandLineUsage();
  for (const Option& o : options) {
    std::string error;
    EXPECT_TRUE(parseCommandLine(o.args, error)) << o.args[0] << ": " << error;
    // The search wants a line break, two spaces, the name and a space, so a mention inside another
    // option's explanation does not count, and neither does a longer name that begins the same
    // way.
    EXPECT_NE(usage.find("\n  " + o.args[0] + " "), std::string::npos) << o.args[0] << " is not explained in --help";
  }
}

TEST(CommandLine, WindowOptionsSetTheWindow) {
  std::string error;
  const auto sized = parseCommandLine({"--fullscreen", "--size", "768x1024"}, error);
  ASSERT_TRUE(sized);
  EXPECT_TRUE(sized->fullscreen);
  EXPECT_EQ(sized->windowWidth, 768);
  EXPECT_EQ(sized->windowHeight, 1024);
  const auto windowed = parseCommandLine({"--fullscreen", "--windowed"}, error);
  ASSERT_TRUE(windowed);
  EXPECT_FALSE(windowed->fullscreen) << "the last of the two wins";
  const auto defaults = parseCommandLine({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->windowWidth, 540);
  EXPECT_EQ(defaults->windowHeight, 960);

  // Most of these are malformed, but "10x10" has the right shape and must be refused for its
  // numbers.
  for (const char* bad : {"800", "x600", "800x", "10x10", "800x600x2", "-800x600", "big"}) {
    EXPECT_FALSE(parseCommandLine({"--size", bad}, error)) << bad;
    EXPECT_NE(error.find("--size"), std::string::npos) << bad;
  }
  EXPECT_FALSE(parseCommandLine({"--size"}, error));
  // A misspelt option has to fail and be quoted in the error, not be skipped.
  EXPECT_FALSE(parseCommandLine({"--windowd"}, error));
  EXPECT_NE(error.find("--windowd"), std::string::npos);
}

}  // namespace
}  // namespace pinrova
