// Test doubles for the toolkit core: an application whose menu and status line a test gives,
// and views that log the events that reach them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/terminal/memory_terminal.h"
#include "toolkit/views/program.h"

namespace nokturn::toolkit::testing {

// "key:4200" or "cmd:151" or "bc:202": the event as the logs write it.
inline std::string Describe(const Event& e) {
  char buf[32];
  if (e.what == evKeyDown) {
    std::snprintf(buf, sizeof buf, "key:%04x", e.keyDown.keyCode);
  } else if (e.what == evCommand) {
    std::snprintf(buf, sizeof buf, "cmd:%u", e.message.command);
  } else if (e.what == evBroadcast) {
    std::snprintf(buf, sizeof buf, "bc:%u", e.message.command);
  } else if (e.what & evMouse) {
    std::snprintf(buf, sizeof buf, "mouse:%u", e.what);
  } else {
    std::snprintf(buf, sizeof buf, "what:%u", e.what);
  }
  return buf;
}

using Log = std::vector<std::string>;

// A view that writes "<name> <event>" into a log for every key, command and broadcast it sees,
// and handles (clears) the keys and commands it is told to take.
class Recorder : public View {
 public:
  Recorder(const Rect& bounds, std::string name, Log& log, std::vector<std::string> takes = {})
      : View(bounds), name_(std::move(name)), log_(log), takes_(std::move(takes)) {}
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    const std::uint16_t logged = broadcasts ? evKeyDown | evCommand | evBroadcast : evKeyDown | evCommand;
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
class TestApp : public Program {
 public:
  TestApp(Terminal& terminal, std::vector<MenuItem> menu, std::vector<StatusItem> status, Log* log = nullptr)
      : Program(terminal), menu_(std::move(menu)), status_(std::move(status)), log_(log) {}

  std::unique_ptr<MenuBar> initMenuBar(const Rect& e) override {
    return std::make_unique<MenuBar>(Rect(e.a.x, e.a.y, e.b.x, e.a.y + 1), menu_);
  }
  std::unique_ptr<StatusLine> initStatusLine(const Rect& e) override {
    return std::make_unique<StatusLine>(Rect(e.a.x, e.b.y - 1, e.b.x, e.b.y), status_);
  }
  void handleEvent(Event& event) override {
    Program::handleEvent(event);
    if (event.what & (evKeyDown | evCommand)) {
      if (log_ != nullptr) log_->push_back("app " + Describe(event));
      commands.push_back(event.what == evCommand ? event.message.command : 0);
    }
  }

  std::vector<std::uint16_t> commands;  // commands (and 0 for keys) that reached the application

 private:
  std::vector<MenuItem> menu_;
  std::vector<StatusItem> status_;
  Log* log_;
};

// The usual keys: F10 opens the menu, Alt+X quits.
inline std::vector<StatusItem> StandardKeys() { return {{"", kbF10, cmMenu}, {"", kbAltX, cmQuit}}; }

// A plain window that counts its destruction and may refuse to close.
class TestWindow : public Window {
 public:
  TestWindow(const Rect& r, std::string aTitle, int aNumber, bool* destroyed = nullptr)
      : Window(r, std::move(aTitle), aNumber), destroyed_(destroyed) {}
  ~TestWindow() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }
  bool valid(std::uint16_t command) override {
    if (command == cmValid) return usable;
    if (command == cmClose || command == cmQuit) return mayClose;
    return Window::valid(command);
  }
  bool usable = true;
  bool mayClose = true;

 private:
  bool* destroyed_;
};

}  // namespace nokturn::toolkit::testing
