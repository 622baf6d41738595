// MemoryTerminal: a Terminal for tests. It keeps the flushed screen as a cell grid to read
// (row(y) as UTF-8 text, attrAt, cursor) and a queue of input that tests push: keys, typed text,
// mouse events and resizes. It never waits. When the queue is empty, the next of the steps given
// to onEmpty() runs (it may push more input or look at the screen); when no step is left, the
// input counts as closed: the application then ends its modal loops one after another and
// returns from run(), and inputRanOut() tells the test that this happened. Pushing input opens it
// again.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/terminal/terminal.h"

namespace nokturn::toolkit {

class MemoryTerminal : public Terminal {
 public:
  MemoryTerminal(int width = 80, int height = 25, ColourSupport colours = ColourSupport::Colour);

  // Terminal.
  int width() const override { return width_; }
  int height() const override { return height_; }
  ColourSupport colourSupport() const override { return colours_; }
  void flush(const ScreenBuffer& screen) override;
  void setCursor(Point where, bool visible) override;
  bool readEvent(Event& event, int timeoutMs) override;
  bool inputClosed() const override { return closed_; }

  // Input.
  void pushKey(KeyCode key, std::uint16_t controlKeyState = 0);
  void pushText(std::string_view kamenicky);  // one key event per byte
  void pushMouse(std::uint16_t what, Point where, std::uint8_t buttons = mbLeftButton, bool doubleClick = false);
  void pushClick(Point where);             // down and up
  void pushDrag(Point from, Point to);     // down, moves along the way, up
  void pushResize(int width, int height);  // changes the size when read
  void pushEvent(const Event& event);
  void onEmpty(std::function<void()> step);  // runs when the queue is empty next
  std::size_t pending() const { return queue_.size(); }
  bool inputRanOut() const { return ranOut_; }

  // The screen as last flushed.
  std::string row(int y) const;                     // UTF-8, the whole row
  std::string text(int x, int y, int count) const;  // UTF-8, count cells
  std::string screenText() const;                   // all rows, each followed by '\n'
  std::uint8_t charAt(int x, int y) const;
  std::uint8_t attrAt(int x, int y) const;
  // Finds `utf8` on the screen; {-1, -1} when it is not there.
  Point find(std::string_view utf8) const;
  Point cursor() const { return cursor_; }
  bool cursorVisible() const { return cursorVisible_; }

  // Counters.
  int flushes() const { return flushes_; }
  long cellsWritten() const { return cellsWritten_; }  // cells that differed from the last flush
  int lastTimeoutMs() const { return lastTimeoutMs_; }
  int emptyReads() const { return emptyReads_; }

 private:
  int width_;
  int height_;
  ColourSupport colours_;
  ScreenBuffer shown_;
  std::deque<Event> queue_;
  std::deque<std::function<void()>> steps_;
  Point cursor_;
  bool cursorVisible_ = false;
  bool closed_ = false;
  bool ranOut_ = false;
  std::uint8_t buttonsHeld_ = 0;
  Point lastMouse_;
  int flushes_ = 0;
  long cellsWritten_ = 0;
  int lastTimeoutMs_ = -1;
  int emptyReads_ = 0;
};

}  // namespace nokturn::toolkit
