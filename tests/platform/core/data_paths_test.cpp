/*
 * Checks where the player's data folder and the assets folder are found. userDataDir chooses a
 * path from two strings, prepareDataDir also creates the folder and reports failure as a log line
 * and an empty path, and assetsDir lets an environment variable replace the source tree's folder.
 * ScopedEnv limits each change of the environment to a scope.
 */
#include "platform/core/data_paths.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/scoped_env.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

using test::ScopedEnv;


TEST(DataPaths, UserDataDirFollowsTheXdgRules) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // A relative XDG_DATA_HOME is ignored as if it were empty, and HOME takes over. When HOME is not
  // absolute either, the result is empty rather than a path that depends on the working directory.
  const Case cases[] = {
      {"/xdg", "/home/ann", "/xdg/Pinrova/Pinrova"},
      {"", "/home/ann", "/home/ann/.local/share/Pinrova/Pinrova"},
      {"relative/xdg", "/home/ann", "/home/ann/.local/share/Pinrova/Pinrova"},
      {"", "", ""},
      {"", "not/absolute", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(userDataDir(c.xdgDataHome, c.home), std::filesystem::path(c.expected))
        << c.xdgDataHome << " | " << c.home;
  }
}

TEST(DataPaths, PrepareCreatesTheOverrideOrTheEnvironmentsFolder) {
  const test::TempDir temp;
  const auto wanted = temp.path() / "a" / "b";
  EXPECT_EQ(prepareDataDir(wanted), wanted);
  EXPECT_TRUE(std::filesystem::is_directory(wanted));

  const ScopedEnv xdg("XDG_DATA_HOME", temp.path().c_str());
  const auto fromEnvironment = prepareDataDir();
  EXPECT_EQ(fromEnvironment, temp.path() / "Pinrova" / "Pinrova");
  EXPECT_TRUE(std::filesystem::is_directory(fromEnvironment));
}

TEST(DataPaths, UnusableFolderIsLoggedAndGivesAnEmptyPath) {
  const test::TempDir temp;
  const auto blocker = temp.write("blocker", "a file, not a folder");
  log::setEchoToStderr(false);
  log::Capture capture;

  // The blocker is a regular file, so no folder can be made beneath it, nor can it serve as the
  // folder itself.
  EXPECT_EQ(prepareDataDir(blocker / "data"), std::filesystem::path());
  EXPECT_EQ(prepareDataDir(blocker), std::filesystem::path());
  {
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    const ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(prepareDataDir(), std::filesystem::path());
  }

  log::setEchoToStderr(true);
  // One line for each of the three failed calls.
  EXPECT_EQ(capture.lines().size(), 3u);
  EXPECT_TRUE(capture.contains("cannot create the data folder"));
  EXPECT_TRUE(capture.contains("no data folder"));
}

TEST(DataPaths, AssetsDirIsTheSourceTreesUnlessTheEnvironmentSaysOtherwise) {
  {
    const ScopedEnv unset("PINROVA_ASSETS", nullptr);
    EXPECT_EQ(assetsDir(), std::filesystem::path(PINROVA_SOURCE_DIR) / "assets");
  }
  const ScopedEnv set("PINROVA_ASSETS", "/opt/pinrova/assets");
  EXPECT_EQ(assetsDir(), std::filesystem::path("/opt/pinrova/assets"));
}

}  // namespace
}  // namespace pinrova
