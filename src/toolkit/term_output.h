// How a cell of the screen buffer goes out to a terminal: its attribute as a colour pair and
// video attributes, and, on a terminal that is not UTF-8, which of the terminal's own line
// characters shows a byte. Pure functions; the ncurses driver applies them.
#pragma once

#include <cstdint>

namespace nokturn::toolkit {

// What the terminal can show: 16 colours (bright foregrounds as colours 8-15), 8 colours (bright
// foregrounds as bold), or none.
enum class ColourDepth { Mono, Eight, Sixteen };

struct CellStyle {
  short pair = 0;  // the colour pair; 0 is light grey on black, the terminal's default pair
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The number of colour pairs a depth uses (pair 0 included).
int PairCount(ColourDepth depth);

// The style of a PC text attribute (bits 0-3 foreground, 4-6 background; the blink bit 7 is not
// shown). Without colours: a background that is not black is reverse video, a bright foreground
// bold, blue on black (the monochrome adapter's underline attribute) underlined.
CellStyle StyleForAttribute(std::uint8_t attr, ColourDepth depth);

// The PC colours (0-15 foreground, 0-7 background) of a colour pair of StyleForAttribute.
void PairColours(short pair, ColourDepth depth, int& foreground, int& background);

// The terminal colour number of a PC colour 0-15 (the PC counts blue, green, red; terminals
// red, green, blue).
short TerminalColour(int pcColour);

// The VT100 line-drawing letter (as in the terminfo acsc string: 'q' horizontal line, 'l' upper
// left corner, ...) that shows byte `b` of the code page, or 0 when none does. Double lines are
// shown as single ones.
char AcsLetterForByte(std::uint8_t b);

}  // namespace nokturn::toolkit
