/*
 * Turns the keys and ending commands of a dialog into the end of its modal run. The base window
 * sees each event first, so a control that clears Esc or Enter keeps it from the defaults here.
 */
#include "toolkit/views/dialog.h"

namespace nokturn::toolkit {

Dialog::Dialog(const Rect& bounds, std::string aTitle) : Window(bounds, std::move(aTitle), wnNoNumber) {
  flavour_ = WindowFlavour::Grey;
  flags = wfMove | wfClose;
  options = static_cast<std::uint16_t>(options & ~ofTileable);
}

void Dialog::handleEvent(Event& event) {
  Window::handleEvent(event);
  if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbEsc) {
      clearEvent(event);
      putEvent(CommandEvent(cmCancel));
    } else if (event.keyDown.keyCode == kbEnter) {
      clearEvent(event);
      Event c;
      c.what = evBroadcast;
      c.message.command = cmDefault;
      putEvent(c);
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        // When the dialog is not modal the command stays uncleared, so it can travel on.
        if (state & sfModal) {
          endModal(event.message.command);
          clearEvent(event);
        }
        break;
      default:
        break;
    }
  }
}

// Cancelling has to work even while a control holds input it would refuse, so the controls are not
// asked.
bool Dialog::valid(std::uint16_t command) { return command == cmCancel || Window::valid(command); }

void Dialog::centre() {
  if (owner() != nullptr) centreIn(owner()->getExtent());
}

void Dialog::centreIn(const Rect& area) {
  // Halves round down: a dialog 21 wide in an area 80 wide starts (80 - 21) / 2 = 29 columns in.
  const Point at{area.a.x + (area.width() - size.x) / 2, area.a.y + (area.height() - size.y) / 2};
  changeBounds(Rect(at, at + size));
}

}  // namespace nokturn::toolkit
