/*
 * Writes a text report when the process dies and turns reports from earlier runs into log lines.
 * Installing copies the folder and version into fixed buffers, then hooks the fatal signals and
 * std::terminate; both hooks meet in one writer and share a flag that lets a single crash write a
 * single report. The reading half runs at a later start: it parses the same line format, so a
 * change to what the writer emits must be matched in the parser.
 */
#include "platform/crash/crash_reporter.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

// [SECTION] State the handlers read. Fixed buffers, filled at install time, because a signal
// handler must not allocate.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kPathCapacity = 4096;
// A deeper stack is cut to its 64 innermost frames.
constexpr int kMaxFrames = 64;

// The handlers' copy of the folder as plain characters; empty until install fills it, and
// openReportFile refuses to open anything while it is empty.
char gFolder[kPathCapacity] = {};
char gVersion[64] = {};
std::atomic<bool> gInstalled{false};
std::atomic<bool> gReportExceptions{false};
std::atomic<bool> gReportWritten{false};  // one report per crash: abort() after terminate must not write a second
// The same folder for ordinary code. The handlers use gFolder instead, because joining paths
// allocates.
std::filesystem::path gFolderPath;
std::terminate_handler gPreviousTerminate = nullptr;
std::array<unsigned char, 64 * 1024> gAltStack{};

// [SECTION] Signal-safe writing
void writeAll(int fd, const char* text, std::size_t size) {
  // write() may take only part of the text, so the loop goes on from where it stopped. An error or
  // a zero result ends it quietly and leaves the report short.
  while (size > 0) {
    const ssize_t written = ::write(fd, text, size);
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}
void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// Decimal digits of `value` into `out` (at least 21 bytes); returns the length.
std::size_t formatNumber(long long value, char* out) {
  // Digits come out last first: 305 is stored as 5, 0, 3 and then copied back to front.
  char digits[24];
  std::size_t n = 0;
  const bool negative = value < 0;
  // Negating as unsigned keeps the smallest long long defined: -2^63 becomes 2^63, which has no
  // signed counterpart.
  unsigned long long v =
      negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  // The body runs at least once so that 0 gives "0" and not an empty text.
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  std::size_t length = 0;
  if (negative) out[length++] = '-';
  while (n > 0) out[length++] = digits[--n];
  out[length] = '\0';
  return length;
}

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

// Opens "<folder>/crash-<time>-<pid>.txt" for writing; -1 when it cannot.
int openReportFile(long long now) {
  char path[kPathCapacity + 64];
  std::size_t length = std::strlen(gFolder);
  // The 64 spare bytes cover the longest name: 7 for the prefix, at most 20 for each number, 1 for
  // the dash and 5 for the suffix with its terminator, 53 in all.
  if (length == 0 || length + 64 > sizeof(path)) return -1;
  std::memcpy(path, gFolder, length);
  const char prefix[] = "/crash-";
  std::memcpy(path + length, prefix, sizeof(prefix) - 1);
  length += sizeof(prefix) - 1;
  length += formatNumber(now, path + length);
  path[length++] = '-';
  length += formatNumber(static_cast<long long>(::getpid()), path + length);
  const char suffix[] = ".txt";
  // Here the terminator is copied too and ends the path; the prefix left its own out because more
  // text follows.
  std::memcpy(path + length, suffix, sizeof(suffix));
  // A second report from the same process within the same second has the same name and replaces
  // the first.
  return ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

// Writes the whole report; `what` is already formatted. Safe inside a signal handler.
bool writeReportTo(const char* what, int skipFrames) {
  const long long now = static_cast<long long>(std::time(nullptr));
  const int fd = openReportFile(now);
  if (fd < 0) return false;
  char number[24];
  writeText(fd, "Pinrova crash report\ntime: ");
  writeAll(fd, number, formatNumber(now, number));
  writeText(fd, "\nversion: ");
  writeText(fd, gVersion);
  writeText(fd, "\nwhat: ");
  writeText(fd, what);
  writeText(fd, "\nstack:\n");
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  // Frame 0 is normally this function, so skipping 1 starts the list at its caller. The _fd
  // variant writes straight to the file, where backtrace_symbols would allocate its result.
  if (count > skipFrames) ::backtrace_symbols_fd(frames + skipFrames, count - skipFrames, fd);
  ::fsync(fd);
  ::close(fd);
  return true;
}

// The raised signal stays blocked while this handler runs; it is delivered on return and ends the
// process by the default action.
void onFatalSignal(int signal) {
  // The exchange lets one caller through. A second fatal signal, or the abort() that follows a
  // reported exception, skips the report and goes on to end the process.
  if (!gReportWritten.exchange(true)) {
    char what[64] = "signal ";
    std::strcat(what, signalName(signal));
    std::strcat(what, " (");
    char number[24];
    formatNumber(signal, number);
    std::strcat(what, number);
    std::strcat(what, ")");
    writeReportTo(what, 1);
  }
  // End the process the way the signal would have.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Rethrows the pending exception so that the catch clauses can sort it by type. There is none when
// std::terminate was called directly, for example by destroying a joinable std::thread.
std::string describeCurrentException() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return "std::terminate without an exception";
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return fmt::format("uncaught exception: {}: {}", typeid(e).name(), e.what());
  } catch (...) {
    return "uncaught exception of a type that is not std::exception";
  }
}

[[noreturn]] void onTerminate() {
  // The switch is tested first so that, while it is off, the flag stays untaken and the SIGABRT
  // that follows still gets its report.
  if (gReportExceptions && !gReportWritten.exchange(true)) {
    const std::string what = describeCurrentException();
    writeReportTo(what.c_str(), 1);
  }
  // The earlier handler normally ends the process itself; abort() covers a missing one or one that
  // returns.
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

// Searching from position 0 backwards can match only at the start, so the rest of the line is not
// scanned.
bool startsWith(const std::string& line, std::string_view prefix) { return line.rfind(prefix, 0) == 0; }

}  // namespace

bool CrashReporter::install(const std::filesystem::path& reportsFolder, std::string_view version) {
  if (reportsFolder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(reportsFolder, ec);
  const std::string folder = reportsFolder.string();
  // The error from creating the folder is not looked at; this test decides, and it also accepts a
  // folder that already existed.
  if (!std::filesystem::is_directory(reportsFolder, ec) || folder.size() + 64 >= kPathCapacity) {
    log::error("crash reports: {} is not a usable folder; crashes will not be reported", folder);
    return false;
  }
  std::memcpy(gFolder, folder.c_str(), folder.size() + 1);
  // A version longer than 63 bytes is cut to leave room for the terminator.
  const std::size_t versionLength = std::min(version.size(), sizeof(gVersion) - 1);
  std::memcpy(gVersion, version.data(), versionLength);
  gVersion[versionLength] = '\0';
  gFolderPath = reportsFolder;
  // Installing again stops here with only the folder and version changed. Going on would make
  // set_terminate return onTerminate as the previous handler, and it would then call itself
  // without end.
  if (gInstalled.exchange(true)) return true;

  // backtrace() loads libgcc on first use, which is not safe inside a handler: do it now.
  void* warmUp[1];
  ::backtrace(warmUp, 1);
  // An alternate stack belongs to the thread that sets it, here the one calling install. Its
  // memory must outlive every handler call, hence the static buffer.
  stack_t altStack{};
  altStack.ss_sp = gAltStack.data();
  altStack.ss_size = gAltStack.size();
  ::sigaltstack(&altStack, nullptr);  // a stack overflow still gets its report
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default action on entry, so the same fault inside the handler ends
  // the process and does not loop.
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
  gPreviousTerminate = std::set_terminate(onTerminate);
  return true;
}

bool CrashReporter::isInstalled() { return gInstalled; }
const std::filesystem::path& CrashReporter::reportsFolder() { return gFolderPath; }
void CrashReporter::setReportUncaughtExceptionsAsFatal(bool enabled) { gReportExceptions = enabled; }
bool CrashReporter::reportsUncaughtExceptionsAsFatal() { return gReportExceptions; }

// Leaves gReportWritten alone, so a report asked for here does not use up the one kept for a real
// crash.
std::filesystem::path CrashReporter::writeReport(std::string_view what) {
  if (!gInstalled) return {};
  // A string_view need not end in a terminator, which the writer relies on.
  const std::string text(what);
  const long long now = static_cast<long long>(std::time(nullptr));
  if (!writeReportTo(text.c_str(), 1)) return {};
  // Repeats the name pattern of openReportFile; the two must change together.
  return gFolderPath / fmt::format("crash-{}-{}.txt", now, ::getpid());
}

CrashReport CrashReporter::readReport(const std::filesystem::path& file) {
  CrashReport report;
  report.file = file;
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line) || line != "Pinrova crash report") {
    report.what = "not a crash report";
    return report;
  }
  bool inStack = false;
  while (std::getline(in, line)) {
    // Tested first, so a frame that happens to begin with "what: " stays part of the stack.
    if (inStack) {
      report.stack += line + "\n";
    } else if (startsWith(line, "time: ")) {
      report.timeSeconds = std::atoll(line.c_str() + 6);
    } else if (startsWith(line, "version: ")) {
      report.version = line.substr(9);
    } else if (startsWith(line, "what: ")) {
      report.what = line.substr(6);
    } else if (line == "stack:") {
      inStack = true;
    }
  }
  return report;
}

std::vector<CrashReport> CrashReporter::logPreviousReports(const std::filesystem::path& reportsFolder) {
  std::vector<CrashReport> logged;
  std::error_code ec;
  if (reportsFolder.empty() || !std::filesystem::is_directory(reportsFolder, ec)) return logged;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(reportsFolder, ec)) {
    const std::string name = entry.path().filename().string();
    // A report already told ends in ".logged", so its extension no longer matches.
    if (entry.is_regular_file(ec) && startsWith(name, "crash-") && entry.path().extension() == ".txt") {
      files.push_back(entry.path());
    }
  }
  // Names begin with the time in seconds, so with equally long numbers the oldest report comes
  // first.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    CrashReport report = readReport(file);
    std::time_t when = static_cast<std::time_t>(report.timeSeconds);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char time[32];
    std::strftime(time, sizeof(time), "%Y-%m-%d %H:%M:%S UTC", &utc);
    // The first frames say the most; the whole stack stays in the file.
    std::istringstream frames(report.stack);
    std::string frame, top;
    for (int i = 0; i < 6 && std::getline(frames, frame); ++i)
      top += (top.empty() ? "" : " | ") + log::printable(frame, 200);
    log::error("the previous run crashed at {} (version {}): {}; report {}; stack: {}", time,
               log::printable(report.version), log::printable(report.what, 400), file.string(), top);
    // A failed rename is passed over; that report keeps its name and is logged again at the next
    // start.
    std::filesystem::rename(file, file.string() + ".logged", ec);
    logged.push_back(std::move(report));
  }
  return logged;
}

}  // namespace pinrova
