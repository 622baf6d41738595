// Test doubles for the toolkit core: an application whose menu and status line a test gives,
// and views that log the events that reach them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/key_names.h"
#include "toolkit/terminal/memory_terminal.h"
#include "toolkit/views/program.h"

namespace nokturn::support {

// "key:F8" or "cmd:151" or "bc:202": the event as the logs write it.
inline std::string Describe(const toolkit::Event& e) {
  if (e.what == toolkit::evKeyDown) return "key:" + KeyName(e.keyDown.keyCode);
  char buf[32];
  if (e.what == toolkit::evCommand) {
    std::snprintf(buf, sizeof buf, "cmd:%u", e.message.command);
  } else if (e.what == toolkit::evBroadcast) {
    std::snprintf(buf, sizeof buf, "bc:%u", e.message.command);
  } else if (e.what & toolkit::evMouse) {
    std::snprintf(buf, sizeof buf, "mouse:%u", e.what);
  } else {
    std::snprintf(buf, sizeof buf, "what:%u", e.what);
  }
  return buf;
}

using Log = std::vector<std::string>;

// A view that writes "<name> <event>" into a log for every key, command and broadcast it sees,
// and handles (clears) the keys and commands it is told to take.
class Recorder : public toolkit::View {
 public:
  Recorder(const toolkit::Rect& bounds, std::string name, Log& log, std::vector<std::string> takes = {})
      : toolkit::View(bounds), name_(std::move(name)), log_(log), takes_(std::move(takes)) {}
  void handleEvent(toolkit::Event& event) override {
    toolkit::View::handleEvent(event);
    const std::uint16_t logged = broadcasts ? toolkit::evKeyDown | toolkit::evCommand | toolkit::evBroadcast
                                            : toolkit::evKeyDown | toolkit::evCommand;
    if (!(event.what & logged)) return;
    const std::string d = Describe(event);
    log_.push_back(name_ + " " + d);
    for (const auto& t : takes_) {
      if (t == d) clearEvent(event);
    }
  }
  void draw() override { writeLine(getExtent(), '.', 0x07); }
  bool broadcasts = false;  // log broadcasts too

 private:
  std::string name_;
  Log& log_;
  std::vector<std::string> takes_;
};

// An application with a menu bar and a status line given by the test; it logs the events that
// come back to its own handleEvent unhandled (as "app <event>").
class TestApp : public toolkit::Program {
 public:
  TestApp(toolkit::Terminal& terminal, std::vector<toolkit::MenuItem> menu, std::vector<toolkit::StatusItem> status,
          Log* log = nullptr)
      : toolkit::Program(terminal), menu_(std::move(menu)), status_(std::move(status)), log_(log) {}

  std::unique_ptr<toolkit::MenuBar> initMenuBar(const toolkit::Rect& e) override {
    return std::make_unique<toolkit::MenuBar>(toolkit::Rect(e.a.x, e.a.y, e.b.x, e.a.y + 1), menu_);
  }
  std::unique_ptr<toolkit::StatusLine> initStatusLine(const toolkit::Rect& e) override {
    return std::make_unique<toolkit::StatusLine>(toolkit::Rect(e.a.x, e.b.y - 1, e.b.x, e.b.y), status_);
  }
  void handleEvent(toolkit::Event& event) override {
    toolkit::Program::handleEvent(event);
    if (event.what & (toolkit::evKeyDown | toolkit::evCommand)) {
      if (log_ != nullptr) log_->push_back("app " + Describe(event));
      commands.push_back(event.what == toolkit::evCommand ? event.message.command : 0);
    }
  }

  std::vector<std::uint16_t> commands;  // commands (and 0 for keys) that reached the application

 private:
  std::vector<toolkit::MenuItem> menu_;
  std::vector<toolkit::StatusItem> status_;
  Log* log_;
};

// The usual keys: F10 opens the menu, Alt+X quits.
inline std::vector<toolkit::StatusItem> StandardKeys() {
  return {{"", toolkit::kbF10, toolkit::cmMenu}, {"", toolkit::kbAltX, toolkit::cmQuit}};
}

// A plain window that counts its destruction and may refuse to close.
class TestWindow : public toolkit::Window {
 public:
  TestWindow(const toolkit::Rect& r, std::string aTitle, int aNumber, bool* destroyed = nullptr)
      : toolkit::Window(r, std::move(aTitle), aNumber), destroyed_(destroyed) {}
  ~TestWindow() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }
  bool valid(std::uint16_t command) override {
    if (command == toolkit::cmValid) return usable;
    if (command == toolkit::cmClose || command == toolkit::cmQuit) return mayClose;
    return toolkit::Window::valid(command);
  }
  bool usable = true;
  bool mayClose = true;

 private:
  bool* destroyed_;
};

}  // namespace nokturn::support
