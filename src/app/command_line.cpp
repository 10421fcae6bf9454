/*
 * Turns the argument list into a CommandLine in a single left-to-right pass, starting from the
 * struct's defaults and changing just what the options name. Options with a value pull the
 * following argument through a local helper, and numbers and sizes then go through strict parsers
 * that accept the whole text or nothing. The first bad argument ends the parse with a message in
 * the caller's error string and no result. When an option is repeated, the later one wins.
 */
#include "app/command_line.hpp"

#include <charconv>

namespace pinrova {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
  // from_chars stops quietly at the first character it can't use, so the end pointer is compared
  // too: "12" passes, while "12abc" stops after the 2 and is refused. Empty text and numbers too
  // large for T come back as an error code.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  // Parsed into locals so that a refused size leaves the caller's width and height as they were.
  // "1080x1920" splits at index 4 into 1080 and 1920; "10x20x30" fails because "20x30" is not a
  // whole number.
  int w = 0, h = 0;
  if (x == std::string::npos || !parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
  // Both limits are inclusive: 64 and 16384 are accepted on either side.
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}
}  // namespace

const char* commandLineUsage() {
  return "usage: pinrova [--windowed | --fullscreen | --headless] [--size WxH] [--script FILE]\n"
         "               [--scene NAME] [--seed N] [--fast] [--data-dir DIR] [--screen WxH]\n"
         "               [--max-seconds S] [--version] [--help]\n"
         "  --windowed      play in a window (the default)\n"
         "  --fullscreen    play fullscreen (F11 or Alt+Enter switches while playing)\n"
         "  --size WxH      window size in screen points (default 540x960)\n"
         "  --headless      run without a window, sound or GPU\n"
         "  --script FILE   play an automation script (see docs/automation.md)\n"
         "  --scene NAME    start in this scene (default \"boot\"; \"1\" is the game scene)\n"
         "  --seed N        seed the game's random numbers, for repeatable runs\n"
         "  --fast          run game time as fast as the CPU allows (headless)\n"
         "  --data-dir DIR  keep saved data and the log in DIR\n"
         "  --screen WxH    headless screen size in pixels (default 1080x1920)\n"
         "  --max-seconds S stop after S seconds\n"
         "  --version       print the version and exit\n"
         "  --help          print this help and exit\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moving the shared index past the value keeps the loop from reading it as an option on its
      // next turn.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") cl.headless = true;
    else if (a == "--windowed") cl.fullscreen = false;
    else if (a == "--fullscreen") cl.fullscreen = true;
    else if (a == "--version") cl.version = true;
    else if (a == "--fast") cl.fast = true;
    else if (a == "--help" || a == "-h") cl.help = true;
    else if (a == "--script") { if (!value(cl.script)) return std::nullopt; }
    else if (a == "--scene") { if (!value(cl.scene)) return std::nullopt; }
    else if (a == "--data-dir") { if (!value(cl.dataDir)) return std::nullopt; }
    else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      // The comma operator sets the message first and then returns nullopt, all in one statement.
      if (!parseNumber(v, cl.seed)) return error = "--seed needs a whole number, not '" + v + "'", std::nullopt;
    } else if (a == "--max-seconds") {
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, cl.maxSeconds) || cl.maxSeconds < 0) return error = "--max-seconds needs a number of seconds", std::nullopt;
    } else if (a == "--screen") {
      if (!value(v)) return std::nullopt;
      if (!parseSize(v, cl.screenWidth, cl.screenHeight)) {
        error = "--screen needs a size like 1080x1920";
        return std::nullopt;
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      if (!parseSize(v, cl.windowWidth, cl.windowHeight)) {
        error = "--size needs a size like 540x960";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace pinrova
