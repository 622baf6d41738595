// CzechFont: the 8x16 screen font of the Kamenický code page, built at build time from the
// installed console fonts and the glyphs drawn in drawn_glyphs.txt.
//
// 256 glyphs of 16 bytes: the glyph of byte c is at bytes 16*c to 16*c+15, byte k of a glyph is
// pixel row k from the top, bit 7 is the leftmost pixel and a set bit is a foreground pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nokturn::font {

inline constexpr std::size_t kGlyphCount = 256;
inline constexpr std::size_t kGlyphRows = 16;
inline constexpr std::size_t kCzechFontSize = kGlyphCount * kGlyphRows;

extern const std::array<std::uint8_t, kCzechFontSize> CzechFont;

// The 16 rows of the glyph of byte `c`, top row first.
inline std::span<const std::uint8_t, kGlyphRows> GlyphOf(std::uint8_t c) {
  return std::span<const std::uint8_t, kGlyphRows>(CzechFont.data() + kGlyphRows * c, kGlyphRows);
}

}  // namespace nokturn::font
