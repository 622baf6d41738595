/*
 * Packs a PC text attribute into a colour pair and video attributes, and maps code page bytes to
 * line-drawing letters. StyleForAttribute builds the pair number, PairColours splits it again, and
 * TerminalColour renumbers a PC colour for the terminal. Both pair functions need the same depth,
 * because it sets the base of the number. No state is kept.
 */
#include "toolkit/term_output.h"

namespace nokturn::toolkit {

int PairCount(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Sixteen: return 128;
    case ColourDepth::Eight: return 64;
    case ColourDepth::Mono: return 1;
  }
  // Reached only by a value outside the enumerators.
  return 1;
}

// Pairs are numbered background * colours + (foreground ^ 7), so that light grey on black, the
// most common attribute, is pair 0, which a terminal shows without colour commands.
CellStyle StyleForAttribute(std::uint8_t attr, ColourDepth depth) {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  CellStyle style;
  switch (depth) {
    case ColourDepth::Sixteen:
      // Attribute 0x1E, foreground 14 on background 1, gives 16 + (14 ^ 7) = 25. The largest
      // result is 7 * 16 + 15 = 127, within PairCount.
      style.pair = static_cast<short>(background * 16 + (foreground ^ 7));
      break;
    case ColourDepth::Eight:
      // Only three foreground bits fit, so 0x1E gives 8 + (6 ^ 7) = 9 and its bright bit becomes
      // bold.
      style.pair = static_cast<short>(background * 8 + ((foreground & 7) ^ 7));
      style.bold = (foreground & 8) != 0;
      break;
    case ColourDepth::Mono:
      style.reverse = background != 0;
      style.bold = (foreground & 8) != 0;
      // 0x01 and 0x09 are underlined; 0x11 is only reversed.
      style.underline = background == 0 && (foreground & 7) == 1;
      break;
  }
  return style;
}

void PairColours(short pair, ColourDepth depth, int& foreground, int& background) {
  const int colours = depth == ColourDepth::Sixteen ? 16 : 8;
  background = pair / colours;
  // XOR with 7 undoes itself: pair 25 of sixteen colours gives 9 ^ 7 = 14. With eight, brightness
  // is not in the pair.
  foreground = (pair % colours) ^ 7;
}

short TerminalColour(int pcColour) {
  // Swaps bits 0 and 2 and keeps bit 3: 1 becomes 4, 9 becomes 12.
  static constexpr short kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return static_cast<short>(kBase[pcColour & 7] + (pcColour & 8));
}

char AcsLetterForByte(std::uint8_t b) {
  switch (b) {
    case 0xB3: case 0xBA: return 'x';                        // │ ║
    case 0xC4: case 0xCD: return 'q';                        // ─ ═
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return 'l';  // ┌ ╔ ╒ ╓
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return 'k';  // ┐ ╗ ╕ ╖
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return 'm';  // └ ╚ ╘ ╙
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return 'j';  // ┘ ╝ ╛ ╜
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return 't';  // ├ ╠ ╞ ╟
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return 'u';  // ┤ ╣ ╡ ╢
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return 'w';  // ┬ ╦ ╤ ╥
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return 'v';  // ┴ ╩ ╧ ╨
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return 'n';  // ┼ ╬ ╫ ╪
    case 0xB0: case 0xB1: case 0xB2: return 'a';             // ░ ▒ ▓
    case 0xDB: return '0';                                   // █
    case 0xF8: return 'f';                                   // °
    case 0xF1: return 'g';                                   // ±
    case 0xF3: return 'y';                                   // ≤
    case 0xF2: return 'z';                                   // ≥
    case 0xE3: return '{';                                   // π
    case 0xF9: case 0xFA: case 0x07: return '~';             // ∙ · •
    case 0x04: return '`';                                   // ♦
    case 0x18: case 0x1E: return '-';                        // ↑ ▲
    case 0x19: case 0x1F: return '.';                        // ↓ ▼
    case 0x1A: case 0x10: return '+';                        // → ►
    case 0x1B: case 0x11: return ',';                        // ← ◄
    default: return 0;
  }
}

}  // namespace nokturn::toolkit
