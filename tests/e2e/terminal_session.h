// Drives a program in a real pseudo-terminal through a private tmux server.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace nokturn::e2e {

struct CommandResult {
  std::string output;
  int exitCode = -1;
};

// Runs a shell command and returns its standard output and exit code.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// One tmux server on its own socket (in the test's scratch directory) with one pane (80 by 25 unless said otherwise) running
// `command` under the shell.
class TerminalSession {
 public:
  TerminalSession(const std::string& command, const std::string& term, int width = 80, int height = 25)
      : socket_(testing::TempDir() + "tmux-" + std::to_string(counter_++)) {
    const std::string config = socket_ + ".conf";
    FILE* file = std::fopen(config.c_str(), "w");
    if (file != nullptr) {
      std::fprintf(file, "set -g default-terminal %s\nset -g status off\n", term.c_str());
      std::fclose(file);
    }
    RunCommand(Tmux("-f " + Quoted(config) + " new-session -d -s main -x " + std::to_string(width) + " -y " +
                    std::to_string(height) + " " + Quoted(command)));
    std::remove(config.c_str());
  }
  ~TerminalSession() { RunCommand(Tmux("kill-server") + " 2>/dev/null"); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  std::string Screen() const { return RunCommand(Tmux("capture-pane -p -t main")).output; }

  // Waits up to five seconds for `text` to appear on the screen.
  bool WaitFor(const std::string& text) const {
    return Poll([&] { return Screen().find(text) != std::string::npos; });
  }
  // Waits up to five seconds for `text` to leave the screen.
  bool WaitForGone(const std::string& text) const {
    return Poll([&] { return Screen().find(text) == std::string::npos; });
  }

  void Resize(int width, int height) const {
    RunCommand(Tmux("resize-window -t main -x " + std::to_string(width) + " -y " + std::to_string(height)));
  }

  void SendKeys(const std::string& keys) const { RunCommand(Tmux("send-keys -t main " + keys)); }
  // Longer than a lone Esc waits to become Esc, so that the next key does not join it.
  void Pause() const { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

  // A tmux format of the pane, such as "#{pane_dead}".
  std::string Format(const std::string& format) const {
    std::string out = RunCommand(Tmux("display-message -p -t main " + Quoted(format))).output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

 private:
  // The server, and so the program in its pane, runs in a UTF-8 locale whatever the caller's is
  // (CI runs with no locale at all), so that screens read the same everywhere.
  std::string Tmux(const std::string& arguments) const {
    return "LC_ALL=C.UTF-8 tmux -u -S " + Quoted(socket_) + " " + arguments;
  }

  template <class Condition>
  static bool Poll(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
  }

  static inline int counter_ = 0;
  std::string socket_;
};

}  // namespace nokturn::e2e
