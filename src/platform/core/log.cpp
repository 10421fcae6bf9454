/*
 * Sends each log line to stderr, an optional file and, while a Capture is alive, a list in memory.
 * All of them hang off one shared state, and every access to it takes the same mutex.
 */
#include "platform/core/log.hpp"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace pinrova::log {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool echo = true;
  int captures = 0;
  std::vector<Capture::Line> captured;
};

LogState& state() {
  // Built on first use, so logging also works from other files' static initialisers.
  static LogState s;
  return s;
}

}  // namespace

void write(Level level, std::string_view message) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  const char* prefix = level == Level::Error ? "[error] " : "[info] ";
  if (s.echo) {
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
  }
  if (s.file.is_open()) {
    s.file << prefix << message << '\n';
    // Flushed per line so that the last lines before a crash reach the file.
    s.file.flush();
  }
  if (s.captures > 0) s.captured.push_back({level, std::string(message)});
}

std::string printable(std::string_view text, std::size_t maxChars) {
  std::string out;
  for (char c : text.substr(0, maxChars)) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable. With maxChars 5, "ab", a
    // newline and "cdef" become "ab?cd...".
    out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
  }
  if (text.size() > maxChars) out += "...";
  return out;
}

void setLogFile(const std::filesystem::path& file) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (file.empty()) return;
  s.file.open(file, std::ios::app);
  if (!s.file.is_open()) std::fprintf(stderr, "[error] cannot open log file %s\n", file.c_str());
}

void setEchoToStderr(bool echo) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

Capture::Capture() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Only the outermost capture clears the list; a nested one shares it and also sees the lines
  // written before it began.
  if (s.captures++ == 0) s.captured.clear();
}

Capture::~Capture() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  --s.captures;
}

std::vector<Capture::Line> Capture::lines() const {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.captured;
}

bool Capture::contains(std::string_view fragment, Level level) const {
  // lines() takes the mutex and returns a copy, so this function must not hold the lock itself:
  // the mutex is not recursive.
  for (const Line& line : lines()) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace pinrova::log
