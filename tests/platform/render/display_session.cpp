/*
 * Finds an X display for the test process and starts a virtual server at most once if DISPLAY is
 * unset or empty. The outcome is kept in one process-wide object, so later calls repeat its
 * success or failure reason without another launch. That object's destructor ends the server at
 * normal exit.
 */
#include "display_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace pinrova::testing {

namespace {

struct Xvfb {
  pid_t pid = 0;
  bool tried = false;
  bool ok = false;
  std::string why;

  // The pid check matters because kill with pid 0 would signal the test's whole process group.
  // Waiting afterwards reaps the child.
  ~Xvfb() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  void start() {
    tried = true;
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    std::string binary;
    for (const char* c : candidates) {
      // The last match wins, so /usr/local/bin is preferred when both exist.
      if (std::filesystem::exists(c)) binary = c;
    }
    if (binary.empty()) {
      why = "no DISPLAY and no Xvfb installed (tools/install-deps.sh installs xvfb)";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why = "no DISPLAY, and no pipe to start Xvfb";
      return;
    }
    // Xvfb picks a free display itself and writes its number to the descriptor we pass.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {binary, "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    // These pointers refer into args, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Neither of the test's output pipes: a server outliving a crashed test would keep the test
    // runner waiting for their end.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a server that exits early gives end of file instead of a
    // full timeout.
    close(fds[1]);
    if (rc != 0) {
      pid = 0;
      close(fds[0]);
      why = "no DISPLAY, and Xvfb could not be started";
      return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      why = "no DISPLAY, and Xvfb did not start within 10 s";
      return;
    }
    // Reading "99" gives ":99".
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ok = true;
  }
};

Xvfb& server() {
  static Xvfb instance;
  return instance;
}

}  // namespace

bool ensureDisplay(std::string& why) {
  const char* display = std::getenv("DISPLAY");
  // Once a start was tried, DISPLAY may be our own, so the stored result decides.
  if (display && *display && !server().tried) return true;
  Xvfb& x = server();
  if (!x.tried) x.start();
  why = x.why;
  return x.ok;
}

}  // namespace pinrova::testing
