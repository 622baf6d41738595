/*
 * Stands in for a real terminal with two queues, one of events and one of steps, and a copy of the
 * last flushed screen. The push functions build events that readEvent hands out in order; when it
 * finds none and was given time to wait, it runs a step, releases a held button or closes the
 * input, in that order of preference. The text and cell readers look at the flushed copy alone, so
 * drawing shows up there only after flush.
 */
#include "toolkit/terminal/memory_terminal.h"

#include <algorithm>
#include <cstdlib>

#include "text/code_page.h"

namespace nokturn::toolkit {

MemoryTerminal::MemoryTerminal(int width, int height, ColourSupport colours)
    : width_(width), height_(height), colours_(colours), shown_(width, height) {}

void MemoryTerminal::flush(const ScreenBuffer& screen) {
  ++flushes_;
  // After a size change every cell of the new screen counts as written, and the old grid is not
  // read at coordinates it may lack.
  const bool sameSize = screen.width() == shown_.width() && screen.height() == shown_.height();
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      if (!sameSize || !(screen.at(x, y) == shown_.at(x, y))) ++cellsWritten_;
    }
  }
  shown_ = screen;
}

void MemoryTerminal::setCursor(Point where, bool visible) {
  cursor_ = where;
  cursorVisible_ = visible;
}

bool MemoryTerminal::readEvent(Event& event, int timeoutMs) {
  lastTimeoutMs_ = timeoutMs;
  // A read with a timeout of 0 only looks at the queue: it neither runs a step nor closes the
  // input.
  if (queue_.empty() && timeoutMs > 0) {
    // The program would wait now: the next step may act, or the input ends.
    ++emptyReads_;
    if (!steps_.empty()) {
      // Taken off the queue before it runs, because the step may itself call onEmpty or read
      // events and so change steps_.
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    } else if (buttonsHeld_ != 0) {
      // A loop waiting for evMouseUp gets one before the input ends. pushMouse also clears
      // buttonsHeld_, so the next empty read can go on to close the input.
      pushMouse(evMouseUp, lastMouse_, 0);
    } else {
      closed_ = true;
      ranOut_ = true;
    }
  }
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  // The size is taken over here and not in pushResize, so width() and height() change together
  // with the event the program sees.
  if (event.what == evResize) {
    width_ = event.mouse.where.x;
    height_ = event.mouse.where.y;
  }
  return true;
}

void MemoryTerminal::pushEvent(const Event& event) {
  // ranOut_ is left alone: once the input has run out, inputRanOut() stays true.
  closed_ = false;
  queue_.push_back(event);
}

void MemoryTerminal::pushKey(KeyCode key, std::uint16_t controlKeyState) {
  Event e;
  e.what = evKeyDown;
  e.keyDown.keyCode = key;
  e.keyDown.controlKeyState = controlKeyState;
  pushEvent(e);
}

void MemoryTerminal::pushText(std::string_view kamenicky) {
  // The step through uint8_t keeps bytes from 0x80 up from being sign-extended into other key
  // codes.
  for (char c : kamenicky) pushKey(static_cast<KeyCode>(static_cast<std::uint8_t>(c)));
}

void MemoryTerminal::pushMouse(std::uint16_t what, Point where, std::uint8_t buttons, bool doubleClick) {
  Event e;
  e.what = what;
  e.mouse.where = where;
  e.mouse.buttons = what == evMouseUp ? 0 : buttons;
  e.mouse.doubleClick = doubleClick;
  buttonsHeld_ = e.mouse.buttons;
  lastMouse_ = where;
  pushEvent(e);
}

void MemoryTerminal::pushClick(Point where) {
  pushMouse(evMouseDown, where);
  pushMouse(evMouseUp, where);
}

void MemoryTerminal::pushDrag(Point from, Point to) {
  pushMouse(evMouseDown, from);
  // One move per cell of the longer axis: {0,0} to {4,2} takes 4 steps, {1,0}, {2,1}, {3,1},
  // {4,2}. With both ends on one cell steps is 0 and the loop never divides by it.
  const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  for (int i = 1; i <= steps; ++i) {
    pushMouse(evMouseMove, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  }
  pushMouse(evMouseUp, to);
}

void MemoryTerminal::pushResize(int width, int height) {
  Event e;
  e.what = evResize;
  e.mouse.where = {width, height};
  pushEvent(e);
}

void MemoryTerminal::onEmpty(std::function<void()> step) { steps_.push_back(std::move(step)); }

std::string MemoryTerminal::text(int x, int y, int count) const {
  std::string out;
  for (int i = x; i < x + count; ++i) {
    if (!shown_.inside(i, y)) break;
    text::AppendUtf8(out, text::ShownCharacter(shown_.at(i, y).ch));
  }
  return out;
}

std::string MemoryTerminal::row(int y) const { return text(0, y, shown_.width()); }

std::string MemoryTerminal::screenText() const {
  std::string out;
  for (int y = 0; y < shown_.height(); ++y) out += row(y) + '\n';
  return out;
}

std::uint8_t MemoryTerminal::charAt(int x, int y) const { return shown_.inside(x, y) ? shown_.at(x, y).ch : 0; }

std::uint8_t MemoryTerminal::attrAt(int x, int y) const { return shown_.inside(x, y) ? shown_.at(x, y).attr : 0; }

Point MemoryTerminal::find(std::string_view utf8) const {
  for (int y = 0; y < shown_.height(); ++y) {
    const std::string r = row(y);
    const auto at = r.find(utf8);
    if (at == std::string::npos) continue;
    // Count the characters before the match (continuation bytes do not start one).
    int x = 0;
    for (std::size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(r[i]) & 0xC0) != 0x80) ++x;
    }
    // Each cell gives one character, so the count is the column: in a row starting "│ OK", "OK" is
    // at byte 4 but x is 2.
    return {x, y};
  }
  return {-1, -1};
}

}  // namespace nokturn::toolkit
