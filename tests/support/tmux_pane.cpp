#include "support/tmux_pane.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "support/files.h"
#include "support/process.h"
#include "support/waiting.h"

namespace nokturn::support {

namespace {

int paneCount = 0;

}  // namespace

TmuxPane::TmuxPane(const std::string& command, const PaneOptions& options)
    : socket_(::testing::TempDir() + "tmux-" + std::to_string(paneCount++)) {
  // The options stand in a file of their own, read as the server starts: remain-on-exit must
  // hold before the command can end.
  const std::string config = socket_ + ".conf";
  std::string settings = "set -g status off\n";
  if (!options.term.empty()) settings += "set -g default-terminal " + options.term + "\n";
  if (options.remainOnExit) settings += "set -g remain-on-exit on\n";
  WriteFile(config, settings);
  RunCommand(Tmux("-f " + ShellQuoted(config) + " new-session -d -s main -x " + std::to_string(options.width) + " -y " +
                  std::to_string(options.height) + " " + ShellQuoted(command)));
  std::remove(config.c_str());
}

TmuxPane::~TmuxPane() { RunCommand(Tmux("kill-server")); }

std::string TmuxPane::Screen(bool escapes) const {
  return RunCommand(Tmux(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t main")).out;
}

std::string TmuxPane::Line(int row, bool escapes) const {
  std::istringstream screen(Screen(escapes));
  std::string line;
  for (int i = 0; i <= row; ++i) {
    if (!std::getline(screen, line)) return "";
  }
  return line;
}

bool TmuxPane::WaitFor(const std::string& text) const {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
}

bool TmuxPane::WaitForGone(const std::string& text) const {
  return WaitUntil([&] { return Screen().find(text) == std::string::npos; });
}

void TmuxPane::SendKeys(const std::string& keys) const { RunCommand(Tmux("send-keys -t main " + keys)); }

void TmuxPane::Pause() const { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

void TmuxPane::Resize(int width, int height) const {
  RunCommand(Tmux("resize-window -t main -x " + std::to_string(width) + " -y " + std::to_string(height)));
}

std::string TmuxPane::Format(const std::string& format) const {
  std::string out = RunCommand(Tmux("display-message -p -t main " + ShellQuoted(format))).out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The server, and so the program in its pane, runs in a UTF-8 locale whatever the caller's is
// (CI runs with no locale at all), so that screens read the same everywhere.
std::string TmuxPane::Tmux(const std::string& arguments) const {
  return "LC_ALL=C.UTF-8 tmux -u -S " + ShellQuoted(socket_) + " " + arguments;
}

}  // namespace nokturn::support
