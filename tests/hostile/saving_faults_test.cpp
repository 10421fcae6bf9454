// Saved data on a disk that fills up or turns read-only while the game runs, or is already so when
// it starts: the game keeps what it holds in memory, nothing stored before is lost, and the file
// is never taken for a damaged one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "faulty_disk.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preference_store.hpp"

namespace pinrova {
namespace {

namespace fs = std::filesystem;

struct FaultCase {
  const char* name;
  DiskFault fault;
};

class SavingFaultTest : public testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    log::setEchoToStderr(false);
    dir_ = fs::temp_directory_path() / fmt::format("pinrova_hostile_{}_{}", GetParam().name, getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.db";
    // What the player had before anything went wrong.
    auto store = PreferenceStore::open(file_);
    store->setInt("score", 1000);
    store->setString("highscoresName0", "Ann");
  }
  void TearDown() override {
    FaultyDisk::setFault(DiskFault::None);
    fs::remove_all(dir_);
    log::setEchoToStderr(true);
  }

  static int countErrors(const log::Capture& capture, std::string_view fragment) {
    int count = 0;
    for (const auto& line : capture.lines()) {
      if (line.level == log::Level::Error && line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
  }

  FaultyDisk disk_;
  fs::path dir_;
  fs::path file_;
};

TEST_P(SavingFaultTest, WhilePlayingTheGameKeepsItsValuesAndLogsOnce) {
  auto store = PreferenceStore::open(file_);
  ASSERT_TRUE(store->isPersistent());
  log::Capture capture;
  FaultyDisk::setFault(GetParam().fault);
  // A few frames of play: coins change, a statistic appears.
  for (int frame = 0; frame < 5; ++frame) {
    store->setInt("score", 1100 + frame);
    store->setInt("totalThrows", frame);
    store->writeBehind();
  }
  store->flush();

  EXPECT_EQ(store->getInt("score"), 1104);
  EXPECT_EQ(store->getInt("totalThrows"), 4);
  EXPECT_EQ(countErrors(capture, "cannot write changes"), 1);
  EXPECT_EQ(countErrors(capture, file_.string()), 1) << "one line, naming the file";

  // The game quits with the disk still failing; the next start finds the values of before.
  store.reset();
  FaultyDisk::setFault(DiskFault::None);
  auto reopened = PreferenceStore::open(file_);
  EXPECT_TRUE(reopened->isPersistent());
  EXPECT_EQ(reopened->getInt("score"), 1000);
  EXPECT_EQ(reopened->getString("highscoresName0"), "Ann");
  EXPECT_FALSE(reopened->hasKey("totalThrows"));
  EXPECT_FALSE(capture.contains("damaged"));
}

TEST_P(SavingFaultTest, WhenTheDiskRecoversTheQueuedChangesAreWritten) {
  {
    auto store = PreferenceStore::open(file_);
    FaultyDisk::setFault(GetParam().fault);
    store->setInt("score", 1250);
    store->writeBehind();
    FaultyDisk::setFault(DiskFault::None);
    log::Capture capture;
    store->writeBehind();
    EXPECT_TRUE(capture.contains("writing works again", log::Level::Info));
  }
  EXPECT_EQ(PreferenceStore::open(file_)->getInt("score"), 1250);
}

TEST_P(SavingFaultTest, StartingOnAFailingDiskLeavesTheFileAlone) {
  FaultyDisk::setFault(GetParam().fault);
  {
    log::Capture capture;
    auto store = PreferenceStore::open(file_);
    store->setInt("score", 1);
    store->flush();
    EXPECT_EQ(store->getInt("score"), 1) << "the game still plays from memory";
    EXPECT_FALSE(capture.contains("damaged"));
    EXPECT_GE(countErrors(capture, file_.string()), 1);
  }
  FaultyDisk::setFault(DiskFault::None);
  EXPECT_FALSE(fs::exists(file_.string() + ".corrupt-1")) << "the player's file is not moved aside";
  auto store = PreferenceStore::open(file_);
  EXPECT_EQ(store->getInt("score"), 1000);
  EXPECT_EQ(store->getString("highscoresName0"), "Ann");
}

INSTANTIATE_TEST_SUITE_P(Disks, SavingFaultTest,
                         testing::Values(FaultCase{"full", DiskFault::Full}, FaultCase{"readOnly", DiskFault::ReadOnly}),
                         [](const testing::TestParamInfo<FaultCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace pinrova
