/*
 * Turns mouse reports into events and keeps what a single report cannot tell: the buttons held,
 * the last press and the time of the next repeat. translate updates all of this, and autoRepeat
 * reuses the last position and modifiers, so it depends on translate having seen the press first.
 */
#include "toolkit/terminal/mouse_tracker.h"

#include <algorithm>

namespace nokturn::toolkit {
namespace {

std::uint8_t ButtonBit(int button) {
  switch (button) {
    case 0:
      return mbLeftButton;
    case 1:
      return mbMiddleButton;
    case 2:
      return mbRightButton;
    default:
      return 0;
  }
}

}  // namespace

bool MouseTracker::translate(const MouseReport& report, std::int64_t nowMs, Event& event) {
  event = Event{};
  event.mouse.where = {report.x, report.y};
  event.mouse.controlKeyState = ControlKeyStateFromModifiers(report.modifiers);
  const std::uint8_t bit = ButtonBit(report.button);
  switch (report.action) {
    case MouseReport::Action::Press: {
      if (bit == 0) return false;
      buttons_ |= bit;
      const bool isDouble = !lastWasDouble_ && bit == lastButton_ && event.mouse.where == lastWhere_ &&
                            nowMs - lastPressMs_ <= kDoubleClickMs;
      lastWasDouble_ = isDouble;
      lastButton_ = bit;
      lastWhere_ = event.mouse.where;
      lastPressMs_ = nowMs;
      autoDeadline_ = nowMs + kAutoDelayMs;
      event.what = evMouseDown;
      event.mouse.doubleClick = isDouble;
      break;
    }
    case MouseReport::Action::Release:
      // The older report does not say which button came up: then all of them did.
      buttons_ = bit == 0 ? 0 : static_cast<std::uint8_t>(buttons_ & ~bit);
      event.what = evMouseUp;
      break;
    case MouseReport::Action::Motion:
      if (bit == 0 && buttons_ == 0) return false;
      buttons_ |= bit;
      // Movement can put the repeat off but never bring it forward: after a press at 1000 it is
      // due at 1400; a move at 1050 leaves that, a move at 1390 makes it 1490.
      autoDeadline_ = std::max(autoDeadline_, nowMs + kAutoRepeatMs);
      event.what = evMouseMove;
      break;
    case MouseReport::Action::Wheel:
      event.what = evMouseWheel;
      event.mouse.wheel = report.wheel;
      break;
  }
  event.mouse.buttons = buttons_;
  where_ = event.mouse.where;
  controlKeyState_ = event.mouse.controlKeyState;
  return true;
}

bool MouseTracker::autoRepeat(std::int64_t nowMs, Event& event) {
  if (buttons_ == 0 || nowMs < autoDeadline_) return false;
  event = Event{};
  event.what = evMouseAuto;
  event.mouse.where = where_;
  event.mouse.buttons = buttons_;
  event.mouse.controlKeyState = controlKeyState_;
  // Counted from now and not from the missed deadline, so a late call gives one event instead of a
  // burst to catch up.
  autoDeadline_ = nowMs + kAutoRepeatMs;
  return true;
}

}  // namespace nokturn::toolkit
