#pragma once
// The engine log: two levels, information and error, written to stderr and,
// once a data folder is known, to "pinrova.log" inside it.

#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace pinrova::log {

enum class Level { Info, Error };

// Writes one line. Never throws; a failing log file is dropped silently after one notice on stderr.
void write(Level level, std::string_view message);

template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

// `text` fit for one log line: control characters become '?' and anything past `maxChars` is cut
// off with "...". For text from outside (URLs, downloaded fields) that could break or forge lines.
std::string printable(std::string_view text, std::size_t maxChars = 200);

// Starts copying lines to `file` (appending). Passing an empty path stops it.
void setLogFile(const std::filesystem::path& file);

// Lines are still written to stderr unless this is set to false (tests keep their output quiet).
void setEchoToStderr(bool echo);

// Test hook: while a capture is alive every line is also kept in memory.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  struct Line {
    Level level;
    std::string text;
  };
  std::vector<Line> lines() const;
  // True when some captured line of this level contains `fragment`.
  bool contains(std::string_view fragment, Level level = Level::Error) const;
};

}  // namespace pinrova::log
