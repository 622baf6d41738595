// Writes CzechFont as a PBM image for a person to look at: the 256 glyphs in 16 rows of 16,
// byte 0x00 at the top left, 0x0F at the top right, 0xF0 at the bottom left; 128 by 256 pixels.
//
//   czech_font_image OUTPUT.pbm
#include "font/czech_font.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
  using namespace nokturn::font;
  if (argc != 2) {
    std::fprintf(stderr, "usage: czech_font_image OUTPUT.pbm\n");
    return 2;
  }
  constexpr int kPerRow = 16;
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  // Binary PBM: one byte per 8 pixels, bit 7 leftmost, a set bit black, just as a glyph row.
  out << "P4\n" << kPerRow * 8 << ' ' << kPerRow * static_cast<int>(kGlyphRows) << '\n';
  for (int glyphRow = 0; glyphRow < kPerRow; ++glyphRow) {
    for (std::size_t pixelRow = 0; pixelRow < kGlyphRows; ++pixelRow) {
      for (int column = 0; column < kPerRow; ++column) {
        const auto c = static_cast<std::uint8_t>(glyphRow * kPerRow + column);
        out.put(static_cast<char>(GlyphOf(c)[pixelRow]));
      }
    }
  }
  if (!out.flush()) {
    std::fprintf(stderr, "czech_font_image: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
