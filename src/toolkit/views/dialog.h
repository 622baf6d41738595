// Dialog: a grey window that runs modally (Program::executeDialog or Group::execView) and returns
// its ending command. cmOK, cmCancel, cmYes and cmNo end it (after valid(command) agrees for
// everything but cmCancel); Esc is cmCancel; Enter broadcasts cmDefault, which the default
// button answers by pressing itself; Tab and Shift+Tab go through the selectable controls in
// insertion order. Its data is the record of its controls in insertion order.
#pragma once

#include <string>

#include "toolkit/views/window.h"

namespace nokturn::toolkit {

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);

  void handleEvent(Event& event) override;
  bool valid(std::uint16_t command) override;
  // Places the dialog in the middle of its owner (or of `area`, owner coordinates).
  void centre();
  void centreIn(const Rect& area);
};

}  // namespace nokturn::toolkit
