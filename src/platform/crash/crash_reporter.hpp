#pragma once
// [SECTION] Crash reports. Once installed, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) or, when switched on, an uncaught exception writes a report into the reports folder:
//
//   Pinrova crash report
//   time: 1718000000            (seconds since 1970-01-01 UTC)
//   version: 0.1.0
//   what: signal SIGSEGV (11)   or   uncaught exception: std::runtime_error: <what()>
//   stack:
//   <one frame a line>
//
// A frame in the game's own code reads "pinrova(+0x1a2b3c)": the program exports no symbols
// (exporting them slows every library the loader binds at start), so names come from the build's
// debug information: `addr2line -f -C -e pinrova 0x1a2b3c`.
//
// The signal handler only uses calls that are safe inside one (open, write, backtrace into a
// buffer prepared at install time), then lets the signal end the process as it would have. The
// next start logs every report it finds and marks it as logged, so each is told once.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pinrova {

struct CrashReport {
  std::filesystem::path file;
  long long timeSeconds = 0;
  std::string version;
  std::string what;
  std::string stack;
};

class CrashReporter {
 public:
  // Installs the handlers for this process; reports go to `reportsFolder` (made if missing).
  // Installing again moves the folder. False, after one log line, when the folder is unusable;
  // an empty folder installs nothing.
  static bool install(const std::filesystem::path& reportsFolder, std::string_view version);
  static bool isInstalled();
  static const std::filesystem::path& reportsFolder();

  // Off until the crash-report start-up switches it on: an uncaught exception is then reported
  // (as fatal) before the process ends.
  static void setReportUncaughtExceptionsAsFatal(bool enabled);
  static bool reportsUncaughtExceptionsAsFatal();

  // Writes a report now, with the stack of the caller; the handlers' work, also used by tests.
  // Returns the file, or an empty path when it could not be written.
  static std::filesystem::path writeReport(std::string_view what);

  // Every report in the folder not yet logged: logs each as an error and renames it to
  // "<name>.logged". Returns what it logged.
  static std::vector<CrashReport> logPreviousReports(const std::filesystem::path& reportsFolder);

  // Reads one report file; a file that is not a report gives a report with only `file` and `what`.
  static CrashReport readReport(const std::filesystem::path& file);
};

}  // namespace pinrova
