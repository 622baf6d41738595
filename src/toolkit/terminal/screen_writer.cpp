/*
 * Turns cells of code page bytes and PC attributes into the bytes a terminal needs, appending them
 * to a string that the caller sends. The glyph table is worked out once, so drawing a cell is a
 * lookup by its byte. ScreenWriter compares each buffer with its copy of the last one and keeps a
 * model of the terminal: cursor position, attribute in force, character set. That model holds only
 * if the appended bytes reach the terminal complete and in order; otherwise invalidate() must come
 * before the next render.
 */
#include "toolkit/terminal/screen_writer.h"

#include <utility>

#include "text/code_page.h"

namespace nokturn::toolkit {

// For example, 0x1F (foreground 15, background 1) gives colours 15 on 4 with sixteen colours, bold
// 7 on 4 with eight, and bold reverse in Mono, where both colours stay -1.
CellStyle StyleForAttribute(std::uint8_t attr, ColourDepth depth) {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  CellStyle style;
  switch (depth) {
    case ColourDepth::Sixteen:
      style.foreground = TerminalColour(foreground);
      style.background = TerminalColour(background);
      break;
    case ColourDepth::Eight:
      style.foreground = TerminalColour(foreground & 7);
      style.background = TerminalColour(background);
      style.bold = (foreground & 8) != 0;
      break;
    case ColourDepth::Mono:
      style.reverse = background != 0;
      style.bold = (foreground & 8) != 0;
      // Reverse wins over underline: 0x01 is underlined, 0x09 underlined and bold, 0x71 only
      // reversed.
      style.underline = background == 0 && (foreground & 7) == 1;
      break;
  }
  return style;
}

short TerminalColour(int pcColour) {
  // The table swaps bits 0 and 2 and the brightness bit is carried over, so 1 becomes 4 and 9
  // becomes 12.
  static constexpr short kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return static_cast<short>(kBase[pcColour & 7] + (pcColour & 8));
}

char AcsLetterForByte(std::uint8_t b) {
  switch (b) {
    case 0xB3:
    case 0xBA:
      return 'x';  // │ ║
    case 0xC4:
    case 0xCD:
      return 'q';  // ─ ═
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6:
      return 'l';  // ┌ ╔ ╒ ╓
    case 0xBF:
    case 0xBB:
    case 0xB8:
    case 0xB7:
      return 'k';  // ┐ ╗ ╕ ╖
    case 0xC0:
    case 0xC8:
    case 0xD4:
    case 0xD3:
      return 'm';  // └ ╚ ╘ ╙
    case 0xD9:
    case 0xBC:
    case 0xBE:
    case 0xBD:
      return 'j';  // ┘ ╝ ╛ ╜
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7:
      return 't';  // ├ ╠ ╞ ╟
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6:
      return 'u';  // ┤ ╣ ╡ ╢
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2:
      return 'w';  // ┬ ╦ ╤ ╥
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0:
      return 'v';  // ┴ ╩ ╧ ╨
    case 0xC5:
    case 0xCE:
    case 0xD7:
    case 0xD8:
      return 'n';  // ┼ ╬ ╫ ╪
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return 'a';  // ░ ▒ ▓
    case 0xDB:
      return '0';  // █
    case 0xF8:
      return 'f';  // °
    case 0xF1:
      return 'g';  // ±
    case 0xF3:
      return 'y';  // ≤
    case 0xF2:
      return 'z';  // ≥
    case 0xE3:
      return '{';  // π
    case 0xF9:
    case 0xFA:
    case 0x07:
      return '~';  // ∙ · •
    case 0x04:
      return '`';  // ♦
    case 0x18:
    case 0x1E:
      return '-';  // ↑ ▲
    case 0x19:
    case 0x1F:
      return '.';  // ↓ ▼
    case 0x1A:
    case 0x10:
      return '+';  // → ►
    case 0x1B:
    case 0x11:
      return ',';  // ← ◄
    default:
      return 0;
  }
}

GlyphTable BuildGlyphTable(bool utf8, const std::function<std::string(char32_t)>& encode, const std::string& acsc) {
  GlyphTable table;
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    std::string& shown = table.bytes[b];
    const char32_t c = text::ShownCharacter(b);
    if (utf8) {
      text::AppendUtf8(shown, c);
      continue;
    }
    shown = encode(c);
    if (!shown.empty()) continue;
    if (const char letter = AcsLetterForByte(b); letter != 0) {
      // The bound leaves out an unpaired last byte, so acsc[k + 1] stays inside the string.
      for (std::size_t k = 0; k + 1 < acsc.size(); k += 2) {
        if (acsc[k] == letter) {
          shown = acsc[k + 1];
          table.lineDrawing[b] = true;
          break;
        }
      }
    }
    if (shown.empty()) shown = text::AsciiFallback(b);
  }
  return table;
}

ScreenWriter::ScreenWriter(OutputCaps caps) : caps_(std::move(caps)) {}

void ScreenWriter::invalidate() {
  // The next render takes the full path, which also resets the position, attribute and character
  // set.
  valid_ = false;
  cursorShown_ = -1;
}

void ScreenWriter::moveTo(int x, int y, std::string& out) {
  if (at_.x == x && at_.y == y) return;
  out += caps_.moveTo(y, x);
  at_ = {x, y};
}

void ScreenWriter::render(const ScreenBuffer& screen, std::string& out) {
  // Equal sizes are also what makes last_.at(x, y) valid in the loop below.
  const bool full = !valid_ || last_.width() != screen.width() || last_.height() != screen.height();
  if (full) {
    // Attributes go off before the clear, since many terminals fill cleared cells with the current
    // background colour.
    out += caps_.attributesOff;
    out += caps_.clear;
    // No cell's attribute equals -1, so the first cell written sends its own.
    attr_ = -1;
    lineDrawing_ = false;
    at_ = {-1, -1};
  }
  const int w = screen.width();
  const int h = screen.height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Cell& cell = screen.at(x, y);
      if (!full && cell == last_.at(x, y)) continue;
      if (caps_.lastCellScrolls && x == w - 1 && y == h - 1) continue;
      moveTo(x, y, out);
      if (cell.attr != attr_) {
        // Every change starts from no attributes: the terminals differ in what turns one off.
        const CellStyle style = StyleForAttribute(cell.attr, caps_.depth);
        // The reset may or may not leave the line-drawing set, so it is left explicitly first; the
        // check below enters it again if this cell needs it.
        if (lineDrawing_) out += caps_.lineDrawingOff;
        out += caps_.attributesOff;
        lineDrawing_ = false;
        if (style.bold) out += caps_.bold;
        if (style.reverse) out += caps_.reverse;
        if (style.underline) out += caps_.underline;
        if (style.foreground >= 0) out += caps_.foreground[static_cast<std::size_t>(style.foreground)];
        if (style.background >= 0) out += caps_.background[static_cast<std::size_t>(style.background)];
        attr_ = cell.attr;
      }
      const bool lineDrawing = caps_.glyphs.lineDrawing[cell.ch];
      if (lineDrawing != lineDrawing_) {
        out += lineDrawing ? caps_.lineDrawingOn : caps_.lineDrawingOff;
        lineDrawing_ = lineDrawing;
      }
      out += caps_.glyphs.bytes[cell.ch];
      // After the last column the terminal's cursor position is its own business.
      at_ = x + 1 < w ? Point{x + 1, y} : Point{-1, -1};
    }
  }
  // Output ends in the normal character set, while attr_ stays in force for the next call.
  if (lineDrawing_) {
    out += caps_.lineDrawingOff;
    lineDrawing_ = false;
  }
  last_ = screen;
  valid_ = true;
}

// Hiding sends no move, so at_ stays true. An unknown state of -1 matches neither 0 nor 1, so the
// first call always writes the cursor's visibility.
void ScreenWriter::placeCursor(Point where, bool visible, std::string& out) {
  if (visible) moveTo(where.x, where.y, out);
  if (cursorShown_ != static_cast<int>(visible)) {
    out += visible ? caps_.cursorShown : caps_.cursorHidden;
    cursorShown_ = visible ? 1 : 0;
  }
}

}  // namespace nokturn::toolkit
