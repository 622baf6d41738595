/*
 * Encodes characters as UTF-8 in one to four bytes by their size, and turns Kamenický text into
 * UTF-8 a byte at a time.
 */
#include "font/code_page.h"

namespace nokturn::font {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+010D: 0x10D >> 6 is 4, giving C4, and its low six bits, 0D, give 8D.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf8FromKamenicky(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char ch : text) {
    const auto b = static_cast<std::uint8_t>(ch);
    // Control bytes bypass the code page, so a line feed stays a line feed.
    if (b < 0x20 || b == 0x7F) {
      out += ch;
    } else {
      AppendUtf8(out, UnicodeFromByte(b));
    }
  }
  return out;
}

}  // namespace nokturn::font
