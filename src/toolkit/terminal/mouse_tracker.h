// Mouse reports as the toolkit's mouse events. MouseTracker keeps the buttons held between
// reports and finds double clicks: a second press of the same button on the same cell within
// kDoubleClickMs of the first (a third press starts counting again). While a button is held it
// repeats evMouseAuto where the mouse is, kAutoDelayMs after the press and every kAutoRepeatMs
// after that, so that holding a scroll arrow keeps scrolling.
#pragma once

#include <cstdint>

#include "toolkit/base/event.h"
#include "toolkit/terminal/escape_parser.h"

namespace nokturn::toolkit {

class MouseTracker {
 public:
  static constexpr std::int64_t kDoubleClickMs = 300;
  static constexpr std::int64_t kAutoDelayMs = 400;
  static constexpr std::int64_t kAutoRepeatMs = 100;

  // The event of a report that came at nowMs (a monotonic clock in milliseconds); false when
  // the report gives none.
  bool translate(const MouseReport& report, std::int64_t nowMs, Event& event);
  // The evMouseAuto that is due at nowMs, if one is.
  bool autoRepeat(std::int64_t nowMs, Event& event);
  // When the next evMouseAuto is due, or -1 when no button is held.
  std::int64_t autoDeadline() const { return buttons_ != 0 ? autoDeadline_ : -1; }

 private:
  std::uint8_t buttons_ = 0;
  Point where_;
  std::uint16_t controlKeyState_ = 0;
  std::int64_t autoDeadline_ = 0;
  std::uint8_t lastButton_ = 0;
  Point lastWhere_;
  std::int64_t lastPressMs_ = 0;
  bool lastWasDouble_ = true;  // nothing to pair a first press with
};

}  // namespace nokturn::toolkit
