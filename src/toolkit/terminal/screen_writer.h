// How the screen buffer goes out to a terminal. ScreenWriter turns a buffer into the bytes that
// change the terminal's screen from the last buffer written to this one: only changed cells,
// the cursor moved only where the next cell is not the one after the last, an attribute written
// only where it changes. It works on strings the driver takes from terminfo (OutputCaps), so it
// runs in tests without a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/base/geometry.h"
#include "toolkit/terminal/terminal.h"

namespace nokturn::toolkit {

// What the terminal can show: 16 colours (bright foregrounds as colours 8-15), 8 colours (bright
// foregrounds as bold), or none.
enum class ColourDepth { Mono, Eight, Sixteen };

struct CellStyle {
  short foreground = -1;  // terminal colour number; -1: the terminal's own
  short background = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The style of a PC text attribute (bits 0-3 foreground, 4-6 background; the blink bit 7 is not
// shown). Without colours: a background that is not black is reverse video, a bright foreground
// bold, blue on black (the monochrome adapter's underline attribute) underlined.
CellStyle StyleForAttribute(std::uint8_t attr, ColourDepth depth);

// The terminal colour number of a PC colour 0-15 (the PC counts blue, green, red; terminals
// red, green, blue).
short TerminalColour(int pcColour);

// The VT100 line-drawing letter (as in the terminfo acsc string: 'q' horizontal line, 'l' upper
// left corner, ...) that shows byte `b` of the code page, or 0 when none does. Double lines are
// shown as single ones.
char AcsLetterForByte(std::uint8_t b);

// What the terminal shows for each byte of the code page.
struct GlyphTable {
  std::array<std::string, 256> bytes;   // what to write
  std::array<bool, 256> lineDrawing{};  // written in the terminal's line-drawing set
};

// UTF-8 terminals get each byte's character (byte 0 as a blank). Other terminals get the
// character in their own charset where `encode` can give it (an empty string when it cannot),
// else the terminal's line character (acsc: pairs of a VT100 letter and the byte the terminal
// shows it with), else AsciiFallback.
GlyphTable BuildGlyphTable(bool utf8, const std::function<std::string(char32_t)>& encode, const std::string& acsc);

struct OutputCaps {
  ColourDepth depth = ColourDepth::Mono;
  std::string attributesOff, bold, reverse, underline;
  std::array<std::string, 16> foreground;  // by terminal colour number
  std::array<std::string, 8> background;
  std::string lineDrawingOn, lineDrawingOff;
  std::string clear, cursorHidden, cursorShown;
  std::function<std::string(int row, int column)> moveTo;
  // Writing the bottom-right cell would scroll the screen (automatic margins that cannot be
  // switched off, without the xterm delay): that cell is never written.
  bool lastCellScrolls = false;
  GlyphTable glyphs;
};

class ScreenWriter {
 public:
  explicit ScreenWriter(OutputCaps caps);

  // Appends the bytes that show `screen`; the first time, and after invalidate() or a change of
  // size, the whole screen is cleared and written.
  void render(const ScreenBuffer& screen, std::string& out);
  // Appends the bytes that place the cursor (after render, which moves it) and show or hide it.
  void placeCursor(Point where, bool visible, std::string& out);
  // The terminal's screen is no longer what was written (resumed after a stop, resized).
  void invalidate();

 private:
  void moveTo(int x, int y, std::string& out);

  OutputCaps caps_;
  ScreenBuffer last_;
  bool valid_ = false;
  Point at_{-1, -1};  // where the terminal's cursor is; x -1: not known
  int attr_ = -1;     // the attribute in force; -1: not known
  bool lineDrawing_ = false;
  int cursorShown_ = -1;  // 0 hidden, 1 shown, -1 not known
};

}  // namespace nokturn::toolkit
