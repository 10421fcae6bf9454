/*
 * Forks child processes that install the crash reporter and then die, while the parent checks the
 * wait status and the report files left in a temp folder. Forking keeps the fault and the
 * installed handlers out of the test process. The later tests pass such files to the reader and to
 * the logging done at the next start.
 */
#include "platform/crash/crash_reporter.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <stdexcept>

#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

std::vector<std::filesystem::path> reportsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) out.push_back(entry.path());
  return out;
}

// Runs `crash` in a child process with the reporter installed; returns how the child ended.
int crashInChild(const std::filesystem::path& folder, bool reportExceptions, void (*crash)()) {
  const pid_t child = ::fork();
  if (child == 0) {
    log::setEchoToStderr(false);
    CrashReporter::install(folder, "9.8.7");
    CrashReporter::setReportUncaughtExceptionsAsFatal(reportExceptions);
    // If this returns, the child exits normally and WIFSIGNALED is false in the parent, so the
    // caller's assertion fails and the child does not run on through the remaining tests.
    crash();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// A real fault, not one the undefined-behaviour checker stops first in the sanitizer build.
[[gnu::noinline, gnu::no_sanitize_undefined]] void dereferenceNull() {
  // The volatile access must be kept by the optimizer, although its result is never used.
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}
[[noreturn]] void throwOut() { throw std::runtime_error("the lane fell off"); }
// noexcept: the exception cannot be caught by the test framework on its way out.
void throwUncaught() noexcept { throwOut(); }

TEST(CrashReporter, AFatalSignalWritesOneReportAndStillEndsTheProcess) {
  test::TempDir dir;
  const int status = crashInChild(dir.path(), false, dereferenceNull);
  // Writing the report must not swallow the signal: the parent still has to see the child killed
  // by it.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const auto files = reportsIn(dir.path());
  ASSERT_EQ(files.size(), 1u);
  const CrashReport report = CrashReporter::readReport(files[0]);
  EXPECT_EQ(report.what, "signal SIGSEGV (11)");
  EXPECT_EQ(report.version, "9.8.7");
  EXPECT_GT(report.timeSeconds, 1700000000);
  EXPECT_FALSE(report.stack.empty());
}

TEST(CrashReporter, AnUncaughtExceptionIsReportedByNameOnceTheOptionIsOn) {
  struct Case {
    bool reportExceptions;
    std::string what;
  };
  // Both cases die by SIGABRT and differ only in the text. St13runtime_error is the type name as
  // the compiler mangles it, so the expected string depends on the C++ ABI in use.
  for (const Case& c :
       {Case{true, "uncaught exception: St13runtime_error: the lane fell off"}, Case{false, "signal SIGABRT (6)"}}) {
    test::TempDir dir;
    const int status = crashInChild(dir.path(), c.reportExceptions, throwUncaught);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const auto files = reportsIn(dir.path());
    ASSERT_EQ(files.size(), 1u);  // the abort that ends an uncaught exception writes no second report
    EXPECT_EQ(CrashReporter::readReport(files[0]).what, c.what);
  }
}

TEST(CrashReporter, TheNextStartLogsEachReportOnce) {
  test::TempDir dir;
  ASSERT_TRUE(WIFSIGNALED(crashInChild(dir.path(), false, dereferenceNull)));
  // Lies beside the report and must be passed over, or the counts of reports and lines below would
  // be two.
  dir.write("notes.txt", "not a report");
  log::setEchoToStderr(false);
  log::Capture capture;
  const auto logged = CrashReporter::logPreviousReports(dir.path());
  // Runs while the capture is still open, so a report logged twice would also raise the line
  // count.
  EXPECT_TRUE(CrashReporter::logPreviousReports(dir.path()).empty());
  log::setEchoToStderr(true);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_TRUE(capture.contains("the previous run crashed at"));
  EXPECT_TRUE(capture.contains("(version 9.8.7): signal SIGSEGV (11)"));
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(logged[0].file.string() + ".logged"));
}

TEST(CrashReporter, AFileThatIsNotAReportIsReadAsSuch) {
  test::TempDir dir;
  // The name has the form of a report, so the verdict has to come from the content, and it is
  // returned in `what`.
  EXPECT_EQ(CrashReporter::readReport(dir.write("crash-1-2.txt", "hello")).what, "not a crash report");
}

}  // namespace
}  // namespace pinrova
