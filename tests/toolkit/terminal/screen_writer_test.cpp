// Screen output: attributes as terminal colours and video attributes, only the changed cells,
// and line drawing and plain letters on terminals without UTF-8.
#include "toolkit/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "text/code_page.h"

namespace nokturn::toolkit {
namespace {

using text::operator""_k;

// Checks how a screen of code page bytes and PC attributes becomes terminal output. An attribute
// is turned into a CellStyle for the terminal's colour depth, a byte into a glyph from a table,
// and ScreenWriter joins both into one string. The writer tests use readable tags as capabilities,
// so the expected strings show the exact order of the sequences. A writer remembers the last
// screen, attribute and cursor, so what a call sends depends on the calls before it.
TEST(Attributes, EveryColourCombinationKeepsItsColours) {
  std::set<std::pair<short, short>> sixteen, eight;
  // Bit 7 is blink, so these 128 values hold all pairs of 16 foregrounds and 8 backgrounds. 0x1E,
  // for example, is foreground 14 on background 1, which are terminal colours 11 and 4.
  for (int attr = 0; attr < 128; ++attr) {
    const auto a = static_cast<std::uint8_t>(attr);
    const CellStyle s16 = StyleForAttribute(a, ColourDepth::Sixteen);
    EXPECT_EQ(s16.foreground, TerminalColour(attr & 0x0F));
    EXPECT_EQ(s16.background, TerminalColour(attr >> 4));
    EXPECT_FALSE(s16.bold);
    sixteen.insert({s16.foreground, s16.background});
    // Eight colours: a bright foreground is the plain colour in bold.
    const CellStyle s8 = StyleForAttribute(a, ColourDepth::Eight);
    EXPECT_EQ(s8.foreground, TerminalColour(attr & 0x07));
    EXPECT_EQ(s8.bold, (attr & 0x08) != 0);
    eight.insert({s8.foreground, s8.background});
  }
  EXPECT_EQ(sixteen.size(), 128u);
  // A bright colour and its plain one share a pair here and differ only in bold, which leaves 8 *
  // 8.
  EXPECT_EQ(eight.size(), 64u);
  // The blink bit changes nothing.
  EXPECT_EQ(StyleForAttribute(0x9E, ColourDepth::Sixteen), StyleForAttribute(0x1E, ColourDepth::Sixteen));
}

TEST(Attributes, PcColoursBecomeTerminalColours) {
  // Terminal colours: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const std::pair<int, short> cases[] = {{0, 0}, {1, 4}, {2, 2},  {3, 6},  {4, 1},   {5, 5},  {6, 3},
                                         {7, 7}, {8, 8}, {9, 12}, {12, 9}, {14, 11}, {15, 15}};
  // The PC has blue in bit 0 and red in bit 2, the terminal the other way round; green and the
  // bright bit stay in place. So 3 (blue and green) becomes 6, and 9 (8 + 1) becomes 12 (8 + 4).
  for (const auto& [pc, terminal] : cases) EXPECT_EQ(TerminalColour(pc), terminal) << pc;
}

TEST(Attributes, WithoutColoursTheyBecomeVideoAttributes) {
  struct Case {
    std::uint8_t attr;
    bool bold, reverse, underline;
  };
  // Bit 3 of the foreground gives bold, and a background other than black gives reverse whatever
  // the foreground is. Foreground 1 on black gives underline.
  const Case cases[] = {
      {0x07, false, false, false},                              // normal
      {0x0F, true, false, false},                               // bright
      {0x70, false, true, false},                               // inverse
      {0x7F, true, true, false},   {0x1F, true, true, false},   // white on blue
      {0x01, false, false, true},                               // the monochrome adapter's underline
      {0x09, true, false, true},   {0x8F, true, false, false},  // blink is not shown
  };
  for (const Case& c : cases) {
    const CellStyle style = StyleForAttribute(c.attr, ColourDepth::Mono);
    // -1 means that no colour is set; 0 would be black.
    EXPECT_EQ(style.foreground, -1) << std::hex << int(c.attr);
    EXPECT_EQ(style.background, -1) << std::hex << int(c.attr);
    EXPECT_EQ(style.bold, c.bold) << std::hex << int(c.attr);
    EXPECT_EQ(style.reverse, c.reverse) << std::hex << int(c.attr);
    EXPECT_EQ(style.underline, c.underline) << std::hex << int(c.attr);
  }
}

TEST(LineDrawing, EveryFrameCharacterHasATerminalLineCharacter) {
  // Over the whole range only the presence of a letter is checked, the exact letters just for the
  // shapes below. Single and double frames share their letters (0xDA and 0xC9 are both l), since
  // the VT100 set has no double lines.
  for (int b = 0xB3; b <= 0xDA; ++b) {
    EXPECT_NE(AcsLetterForByte(static_cast<std::uint8_t>(b)), 0) << std::hex << b;
  }
  const std::pair<std::uint8_t, char> shapes[] = {
      {0xDA, 'l'}, {0xC9, 'l'}, {0xBF, 'k'}, {0xBB, 'k'}, {0xC0, 'm'}, {0xC8, 'm'}, {0xD9, 'j'}, {0xBC, 'j'},
      {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xC5, 'n'}, {0xB1, 'a'}, {0xDB, '0'}, {0xF8, 'f'}};
  for (const auto& [b, letter] : shapes) EXPECT_EQ(AcsLetterForByte(b), letter) << std::hex << int(b);
  // 0 means that there is no line character, and the glyph table has to find another way to show
  // the byte.
  for (const std::uint8_t b : {std::uint8_t{'A'}, std::uint8_t{0x87}, std::uint8_t{0xA9}, std::uint8_t{0xFE}}) {
    EXPECT_EQ(AcsLetterForByte(b), 0) << std::hex << int(b);
  }
}

// Stands for a terminal that can show ASCII only. The empty string says that a character has no
// encoding there, which sends the glyph table to its fallbacks.
std::string NoEncoding(char32_t c) { return c < 0x80 ? std::string(1, static_cast<char>(c)) : ""; }

TEST(Glyphs, Utf8TerminalsShowEachBytesCharacter) {
  // The encoder passed here knows no č, yet the table has it: with UTF-8 neither the encoder nor
  // the acsc string decides.
  const GlyphTable table = BuildGlyphTable(true, NoEncoding, "");
  EXPECT_EQ(table.bytes[0x87], "č");
  EXPECT_EQ(table.bytes[0xC9], "╔");
  EXPECT_EQ(table.bytes[0xFE], "■");
  EXPECT_EQ(table.bytes[0x0F], "☼");
  // Byte 0 shows as a space, while other control bytes such as 0x0F have a picture of their own.
  EXPECT_EQ(table.bytes[0x00], " ");
  EXPECT_EQ(table.bytes['A'], "A");
  for (int b = 0; b < 256; ++b) EXPECT_FALSE(table.lineDrawing[static_cast<std::size_t>(b)]);
}

TEST(Glyphs, OtherTerminalsGetTheirOwnCharactersLineDrawingOrPlainLetters) {
  // An ASCII terminal with the VT100 line characters, and one with ISO 8859-2 (č is 0xE8).
  const std::string acsc = "``aaffggjjkkllmmnnooqqttuuvvwwxx~~";
  // acsc is a list of pairs, the VT100 letter and then the byte this terminal wants for it. Here
  // the two are equal, so the corner 0xC9 is sent as l, with lineDrawing set to tell it from the
  // letter.
  const GlyphTable ascii = BuildGlyphTable(false, NoEncoding, acsc);
  EXPECT_EQ(ascii.bytes[0x87], "c");
  EXPECT_FALSE(ascii.lineDrawing[0x87]);
  EXPECT_EQ(ascii.bytes[0x9E], "R");
  EXPECT_EQ(ascii.bytes[0xC9], "l");
  EXPECT_TRUE(ascii.lineDrawing[0xC9]);
  EXPECT_EQ(ascii.bytes[0xFE], "#");  // ■ has no line character: plain
  EXPECT_EQ(ascii.bytes[0xDB], "#");  // this terminal's acsc has no block
  const GlyphTable latin2 = BuildGlyphTable(
      false, [](char32_t c) { return c == U'č' ? std::string("\xe8") : NoEncoding(c); }, acsc);
  // The terminal's own encoding comes before the plain letter: č is sent as 0xE8, while ř, which
  // this encoder does not know, loses its accent.
  EXPECT_EQ(latin2.bytes[0x87], "\xe8");
  EXPECT_EQ(latin2.bytes[0xA9], "r");
  // Without line characters at all, frames are drawn with - | +.
  const GlyphTable bare = BuildGlyphTable(false, NoEncoding, "");
  EXPECT_EQ(bare.bytes[0xC9], "+");
  // A double horizontal line becomes = and not -.
  EXPECT_EQ(bare.bytes[0xCD], "=");
  EXPECT_FALSE(bare.lineDrawing[0xC9]);
}

// A terminal whose sequences are short readable tags.
OutputCaps TaggedCaps(ColourDepth depth = ColourDepth::Sixteen) {
  OutputCaps caps;
  caps.depth = depth;
  caps.attributesOff = "<0>";
  caps.bold = "<b>";
  caps.reverse = "<r>";
  caps.underline = "<u>";
  for (std::size_t i = 0; i < 16; ++i) caps.foreground[i] = "<f" + std::to_string(i) + ">";
  for (std::size_t i = 0; i < 8; ++i) caps.background[i] = "<g" + std::to_string(i) + ">";
  caps.lineDrawingOn = "<L>";
  caps.lineDrawingOff = "<l>";
  caps.clear = "<C>";
  caps.cursorHidden = "<h>";
  caps.cursorShown = "<s>";
  // The function gets the row first, but the tag shows the column first, as Point does: row 1,
  // column 4 reads <@4,1>.
  caps.moveTo = [](int row, int column) { return "<@" + std::to_string(column) + "," + std::to_string(row) + ">"; };
  caps.glyphs = BuildGlyphTable(false, NoEncoding, "qqxx");
  return caps;
}

ScreenBuffer Filled(int w, int h, char ch, std::uint8_t attr) {
  ScreenBuffer screen(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) screen.at(x, y) = {static_cast<std::uint8_t>(ch), attr};
  }
  return screen;
}

TEST(ScreenWriter, FirstRenderWritesEveryCellOnACleanScreen) {
  ScreenWriter writer(TaggedCaps());
  ScreenBuffer screen = Filled(3, 2, '.', 0x07);
  screen.at(1, 1) = {'x', 0x1E};
  std::string out;
  writer.render(screen, out);
  // Attributes go off before the clear, because many terminals fill cleared cells with the current
  // background. Each change of attribute starts again from <0>, and cells with the same one share
  // a single sequence.
  EXPECT_EQ(out, "<0><C><@0,0><0><f7><g0>...<@0,1>.<0><f11><g4>x<0><f7><g0>.");
}

TEST(ScreenWriter, OnlyChangedCellsGoOut) {
  ScreenWriter writer(TaggedCaps());
  ScreenBuffer screen = Filled(10, 3, ' ', 0x07);
  std::string out;
  writer.render(screen, out);
  out.clear();
  writer.render(screen, out);
  EXPECT_EQ(out, "");  // nothing changed
  screen.at(4, 1) = {'a', 0x07};
  screen.at(5, 1) = {'b', 0x07};
  screen.at(8, 2) = {'c', 0x70};
  // Writing a moves the cursor on to b, so the two neighbours need one move between them.
  writer.render(screen, out);
  // The attribute in force is still that of the last cell written.
  EXPECT_EQ(out, "<@4,1>ab<@8,2><0><f0><g7>c");
}

TEST(ScreenWriter, LineDrawingIsSwitchedOnAndOffAroundItsCharacters) {
  ScreenWriter writer(TaggedCaps());
  ScreenBuffer screen(4, 1);
  screen.at(0, 0) = {0xCD, 0x07};
  screen.at(1, 0) = {0xCD, 0x07};
  screen.at(2, 0) = {0x87, 0x07};
  screen.at(3, 0) = {0xBA, 0x07};
  std::string out;
  writer.render(screen, out);
  // Line drawing goes on once for a run of such cells. It must be off before an ordinary letter
  // and at the end of the output, or the text that follows would appear as lines.
  EXPECT_EQ(out, "<0><C><@0,0><0><f7><g0><L>qq<l>c<L>x<l>");
}

TEST(ScreenWriter, MonochromeUsesVideoAttributes) {
  ScreenWriter writer(TaggedCaps(ColourDepth::Mono));
  ScreenBuffer screen(2, 1);
  screen.at(0, 0) = {'a', 0x70};
  screen.at(1, 0) = {'b', 0x0F};
  std::string out;
  writer.render(screen, out);
  EXPECT_EQ(out, "<0><C><@0,0><0><r>a<0><b>b");
}

TEST(ScreenWriter, RepaintsEverythingAfterInvalidateOrANewSize) {
  ScreenWriter writer(TaggedCaps());
  std::string out;
  writer.render(Filled(2, 1, 'a', 0x07), out);
  out.clear();
  writer.invalidate();
  writer.render(Filled(2, 1, 'a', 0x07), out);
  EXPECT_EQ(out, "<0><C><@0,0><0><f7><g0>aa");
  out.clear();
  // The new size alone brings the full repaint; invalidate is not called here.
  writer.render(Filled(3, 1, 'a', 0x07), out);
  EXPECT_EQ(out, "<0><C><@0,0><0><f7><g0>aaa");
}

TEST(ScreenWriter, KeepsOffTheLastCellWhereWritingItWouldScroll) {
  OutputCaps caps = TaggedCaps();
  // On such terminals a character in the last column of the last row scrolls the screen. Of the
  // four cells only three are written.
  caps.lastCellScrolls = true;
  ScreenWriter writer(caps);
  std::string out;
  writer.render(Filled(2, 2, 'a', 0x07), out);
  EXPECT_EQ(out, "<0><C><@0,0><0><f7><g0>aa<@0,1>a");
}

TEST(ScreenWriter, CursorIsPlacedAndShownOnlyWhenItChanges) {
  ScreenWriter writer(TaggedCaps());
  std::string out;
  writer.render(Filled(10, 2, ' ', 0x07), out);
  out.clear();
  writer.placeCursor({3, 1}, true, out);
  EXPECT_EQ(out, "<@3,1><s>");
  out.clear();
  writer.placeCursor({3, 1}, true, out);
  EXPECT_EQ(out, "");
  // A hidden cursor is not moved, as its place cannot be seen.
  writer.placeCursor({0, 0}, false, out);
  EXPECT_EQ(out, "<h>");
  out.clear();
  writer.invalidate();  // after a stop the terminal's cursor state is not known
  writer.placeCursor({0, 0}, false, out);
  EXPECT_EQ(out, "<h>");
}

TEST(ScreenWriter, CzechTextOnAUtf8Terminal) {
  OutputCaps caps = TaggedCaps();
  caps.glyphs = BuildGlyphTable(true, NoEncoding, "");
  ScreenWriter writer(caps);
  // The literal is in the code page, one byte for each letter, so its size is also the number of
  // cells. The expected output below is UTF-8.
  const std::string_view text = "Předpověď"_k;
  ScreenBuffer screen(static_cast<int>(text.size()), 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    screen.at(static_cast<int>(i), 0) = {static_cast<std::uint8_t>(text[i]), 0x07};
  }
  std::string out;
  writer.render(screen, out);
  EXPECT_EQ(out, "<0><C><@0,0><0><f7><g0>Předpověď");
}

}  // namespace
}  // namespace nokturn::toolkit
