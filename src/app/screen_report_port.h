// The full-screen program's report port: report text goes into the report window through the
// clipboard, and the keyboard is polled between nights for Esc.
//
// ReportSink: nothing while the application's reportAborted is set. Otherwise each CR of the chunk becomes CR LF,
// the result replaces the clipboard's selection (the previous chunk) as its new selection, and
// cmPaste goes to the desktop, whose focused window, the report window, inserts it at its cursor.
// The closing empty chunk empties the clipboard. The event loop does not run during a report,
// so the port shows the screen itself: after the first chunk, then at most every kShowInterval,
// and at the closing chunk.
//
// DrainKeyboard: reads every key waiting at the terminal, without waiting; true when one of them
// had the character code `key`. Mouse events that came meanwhile are dropped with the keys; a
// change of the terminal's size re-lays the screen at once. It also keeps the clock going, which
// the idle loop cannot while a report runs: a new time is shown at once, an unchanged one costs
// a clock reading.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "reports/report_port.h"

namespace nokturn::app {

class MinimaApp;

class ScreenReportPort : public reports::ReportPort {
 public:
  static constexpr std::chrono::milliseconds kShowInterval{20};

  explicit ScreenReportPort(MinimaApp& program) : program_(program) {}

  void ReportSink(std::string_view chunk) override;
  bool ReportAborted() const override;
  bool DrainKeyboard(std::uint8_t key) override;

 private:
  void show(bool now);

  MinimaApp& program_;
  std::chrono::steady_clock::time_point lastShown_{};
  bool shown_ = false;
};

// The chunk with LF inserted after every CR.
std::string WithLineFeeds(std::string_view chunk);

}  // namespace nokturn::app
