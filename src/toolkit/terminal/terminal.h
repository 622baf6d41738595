// The screen and the keyboard as the toolkit sees them. Views draw into a ScreenBuffer of cells
// (a Kamenický byte and a PC text attribute); a Terminal shows the buffer and delivers input.
// NcursesTerminal is the real one; MemoryTerminal serves the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/base/event.h"
#include "toolkit/base/geometry.h"

namespace nokturn::toolkit {

// One character cell: a byte of the code page and an attribute as on a PC text screen
// (bits 0-3 foreground colour, bits 4-6 background colour, bit 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ScreenBuffer(int width, int height) { resize(width, height); }
  void resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{});
  }
  int width() const { return width_; }
  int height() const { return height_; }
  Cell& at(int x, int y) { return cells_[index(x, y)]; }
  const Cell& at(int x, int y) const { return cells_[index(x, y)]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

// Whether the terminal can show colours (decided once by the driver; NO_COLOR counts as no).
enum class ColourSupport { Colour, Monochrome };

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual ColourSupport colourSupport() const = 0;

  // Shows the buffer; only the cells that changed since the last flush need to go out.
  virtual void flush(const ScreenBuffer& screen) = 0;
  // Places the hardware cursor; a hidden cursor is not shown.
  virtual void setCursor(Point where, bool visible) = 0;

  // Waits at most timeoutMs milliseconds (0: do not wait) for one input event: evKeyDown,
  // evMouse*, or evResize after a change of the terminal's size. False when nothing came.
  virtual bool readEvent(Event& event, int timeoutMs) = 0;

  // True once no input can ever come again (the terminal hung up, or a test's input ran out):
  // the application then ends its modal loops instead of waiting.
  virtual bool inputClosed() const { return false; }
};

}  // namespace nokturn::toolkit
