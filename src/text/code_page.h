// The Kamenický code page: every text of nokturn is a byte string in it. This header gives the
// character each byte shows on screen, the way back from a character to its byte, UTF-8 output
// and input, and the `_k` literal that turns readable UTF-8 source text into the exact Kamenický
// bytes at compile time (a character outside the code page, or bytes that are not UTF-8, are a
// compile error).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace nokturn::text {

// The character shown for each byte. 0x01-0x1F and 0x7F show the pictures of the PC screen;
// 0xAC shows s with a cedilla.
inline constexpr std::array<char32_t, 256> kCodePage = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 0x08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 0x18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 0x48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 0x58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 0x68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 0x78
    0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D,  // 0x80
    0x011B, 0x011A, 0x0139, 0x00CD, 0x013E, 0x013A, 0x00C4, 0x00C1,  // 0x88
    0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA,  // 0x90
    0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0148, 0x0147, 0x016E, 0x00D4,  // 0xA0
    0x0161, 0x0159, 0x0155, 0x0154, 0x015F, 0x00A7, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

inline constexpr int kNoByte = -1;

// The Unicode character that byte `b` shows.
constexpr char32_t UnicodeFromByte(std::uint8_t b) { return kCodePage[b]; }

// The character a screen cell of byte `b` shows: byte 0 is a blank.
constexpr char32_t ShownCharacter(std::uint8_t b) { return b == 0 ? U' ' : UnicodeFromByte(b); }

// The byte that shows character `c`, or kNoByte. Where the table shows a character twice
// (§ at 0x15 and 0xAD) the byte of 0x20 or above is given.
constexpr int ByteFromUnicode(char32_t c) {
  int found = kNoByte;
  for (int b = 0; b < 256; ++b) {
    if (kCodePage[static_cast<std::size_t>(b)] == c) {
      found = b;
      if (b >= 0x20) break;
    }
  }
  return found;
}

// The byte that typing character `c` enters, or kNoByte: like ByteFromUnicode, but the screen
// pictures of the control bytes (0x01-0x1F, 0x7F) and byte 0 are never typed.
constexpr int TypedByteFromUnicode(char32_t c) {
  const int b = ByteFromUnicode(c);
  return (b < 0x20 || b == 0x7F) ? kNoByte : b;
}

// The byte of character `c` in a Kamenický text written as UTF-8: an ASCII character, a control
// character too, is its own byte; any other is the byte that shows it (ByteFromUnicode).
constexpr int KamenickyByteFromUnicode(char32_t c) { return c < 0x80 ? static_cast<int>(c) : ByteFromUnicode(c); }

// A plain ASCII character that stands for byte `b` on a terminal that cannot show the byte's
// own character: the Czech and German letters without their accents (č is c, Ř is R), « and »
// as < and >, the lines of frames as - = | and +, blocks and shades as #, ° as o, ■ as #; a
// character without an obvious stand-in is '?'. Printable ASCII stays itself; byte 0 is a blank.
char AsciiFallback(std::uint8_t b);

// The UTF-8 form of a Kamenický text as a text file holds it: the control bytes 0x00-0x1F and
// 0x7F stay themselves (tab, CR, LF), every other byte becomes the character it shows.
std::string Utf8FromKamenicky(std::string_view text);

// The Kamenický bytes of a UTF-8 text (KamenickyByteFromUnicode); false when the text is not
// UTF-8 or holds a character outside the code page.
bool KamenickyFromUtf8(std::string_view text, std::string& bytes);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// Never defined: reaching either in a constant expression fails the compilation.
void CharacterOutsideCodePage();
void InvalidUtf8InLiteral();

// The character at `i` of the literal; advances `i`.
constexpr char32_t LiteralCharacter(std::string_view s, std::size_t& i) {
  const Utf8Char c = DecodeUtf8(s, i);
  if (c.status != Utf8Status::Ok) InvalidUtf8InLiteral();
  i += c.length;
  return c.c;
}

template <Utf8Literal L>
consteval std::size_t KamenickyLength() {
  std::size_t count = 0;
  constexpr std::string_view s(L.bytes, sizeof(L.bytes) - 1);
  for (std::size_t i = 0; i < s.size();) {
    LiteralCharacter(s, i);
    ++count;
  }
  return count;
}

template <Utf8Literal L>
consteval std::array<char, KamenickyLength<L>() + 1> ToKamenicky() {
  std::array<char, KamenickyLength<L>() + 1> out{};
  constexpr std::string_view s(L.bytes, sizeof(L.bytes) - 1);
  std::size_t j = 0;
  for (std::size_t i = 0; i < s.size();) {
    // Literal text keeps ASCII control bytes (CR, the centring byte 3) as they are.
    const int b = KamenickyByteFromUnicode(LiteralCharacter(s, i));
    if (b == kNoByte) CharacterOutsideCodePage();
    out[j++] = static_cast<char>(b);
  }
  return out;
}

template <Utf8Literal L>
inline constexpr auto kKamenickyStorage = ToKamenicky<L>();

}  // namespace detail

// "Není dostatek paměti"_k is the Kamenický byte string of that text.
template <detail::Utf8Literal L>
constexpr std::string_view operator""_k() {
  return {detail::kKamenickyStorage<L>.data(), detail::kKamenickyStorage<L>.size() - 1};
}

}  // namespace nokturn::text
