/*
 * Draws a push button and turns clicks, keys and broadcasts into a call of press(), which sends
 * the command. The mouse, hot letter, Space, Enter and cmDefault paths test their own conditions
 * and then share that exit. The amDefault_ mark travels between buttons by broadcast: a button
 * without bfDefault sends cmGrabDefault on gaining the focus, which makes the bfDefault button
 * drop its mark, and cmReleaseDefault on losing it, which gives the mark back.
 */
#include "toolkit/controls/button.h"

#include <algorithm>

#include "text/ascii_case.h"
#include "toolkit/views/group.h"

namespace nokturn::toolkit {

namespace {

constexpr std::uint8_t kShadowTop = 0xDC;     // ▄
constexpr std::uint8_t kShadowSide = 0xDB;    // █
constexpr std::uint8_t kShadowBottom = 0xDF;  // ▀

}  // namespace

Button::Button(const Rect& bounds, std::string text, std::uint16_t cmd, std::uint8_t buttonFlags)
    : View(bounds),
      title(std::move(text)),
      command(cmd),
      flags(buttonFlags),
      amDefault_((buttonFlags & bfDefault) != 0) {
  // The two process options let the button see keys while another view has the focus, which its
  // hot letter needs. Broadcasts carry the default handover and the command set changes.
  options = static_cast<std::uint16_t>(options | ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess);
  eventMask = static_cast<std::uint16_t>(eventMask | evBroadcast);
}

void Button::draw() {
  PaletteRole faceRole = PaletteRole::ButtonNormal;
  if (state & sfDisabled) {
    faceRole = PaletteRole::ButtonDisabled;
  } else if (state & sfFocused) {
    faceRole = PaletteRole::ButtonSelected;
  } else if (amDefault_) {
    faceRole = PaletteRole::ButtonDefault;
  }
  const std::uint8_t face = getColor(faceRole);
  const std::uint8_t shadow = getColor(PaletteRole::ButtonShadow);
  const std::uint8_t hot = (state & sfDisabled) ? face : getColor(PaletteRole::ButtonHot);
  const bool shadowed = size.y > 1;
  // The shadow takes the last column and the bottom row, so a one-row button goes without. A 12 by
  // 2 button gets a face of 11 by 1, which moves one cell right over the shadow column while held
  // down.
  const int faceWidth = shadowed ? size.x - 1 : size.x;
  const int faceRows = shadowed ? size.y - 1 : size.y;
  const int left = down_ && shadowed ? 1 : 0;
  writeLine(getExtent(), ' ', shadow);
  writeLine(Rect(left, 0, left + faceWidth, faceRows), ' ', face);
  if (shadowed && !down_) {
    writeChar(faceWidth, 0, kShadowTop, shadow);
    for (int y = 1; y < faceRows; ++y) writeChar(faceWidth, y, kShadowSide, shadow);
    writeChar(1, size.y - 1, kShadowBottom, shadow, faceWidth);
  }
  const int length = HotTextLength(title);
  // max keeps a title wider than the face from starting left of it. A face of 11 and a title of 4
  // give an offset of 3, the half cell being dropped.
  const int x = (flags & bfLeftJust) ? left + 1 : left + std::max(0, (faceWidth - length) / 2);
  writeHotText(x, (faceRows - 1) / 2, title, face, hot);
}

void Button::press() {
  // The record broadcast goes first, so the histories are stored before anything acts on the
  // command.
  if (command != cmCancel) message(owner(), evBroadcast, cmRecordHistory, this);
  if (flags & bfBroadcast) {
    message(owner(), evBroadcast, command, this);
  } else {
    putEvent(CommandEvent(command, this));
  }
}

void Button::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      if (state & sfDisabled) break;
      bool inside = containsMouse(event);
      down_ = inside;
      while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        inside = containsMouse(event);
        down_ = inside;
      }
      // mouseEvent overwrites event, so the place of the release decides: dragging off the button
      // before letting go cancels the press.
      if (event.what == evMouseUp) inside = containsMouse(event);
      down_ = false;
      if (inside) press();
      clearEvent(event);
      break;
    }
    case evKeyDown: {
      if (state & sfDisabled) break;
      const std::uint8_t hot = HotLetter(title);
      const std::uint8_t ch = event.keyDown.charCode();
      // Alt+letter counts in whatever phase the key arrives, the bare letter only in PostProcess,
      // after the focused view has had its chance to take it as text.
      const bool letter =
          hot != 0 && (AltLetter(event.keyDown.keyCode) == hot ||
                       (owner() != nullptr && owner()->phase() == Phase::PostProcess && text::UpperAscii(ch) == hot));
      const bool mine = (state & sfFocused) && owner() != nullptr && owner()->phase() == Phase::Focused &&
                        (ch == ' ' || event.keyDown.keyCode == kbEnter);
      if (letter || mine) {
        press();
        clearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (amDefault_ && !(state & sfDisabled)) {
            press();
            clearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          // Buttons without bfDefault ignore both messages, since their mark follows their own
          // focus in setState.
          if (flags & bfDefault) amDefault_ = event.message.command == cmReleaseDefault;
          break;
        case cmCommandSetChanged:
          setState(sfDisabled, !commandEnabled(command));
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void Button::setState(std::uint16_t flag, bool enable) {
  View::setState(flag, enable);
  if ((flag & sfFocused) && !(flags & bfDefault)) {
    message(owner(), evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault_ = enable;
  }
}

}  // namespace nokturn::toolkit
