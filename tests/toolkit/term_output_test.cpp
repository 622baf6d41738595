// Attributes as colour pairs and video attributes, and line drawing on terminals without UTF-8.
#include "toolkit/term_output.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace nokturn::toolkit {
namespace {

// Pins down how PC attribute bytes and frame characters become what a terminal can show.
// StyleForAttribute turns an attribute into a pair number plus video attributes, and PairColours
// turns the pair back into colours, so the two must stay inverses at both colour depths. In mono
// the pair stays 0 and bold, reverse and underline carry the difference, while frame bytes take a
// separate path through AcsLetterForByte.
TEST(Attributes, EveryColourCombinationHasItsOwnPair) {
  for (const ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Eight}) {
    const int colours = depth == ColourDepth::Sixteen ? 16 : 8;
    std::set<short> pairs;
    // Bit 7, blink, is left out here, so attr >> 4 is a background from 0 to 7.
    for (int attr = 0; attr < 128; ++attr) {
      const CellStyle style = StyleForAttribute(static_cast<std::uint8_t>(attr), depth);
      ASSERT_GE(style.pair, 0);
      ASSERT_LT(style.pair, PairCount(depth));
      int fg = -1, bg = -1;
      PairColours(style.pair, depth, fg, bg);
      // With eight colours 0x1E must give foreground 14 % 8 = 6, background 1 and bold; with
      // sixteen it gives foreground 14 and no bold.
      EXPECT_EQ(fg, (attr & 0x0F) % colours) << std::hex << attr;
      EXPECT_EQ(bg, attr >> 4) << std::hex << attr;
      EXPECT_EQ(style.bold, depth == ColourDepth::Eight && (attr & 8)) << std::hex << attr;
      pairs.insert(style.pair);
    }
    // Together with the range check this leaves no gap in the pair numbers: 128 at sixteen
    // colours, and 64 at eight, where attributes that differ only in bit 3 share a pair.
    EXPECT_EQ(static_cast<int>(pairs.size()), PairCount(depth));
  }
  // Light grey on black needs no colour pair of its own.
  EXPECT_EQ(StyleForAttribute(0x07, ColourDepth::Sixteen).pair, 0);
  EXPECT_EQ(StyleForAttribute(0x07, ColourDepth::Eight).pair, 0);
  // The blink bit changes nothing.
  EXPECT_EQ(StyleForAttribute(0x9E, ColourDepth::Sixteen), StyleForAttribute(0x1E, ColourDepth::Sixteen));
}

// The PC keeps blue in bit 0 and red in bit 2, terminals the other way round, so those bits swap
// and brightness stays: 12 = 8 + 4 becomes 8 + 1 = 9.
TEST(Attributes, PcColoursBecomeTerminalColours) {
  // Terminal colours: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const std::pair<int, short> cases[] = {{0, 0}, {1, 4},  {2, 2},  {3, 6},  {4, 1},  {5, 5},
                                         {6, 3}, {7, 7},  {8, 8},  {9, 12}, {12, 9}, {14, 11},
                                         {15, 15}};
  for (const auto& [pc, terminal] : cases) EXPECT_EQ(TerminalColour(pc), terminal) << pc;
}

TEST(Attributes, WithoutColoursTheyBecomeVideoAttributes) {
  struct Case {
    std::uint8_t attr;
    bool bold, reverse, underline;
  };
  const Case cases[] = {
      {0x07, false, false, false},  // normal
      {0x0F, true, false, false},   // bright
      {0x70, false, true, false},   // inverse
      {0x7F, true, true, false},
      {0x1F, true, true, false},    // white on blue
      {0x01, false, false, true},   // the monochrome adapter's underline
      {0x09, true, false, true},
      {0x8F, true, false, false},   // blink is not shown
  };
  for (const Case& c : cases) {
    const CellStyle style = StyleForAttribute(c.attr, ColourDepth::Mono);
    EXPECT_EQ(style.pair, 0) << std::hex << int(c.attr);
    EXPECT_EQ(style.bold, c.bold) << std::hex << int(c.attr);
    EXPECT_EQ(style.reverse, c.reverse) << std::hex << int(c.attr);
    EXPECT_EQ(style.underline, c.underline) << std::hex << int(c.attr);
  }
}

TEST(LineDrawing, EveryFrameCharacterHasATerminalLineCharacter) {
  for (int b = 0xB3; b <= 0xDA; ++b) {
    EXPECT_NE(AcsLetterForByte(static_cast<std::uint8_t>(b)), 0) << std::hex << b;
  }
  // Single and double frames share a letter, as 0xDA and 0xC9 both give 'l', because the
  // terminal's line set has no double lines.
  const std::pair<std::uint8_t, char> shapes[] = {
      {0xDA, 'l'}, {0xC9, 'l'}, {0xBF, 'k'}, {0xBB, 'k'}, {0xC0, 'm'}, {0xC8, 'm'},
      {0xD9, 'j'}, {0xBC, 'j'}, {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'},
      {0xC5, 'n'}, {0xB1, 'a'}, {0xDB, '0'}, {0xF8, 'f'}};
  for (const auto& [b, letter] : shapes) EXPECT_EQ(AcsLetterForByte(b), letter) << std::hex << int(b);
  // Letters are not line drawing.
  for (const std::uint8_t b : {std::uint8_t{'A'}, std::uint8_t{0x87}, std::uint8_t{0xA9}, std::uint8_t{0xFE}}) {
    EXPECT_EQ(AcsLetterForByte(b), 0) << std::hex << int(b);
  }
}

}  // namespace
}  // namespace nokturn::toolkit
