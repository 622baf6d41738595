/*
 * Draws the bar and turns clicks, drags, wheel notches and cursor keys into a new value. Each of
 * these computes a wished-for value without checking it against the limits and hands it to
 * setValue(), which ends in setParams(), the one place that clamps and stores. When the stored
 * value differs from the old one, scrollDraw() tells the owner by broadcast. Drawing and mouse
 * handling share thumbPos(), so a click is judged against the thumb cell that draw() shows.
 */
#include "toolkit/controls/scroll_bar.h"

#include <algorithm>

#include "toolkit/views/window.h"

namespace nokturn::toolkit {

namespace {

constexpr std::uint8_t kUp = 0x1E, kDown = 0x1F, kLeft = 0x11, kRight = 0x10;  // ▲ ▼ ◄ ►
constexpr std::uint8_t kPage = 0xB1;                                           // ▒
constexpr std::uint8_t kThumb = 0xFE;                                          // ■

}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  // A vertical bar keeps to its owner's right edge and stretches with the height; a horizontal one
  // keeps to the bottom edge and stretches with the width.
  growMode = vertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                        : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiY | gfGrowHiX);
}

int ScrollBar::barLength() const { return vertical() ? size.y : size.x; }

// Scales the value onto the cells between the arrows. With length 9 there are 6 steps of room, so
// value 5 in 0..10 gives 1 + 5 * 6 / 10 = 4. The early return also keeps an empty range from
// dividing by zero, and the product is taken in long long because it may not fit an int.
int ScrollBar::thumbPos() const {
  const int room = barLength() - 3;
  if (room <= 0 || maxValue <= minValue) return 1;
  return 1 + static_cast<int>(static_cast<long long>(value - minValue) * room / (maxValue - minValue));
}

void ScrollBar::draw() {
  PaletteRole page = PaletteRole::ScrollBarPage;
  PaletteRole controls = PaletteRole::ScrollBarControls;
  if (const Window* w = OwnerWindow(this)) {
    if (w->flavour() == WindowFlavour::Blue) {
      page = PaletteRole::BlueScrollBarPage;
      controls = PaletteRole::BlueScrollBarControls;
    } else if (w->flavour() == WindowFlavour::Cyan) {
      page = PaletteRole::CyanScrollBarPage;
      controls = PaletteRole::CyanScrollBarControls;
    }
  }
  const std::uint8_t pageAttr = getColor(page);
  const std::uint8_t ctrlAttr = getColor(controls);
  const int len = barLength();
  const int thumb = thumbPos();
  for (int i = 0; i < len; ++i) {
    std::uint8_t ch = kPage;
    std::uint8_t attr = pageAttr;
    // The end cells are tested before the thumb: in a bar of two cells thumbPos() still gives 1,
    // and the arrow wins there.
    if (i == 0) {
      ch = vertical() ? kUp : kLeft;
      attr = ctrlAttr;
    } else if (i == len - 1) {
      ch = vertical() ? kDown : kRight;
      attr = ctrlAttr;
    } else if (i == thumb) {
      ch = kThumb;
      attr = ctrlAttr;
    }
    if (vertical()) {
      writeChar(0, i, ch, attr);
    } else {
      writeChar(i, 0, ch, attr);
    }
  }
}

void ScrollBar::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    // Sent before the value moves, so the owner hears of the click ahead of any cmScrollBarChanged
    // it causes.
    message(owner(), evBroadcast, cmScrollBarClicked, this);
    const Point p = makeLocal(event.mouse.where);
    const int at = vertical() ? p.y : p.x;
    const int len = barLength();
    const int thumb = thumbPos();
    if (at == 0) {
      setValue(value - arStep);
    } else if (at == len - 1) {
      setValue(value + arStep);
    } else if (at < thumb) {
      setValue(value - pgStep);
    } else if (at > thumb) {
      setValue(value + pgStep);
    } else {
      // Dragging the thumb.
      Event e = event;
      while (mouseEvent(e, evMouseMove)) {
        const Point q = makeLocal(e.mouse.where);
        const int room = len - 3;
        // Without room the thumb cannot move; skipping the step also avoids dividing by zero
        // below, while the loop still runs to the release.
        if (room <= 0) continue;
        const int pos = std::clamp(vertical() ? q.y : q.x, 1, len - 2);
        // The reverse of thumbPos(): cell 1 gives minValue and cell len - 2 gives maxValue.
        setValue(minValue + static_cast<int>(static_cast<long long>(pos - 1) * (maxValue - minValue) / room));
      }
      clearEvent(event);
      return;
    }
    // The rest of the click, up to the release.
    Event e = event;
    while (mouseEvent(e, evMouseMove)) {
    }
    clearEvent(event);
  } else if (event.what == evMouseWheel) {
    setValue(value + event.mouse.wheel * 3 * arStep);
    clearEvent(event);
  } else if (event.what == evKeyDown && (state & sfVisible)) {
    int v = value;
    const KeyCode k = event.keyDown.keyCode;
    if (vertical()) {
      switch (k) {
        case kbUp:
          v -= arStep;
          break;
        case kbDown:
          v += arStep;
          break;
        case kbPgUp:
          v -= pgStep;
          break;
        case kbPgDn:
          v += pgStep;
          break;
        case kbCtrlPgUp:
          v = minValue;
          break;
        case kbCtrlPgDn:
          v = maxValue;
          break;
        default:
          // Leaves the event uncleared, so a key this bar does not use stays available to other
          // views.
          return;
      }
    } else {
      switch (k) {
        case kbLeft:
          v -= arStep;
          break;
        case kbRight:
          v += arStep;
          break;
        case kbCtrlLeft:
          v -= pgStep;
          break;
        case kbCtrlRight:
          v += pgStep;
          break;
        case kbHome:
          v = minValue;
          break;
        case kbEnd:
          v = maxValue;
          break;
        default:
          return;
      }
    }
    setValue(v);
    clearEvent(event);
  }
}

void ScrollBar::setParams(int aValue, int aMin, int aMax, int pageStep, int arrowStep) {
  // An upper limit below the lower one is raised to it, which std::clamp needs: limits 0 and -1
  // become 0 and 0, and the value becomes 0.
  aMax = std::max(aMax, aMin);
  aValue = std::clamp(aValue, aMin, aMax);
  const int old = value;
  minValue = aMin;
  maxValue = aMax;
  value = aValue;
  pgStep = pageStep;
  arStep = arrowStep;
  // Runs after all fields are stored, so a receiver reads the new state. A change of limits or
  // steps alone sends nothing, and an owner that answers by setting the same value again starts no
  // loop.
  if (value != old) scrollDraw();
}

void ScrollBar::setValue(int aValue) { setParams(aValue, minValue, maxValue, pgStep, arStep); }

// Narrowing the limits can move the value, and then this broadcasts too.
void ScrollBar::setRange(int aMin, int aMax) { setParams(value, aMin, aMax, pgStep, arStep); }

void ScrollBar::setStep(int pageStep, int arrowStep) { setParams(value, minValue, maxValue, pageStep, arrowStep); }

void ScrollBar::scrollDraw() { message(owner(), evBroadcast, cmScrollBarChanged, this); }

}  // namespace nokturn::toolkit
