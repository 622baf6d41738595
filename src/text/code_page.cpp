#include "text/code_page.h"

namespace nokturn::text {

std::string Utf8FromKamenicky(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char ch : text) {
    const auto b = static_cast<std::uint8_t>(ch);
    // Byte 0x15 stays a control byte although the table shows § for it; 0xAD becomes § and is read
    // back as 0xAD.
    if (b < 0x20 || b == 0x7F) {
      out += ch;
    } else {
      AppendUtf8(out, UnicodeFromByte(b));
    }
  }
  return out;
}

bool KamenickyFromUtf8(std::string_view text, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    // A character cut off at the end of the text fails too; `bytes` then keeps what was converted
    // before it.
    if (c.status != Utf8Status::Ok) return false;
    const int b = KamenickyByteFromUnicode(c.c);
    if (b == kNoByte) return false;
    bytes += static_cast<char>(b);
    i += c.length;
  }
  return true;
}

namespace {

// 0x80-0xAF, the Czech, Slovak and German letters and § « ».
constexpr std::string_view kLettersWithoutAccents =
    "CuedaDTceELIllAA"
    "EzZooOuUyOUSLYRt"
    "aiounNUOsrrRsS<>";
// 0xE0-0xFF, Greek letters and mathematical signs.
constexpr std::string_view kSigns =
    "aB????u???????e?"
    "=+><?"
    "?/~o..?n2# ";
// The lookups in AsciiFallback have no bounds check and rely on these sizes: 0xAF reads index
// 0x2F, 0xFF index 0x1F.
static_assert(kLettersWithoutAccents.size() == 0x30 && kSigns.size() == 0x20);

}  // namespace

char AsciiFallback(std::uint8_t b) {
  if (b == 0) return ' ';
  if (b >= 0x20 && b < 0x7F) return static_cast<char>(b);
  if (b >= 0x80 && b <= 0xAF) return kLettersWithoutAccents[b - 0x80];
  if (b >= 0xE0) return kSigns[b - 0xE0];
  // Only 0x01-0x1F, 0x7F and 0xB0-0xDF get this far.
  const char32_t c = UnicodeFromByte(b);
  if (c >= 0x2591 && c <= 0x2593) return '#';  // shades
  if (c >= 0x2580 && c <= 0x2590) return '#';  // blocks
  if (c >= 0x2500 && c <= 0x257F) {
    switch (c) {
      case 0x2500:
        return '-';
      case 0x2550:
        return '=';
      case 0x2502:
      case 0x2551:
        return '|';
      default:
        // Corners and junctions: 0xC9 shows U+2554 and gives '+'.
        return '+';
    }
  }
  switch (c) {
    case 0x2022:
    case 0x263C:
      return '*';  // • ☼
    case 0x25CB:
      return 'o';  // ○
    case 0x25BA:
    case 0x2192:
      return '>';  // ► →
    case 0x25C4:
    case 0x2190:
      return '<';  // ◄ ←
    case 0x2191:
    case 0x25B2:
      return '^';  // ↑ ▲
    case 0x2193:
    case 0x25BC:
      return 'v';  // ↓ ▼
    case 0x2195:
      return '|';  // ↕
    case 0x2194:
    case 0x25AC:
      return '-';  // ↔ ▬
    case 0x203C:
      return '!';  // ‼
    default:
      return '?';
  }
}

}  // namespace nokturn::text
