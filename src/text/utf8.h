// UTF-8 both ways. Decoding takes a character only in its shortest form, up to U+10FFFF and no
// surrogate; any other sequence of bytes is invalid, so that no text can pass for another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nokturn::text {

enum class Utf8Status : std::uint8_t {
  Ok,          // `c` is the character, `length` its bytes
  Invalid,     // the byte at `at` begins no character; `length` is 1
  Incomplete,  // the text ends inside a character whose bytes so far are right
};

struct Utf8Char {
  Utf8Status status = Utf8Status::Invalid;
  char32_t c = 0;
  std::size_t length = 1;
};

// The character whose bytes begin at `at` (< s.size()).
constexpr Utf8Char DecodeUtf8(std::string_view s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  if (b < 0x80) return {Utf8Status::Ok, b, 1};
  // The lead byte tells the length and the range of the first continuation byte, which rules
  // out the overlong forms, the surrogates and what lies past U+10FFFF.
  std::size_t length = 0;
  char32_t c = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    c = b & 0x0F;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    c = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= s.size()) return {Utf8Status::Incomplete, 0, s.size() - at};
    const auto next = static_cast<unsigned char>(s[at + k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return {};
    c = (c << 6) | (next & 0x3F);
  }
  return {Utf8Status::Ok, c, length};
}

// Appends the UTF-8 form of `c`.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace nokturn::text
