#include "app/command_line.hpp"

#include <charconv>

namespace pinrova {

namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

const char* commandLineUsage() {
  return "usage: pinrova [--headless] [--script FILE] [--scene NAME] [--seed N] [--fast]\n"
         "               [--data-dir DIR] [--screen WxH] [--max-seconds S]\n"
         "  --headless      run without a window, sound or GPU\n"
         "  --script FILE   play an automation script (see docs/automation.md)\n"
         "  --scene NAME    start in this scene instead of the boot scene (\"1\" is the game)\n"
         "  --seed N        seed the game's random numbers, for repeatable runs\n"
         "  --fast          run game time as fast as the CPU allows (headless)\n"
         "  --data-dir DIR  keep saved data and the log in DIR\n"
         "  --screen WxH    headless screen size in pixels (default 1080x1920)\n"
         "  --max-seconds S stop after S seconds\n";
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
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") cl.headless = true;
    else if (a == "--fast") cl.fast = true;
    else if (a == "--help" || a == "-h") cl.help = true;
    else if (a == "--script") { if (!value(cl.script)) return std::nullopt; }
    else if (a == "--scene") { if (!value(cl.scene)) return std::nullopt; }
    else if (a == "--data-dir") { if (!value(cl.dataDir)) return std::nullopt; }
    else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, cl.seed)) return error = "--seed needs a whole number, not '" + v + "'", std::nullopt;
    } else if (a == "--max-seconds") {
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, cl.maxSeconds) || cl.maxSeconds < 0) return error = "--max-seconds needs a number of seconds", std::nullopt;
    } else if (a == "--screen") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find('x');
      if (x == std::string::npos || !parseNumber(v.substr(0, x), cl.screenWidth) ||
          !parseNumber(v.substr(x + 1), cl.screenHeight) || cl.screenWidth < 64 || cl.screenHeight < 64 ||
          cl.screenWidth > 16384 || cl.screenHeight > 16384) {
        error = "--screen needs a size like 1080x1920";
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
