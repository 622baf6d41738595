/*
 * Draws a window's border, title and icons, and turns border clicks, commands and keys into
 * closing, zooming, moving and resizing. The Frame is a subview that reads flags, number, title
 * and state from its Window. Its icons post commands naming that window, which Window::handleEvent
 * carries out, while a drag on the border calls dragWindow directly. Window keeps the size its
 * subviews were laid out for apart from its visible size, so shrinking below the minimum does not
 * squash the layout.
 */
#include "toolkit/views/window.h"

#include <algorithm>
#include <string>

namespace nokturn::toolkit {

namespace {

// Line-drawing bytes of the code page.
struct Lines {
  std::uint8_t tl, h, tr, v, bl, br;
};
constexpr Lines kDouble{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr Lines kSingle{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr std::uint8_t kCloseMark = 0xFE;   // ■
constexpr std::uint8_t kZoomMark = 0x18;    // ↑
constexpr std::uint8_t kUnzoomMark = 0x12;  // ↕

PaletteRole InteriorRole(WindowFlavour f) {
  switch (f) {
    case WindowFlavour::Blue:
      return PaletteRole::EditorNormal;
    case WindowFlavour::Cyan:
      return PaletteRole::CyanText;
    case WindowFlavour::Grey:
      return PaletteRole::DialogBackground;
  }
  return PaletteRole::DialogBackground;
}

}  // namespace

// The top left corner stays at the window's origin while the far edges follow its size, so the
// frame keeps covering the window.
Frame::Frame(const Rect& bounds) : View(bounds) { growMode = gfGrowHiX | gfGrowHiY; }

void Frame::draw() {
  auto* win = dynamic_cast<Window*>(owner());
  const bool active = win != nullptr && (win->state & sfActive);
  const bool dragging = (state & sfDragging) || (win != nullptr && (win->state & sfDragging));
  const WindowFlavour flavour = win != nullptr ? win->flavour() : WindowFlavour::Grey;
  const std::uint8_t frameAttr =
      getColor(win != nullptr ? win->frameRole(active && !dragging) : PaletteRole::DialogFramePassive);
  const std::uint8_t iconAttr = getColor(win != nullptr ? win->iconRole() : PaletteRole::DialogFrameIcon);
  // A window being dragged takes the passive look, with single lines and no icons, although it is
  // still active.
  const Lines& l = active && !dragging ? kDouble : kSingle;
  const int w = size.x;
  const int h = size.y;
  writeLine(Rect(1, 1, w - 1, h - 1), ' ', getColor(InteriorRole(flavour)));
  writeChar(0, 0, l.tl, frameAttr);
  writeChar(1, 0, l.h, frameAttr, w - 2);
  writeChar(w - 1, 0, l.tr, frameAttr);
  for (int y = 1; y < h - 1; ++y) {
    writeChar(0, y, l.v, frameAttr);
    writeChar(w - 1, y, l.v, frameAttr);
  }
  if (h > 1) {
    writeChar(0, h - 1, l.bl, frameAttr);
    writeChar(1, h - 1, l.h, frameAttr, w - 2);
    writeChar(w - 1, h - 1, l.br, frameAttr);
  }
  if (win == nullptr) return;

  int right = w - 2;  // the last cell the title may use, before the number and the icons
  if (active && !dragging && (win->flags & wfZoom) && w >= 10) {
    writeChar(w - 5, 0, '[', frameAttr);
    writeChar(w - 4, 0, win->isZoomed() ? kUnzoomMark : kZoomMark, iconAttr);
    writeChar(w - 3, 0, ']', frameAttr);
    // The icon fills w - 5 to w - 3 and one cell of border line stays free before it: at w 40 the
    // icon is at 35 to 37 and the next text ends at 33.
    right = w - 7;
  }
  if (win->number != wnNoNumber && win->number > 0) {
    const std::string n = std::to_string(win->number);
    const int x = right - static_cast<int>(n.size()) + 1;
    writeStr(x, 0, n, frameAttr);
    // Again leaves one cell of line free: with right at 33, number 12 is written at 32 and 33, and
    // the title may reach 30.
    right = x - 2;
  }
  int left = 1;
  if (active && !dragging && (win->flags & wfClose) && w >= 8) {
    writeChar(2, 0, '[', frameAttr);
    writeChar(3, 0, kCloseMark, iconAttr);
    writeChar(4, 0, ']', frameAttr);
    left = 6;
  }
  const std::string& title = win->getTitle();
  if (!title.empty()) {
    // The two cells taken off are the blanks around the title. A longer title loses its end.
    const int room = right - left + 1 - 2;
    if (room > 0) {
      const int len = std::min(static_cast<int>(title.size()), room);
      const int x = std::max(left, (w - len - 2) / 2);
      // The title is centred on the whole width, then pushed left if it would run into the number
      // or icons. With w 40, left 6, right 31 and 24 characters, the centre gives 7 but the limit
      // gives 6, so the closing blank lands on 31.
      const int at = std::min(x, right - len - 1);
      writeChar(at, 0, ' ', frameAttr);
      writeStr(at + 1, 0, std::string_view(title).substr(0, static_cast<std::size_t>(len)), frameAttr);
      writeChar(at + 1 + len, 0, ' ', frameAttr);
    }
  }
}

void Frame::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what != evMouseDown) return;
  auto* win = dynamic_cast<Window*>(owner());
  if (win == nullptr) return;
  const Point p = makeLocal(event.mouse.where);
  const int w = size.x;
  const int h = size.y;
  auto trackIcon = [&](int from, std::uint16_t command) {
    // The command comes when the button is released over the icon.
    Event e = event;
    while (mouseEvent(e, evMouseMove)) {
    }
    const Point q = makeLocal(e.mouse.where);
    // The press is used up wherever the button is released, so letting go outside the icon cancels
    // the click.
    clearEvent(event);
    if (e.what == evMouseUp && q.y == 0 && q.x >= from && q.x < from + 3) {
      // Naming win in the event keeps other windows from acting on it.
      putEvent(CommandEvent(command, win));
    }
  };
  const bool active = (win->state & sfActive) != 0;
  if (p.y == 0) {
    // These columns and least widths must match those in draw(), or a click would hit an icon that
    // is not shown.
    if (active && (win->flags & wfClose) && w >= 8 && p.x >= 2 && p.x <= 4) {
      trackIcon(2, cmClose);
    } else if (active && (win->flags & wfZoom) && w >= 10 && p.x >= w - 5 && p.x <= w - 3) {
      trackIcon(w - 5, cmZoom);
    } else if (event.mouse.doubleClick && (win->flags & wfZoom)) {
      // Tested before wfMove, so that a double click on the title row zooms instead of starting a
      // drag.
      clearEvent(event);
      putEvent(CommandEvent(cmZoom, win));
    } else if (win->flags & wfMove) {
      win->dragWindow(event, dmDragMove);
      clearEvent(event);
    }
  } else if (p.y == h - 1 && p.x >= w - 2 && (win->flags & wfGrow)) {
    // The last two cells of the bottom row serve as the resize corner.
    win->dragWindow(event, dmDragGrow);
    clearEvent(event);
  }
}

Window::Window(const Rect& bounds, std::string aTitle, int aNumber)
    : Group(bounds), title(std::move(aTitle)), number(aNumber) {
  options |= ofSelectable | ofTopSelect | ofFirstClick | ofTileable;
  state |= sfShadow;
  zoomRect = getBounds();
  // changeBounds() measures the next layout from this, so it must start as the size the frame is
  // created with.
  laidOut_ = size;
  frame = new Frame(getExtent());
  insert(frame);
}

PaletteRole Window::frameRole(bool active) const {
  switch (flavour_) {
    case WindowFlavour::Blue:
      return active ? PaletteRole::BlueFrameActive : PaletteRole::BlueFramePassive;
    case WindowFlavour::Cyan:
      return active ? PaletteRole::CyanFrameActive : PaletteRole::CyanFramePassive;
    case WindowFlavour::Grey:
      return active ? PaletteRole::DialogFrameActive : PaletteRole::DialogFramePassive;
  }
  return PaletteRole::DialogFramePassive;
}

PaletteRole Window::iconRole() const {
  switch (flavour_) {
    case WindowFlavour::Blue:
      return PaletteRole::BlueFrameIcon;
    case WindowFlavour::Cyan:
      return PaletteRole::CyanFrameIcon;
    case WindowFlavour::Grey:
      return PaletteRole::DialogFrameIcon;
  }
  return PaletteRole::DialogFrameIcon;
}

Rect Window::getInterior() const { return Rect(1, 1, size.x - 1, size.y - 1); }

void Window::insertFrameView(View* view) {
  if (view == nullptr) return;
  view->options |= ofFrameView;
  insert(view);
  // Brings the view in line with the window's present state; later changes are followed in
  // setState().
  if (state & sfActive) {
    view->show();
  } else {
    view->hide();
  }
}

// Worked out from the sizes and not stored, so a window dragged out to the owner's full size
// counts as zoomed too.
bool Window::isZoomed() const { return owner() != nullptr && size == owner()->size; }

void Window::sizeLimits(Point& min, Point& max) const {
  View::sizeLimits(min, max);
  min = {kMinWindowWidth, kMinWindowHeight};
}

void Window::changeBounds(const Rect& bounds) {
  Point min, max;
  sizeLimits(min, max);
  const Point now = bounds.b - bounds.a;
  // Below the smallest size the layout stops shrinking (a window made smaller keeps its own).
  const auto layoutFor = [](int wanted, int before, int least) {
    // Take least as 16. Wanted 20 gives 20; wanted 10 after 40 stops at 16; wanted 10 after 12, a
    // window already below the least size, stays at 12. The layout is thus never smaller than the
    // window itself.
    return wanted >= least ? wanted : std::max(wanted, std::min(before, least));
  };
  const Point next{layoutFor(now.x, laidOut_.x, min.x), layoutFor(now.y, laidOut_.y, min.y)};
  // size is set for a moment to what the subviews were laid out for, so the group's resizing
  // starts from there and not from the visible size. The true size is put back afterwards.
  size = laidOut_;
  Group::changeBounds(Rect(bounds.a, bounds.a + next));
  size = now;
  laidOut_ = next;
}

bool Window::valid(std::uint16_t command) { return Group::valid(command); }

void Window::close() {
  // A subview or an override can refuse, and the window then stays open. Afterwards the caller
  // must not count on the window still existing.
  if (!valid(cmClose)) return;
  if (owner() != nullptr) {
    owner()->destroy(this);
  } else {
    DeleteView(this);
  }
}

void Window::zoom() {
  if (owner() == nullptr) return;
  Point min, max;
  sizeLimits(min, max);
  if (size != max) {
    // The old bounds must be saved before locate() overwrites them; the next call goes back to
    // them, fitted to the owner's size at that time.
    zoomRect = getBounds();
    locate(Rect(0, 0, max.x, max.y));
  } else {
    locate(zoomRect);
  }
}

void Window::dragWindow(Event& event, std::uint8_t mode) {
  if (owner() == nullptr) return;
  Point min, max;
  sizeLimits(min, max);
  // The drag bits and the dmLimit bits do not overlap, so both travel in one byte; the limits are
  // in the owner's coordinates, as dragView expects.
  dragView(event, static_cast<std::uint8_t>(dragMode | mode), owner()->getExtent(), min, max);
}

void Window::handleEvent(Event& event) {
  if (event.what == evMouseDown && !(state & sfActive) && (options & ofSelectable)) {
    // A passive window shows no icons: a click where they would be only brings it forward.
    const Point p = makeLocal(event.mouse.where);
    const bool onIcon = p.y == 0 && ((p.x >= 2 && p.x <= 4) || (p.x >= size.x - 5 && p.x <= size.x - 3));
    if (onIcon) {
      // Handled before the group sees the press: the frame checks sfActive when it runs, so a
      // press reaching it after activation would work the icon.
      focus();
      clearEvent(event);
      return;
    }
  }
  Group::handleEvent(event);
  if (event.what == evCommand) {
    // A command without a window is open to whichever window gets it; one that names a window is
    // for that window alone.
    const bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
    switch (event.message.command) {
      case cmResize:
        if (forMe && (flags & (wfMove | wfGrow))) {
          clearEvent(event);
          Event e;
          // The made-up key event merely leads dragView into its keyboard branch, which then
          // fetches its own events.
          e.what = evKeyDown;
          std::uint8_t mode = 0;
          if (flags & wfMove) mode |= dmDragMove;
          if (flags & wfGrow) mode |= dmDragGrow;
          dragWindow(e, mode);
        }
        break;
      case cmClose:
        if (forMe && (flags & wfClose)) {
          clearEvent(event);
          if (state & sfModal) {
            // A modal window is still running its loop, so it ends that with cmCancel and leaves
            // the closing to whoever started it.
            endModal(cmCancel);
          } else {
            close();
          }
        }
        break;
      case cmZoom:
        if (forMe && (flags & wfZoom)) {
          clearEvent(event);
          zoom();
        }
        break;
      default:
        break;
    }
  } else if (event.what == evKeyDown) {
    switch (event.keyDown.keyCode) {
      case kbTab:
        // Tab gets here just when the group and its subviews have left it, so a view that uses Tab
        // itself keeps it.
        focusNext(true);
        clearEvent(event);
        break;
      case kbShiftTab:
        focusNext(false);
        clearEvent(event);
        break;
      case kbCtrlF5: {
        Event c = CommandEvent(cmResize);
        clearEvent(event);
        // Runs through the cmResize case above, so its flag checks hold for the key as well.
        handleEvent(c);
        break;
      }
      default:
        break;
    }
  } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
    // The sender must pass a pointer to int in infoPtr; the cast cannot check that.
    const auto* n = static_cast<const int*>(event.message.infoPtr);
    if (n != nullptr && *n == number && number != wnNoNumber && (options & ofSelectable) && (state & sfVisible)) {
      focus();
      // clearEvent() puts this window into infoPtr, so a sender using message() gets the window
      // that answered.
      clearEvent(event);
    }
  }
}

void Window::setState(std::uint16_t flag, bool enable) {
  Group::setState(flag, enable);
  // Selection brings activity with it through a second call, which does not carry sfSelected and
  // so goes no deeper.
  if (flag & sfSelected) setState(sfActive, enable);
  if (flag & sfActive) {
    // Loops over a copy, because show() and hide() can change the current view and the order of
    // the subviews.
    const std::vector<View*> views = subviews();
    for (View* v : views) {
      if (!(v->options & ofFrameView)) continue;
      if (enable) {
        v->show();
      } else {
        v->hide();
      }
    }
  }
}

Window* OwnerWindow(View* view) {
  // Starts at the view itself, so a window is its own answer; nullptr when no window is in the
  // chain.
  for (View* v = view; v != nullptr; v = v->owner()) {
    if (auto* w = dynamic_cast<Window*>(v)) return w;
  }
  return nullptr;
}

}  // namespace nokturn::toolkit
