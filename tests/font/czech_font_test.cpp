#include "font/czech_font.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "text/code_page.h"

namespace nokturn::font {
namespace {

std::uint8_t ByteOf(char32_t c) {
  const int b = text::ByteFromUnicode(c);
  EXPECT_NE(b, text::kNoByte) << "U+" << std::hex << static_cast<unsigned>(c);
  return static_cast<std::uint8_t>(b);
}

// The glyph as text, one row per line, for failure messages.
std::string Picture(std::uint8_t c) {
  std::string text;
  for (std::size_t r = 0; r < kGlyphRows; ++r) {
    text += (r < 10 ? " " : "") + std::to_string(r) + " ";
    for (int x = 0; x < 8; ++x) text += (GlyphOf(c)[r] & (0x80 >> x)) ? '#' : '.';
    text += '\n';
  }
  return text;
}

std::string Name(std::uint8_t c) {
  std::string name;
  text::AppendUtf8(name, text::UnicodeFromByte(c));
  char hex[8];
  std::snprintf(hex, sizeof hex, " 0x%02X", c);
  return name + hex + "\n" + Picture(c);
}

int TopRow(std::uint8_t c) {
  for (std::size_t r = 0; r < kGlyphRows; ++r)
    if (GlyphOf(c)[r] != 0) return static_cast<int>(r);
  return -1;
}

int BottomRow(std::uint8_t c) {
  for (std::size_t r = kGlyphRows; r-- > 0;)
    if (GlyphOf(c)[r] != 0) return static_cast<int>(r);
  return -1;
}

TEST(CzechFontLayout, HoldsSixteenBytesForEachOfTheTwoHundredFiftySixCharacters) {
  EXPECT_EQ(CzechFont.size(), 4096u);
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(GlyphOf(static_cast<std::uint8_t>(c)).data(), CzechFont.data() + 16 * c);
  }
}

// Shapes whose every pixel is fixed by the character itself: they pin down that row 0 is the
// top, that bit 7 is the leftmost pixel and that glyph c sits at 16*c.
TEST(CzechFontLayout, RowZeroIsTheTopAndBitSevenTheLeftmostPixel) {
  struct Case {
    char32_t c;
    std::array<std::uint8_t, 16> rows;
  };
  const Case cases[] = {
      {U'▀', {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
      {U'▄', {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {U'▌', {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
      {U'▐', {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
      {U'█', {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {U' ', {}},
  };
  for (const auto& [c, rows] : cases) {
    const auto b = ByteOf(c);
    for (std::size_t r = 0; r < 16; ++r) {
      EXPECT_EQ(CzechFont[16 * b + r], rows[r]) << "row " << r << " of " << Name(b);
    }
  }
  // An L has its stem at the left and its foot at the bottom.
  const auto l = ByteOf(U'L');
  EXPECT_EQ(GlyphOf(l)[static_cast<std::size_t>(BottomRow(l))], 0xFE) << Name(l);
  EXPECT_EQ(GlyphOf(l)[static_cast<std::size_t>(TopRow(l))] & 0x0F, 0) << Name(l);
}

// A character that the font has no real glyph for tends to come out as a look-alike (a double
// line as a single one, a letter without its accent): every character has its own glyph.
TEST(CzechFontLayout, EveryCharacterHasItsOwnGlyph) {
  const std::map<std::uint8_t, std::uint8_t> sameCharacter = {
      {0xAD, 0x15},  // § twice in the code page
      {0x20, 0x00},
      {0xFF, 0x00},  // blank, space and no-break space
  };
  std::map<std::vector<std::uint8_t>, std::uint8_t> seen;
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<std::uint8_t>(c);
    const std::vector<std::uint8_t> glyph(GlyphOf(b).begin(), GlyphOf(b).end());
    const auto [it, fresh] = seen.emplace(glyph, b);
    if (fresh) continue;
    const auto expected = sameCharacter.find(b);
    EXPECT_TRUE(expected != sameCharacter.end() && expected->second == it->second)
        << Name(b) << "has the glyph of " << Name(it->second);
  }
}

// How a group of letters sits in the cell: the rows in which its topmost pixels may lie, its
// last row, and a row that its body must reach.
struct Placement {
  const char* what;
  std::u32string letters;
  int topFirst, topLast;
  int bottom;
  int bodyRow;
};

constexpr int kAny = -1;

TEST(CzechFontRows, LettersSitOnTheRowsOfTheCell) {
  const Placement groups[] = {
      {"plain capitals and digits", U"ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789", 2, 2, 11, kAny},
      {"small letters", U"acemnorsuvwxz", 5, 5, 11, kAny},
      {"small letters with a descender", U"gpqy", 5, 5, 14, kAny},
      // The accent in rows 0 to 2 above a body, one or two rows shorter than a plain capital,
      // that ends in row 11.
      {"accented capitals", U"ČĎĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽÁÄÉÖÜ", 0, 1, 11, kAny},
      // An ascender leaves no room for the accent in rows 1 to 4: these sit like capitals.
      {"accented small letters with an ascender", U"ďĺľť", 0, 1, 11, kAny},
      // The accent in rows 1 to 4 above the ordinary small-letter body of rows 5 to 11.
      {"accented small letters", U"áäčéěíňóôöŕřšúůüž", 1, 4, 11, 5},
      {"small y with acute", U"ý", 1, 4, 14, 5},
      {"small s with cedilla", U"ş", 5, 5, 14, kAny},
  };
  for (const auto& group : groups) {
    for (const char32_t letter : group.letters) {
      const auto b = ByteOf(letter);
      SCOPED_TRACE(std::string(group.what) + ": " + Name(b));
      EXPECT_GE(TopRow(b), group.topFirst);
      EXPECT_LE(TopRow(b), group.topLast);
      EXPECT_EQ(BottomRow(b), group.bottom);
      EXPECT_NE(GlyphOf(b)[11], 0) << "the body reaches row 11";
      if (group.bodyRow != kAny) {
        EXPECT_NE(GlyphOf(b)[static_cast<std::size_t>(group.bodyRow)], 0) << "the body starts in row 5";
      }
    }
  }
  // Q keeps the tail of its usual shape below the line.
  const auto q = ByteOf(U'Q');
  EXPECT_EQ(TopRow(q), 2) << Name(q);
  EXPECT_NE(GlyphOf(q)[11], 0) << Name(q);
  EXPECT_LE(BottomRow(q), 14) << Name(q);
}

// The lines of a box-drawing character that leave the cell on each side: 0 none, 1 single,
// 2 double.
struct Arms {
  char32_t c;
  int up, down, left, right;
};

constexpr Arms kBoxDrawing[] = {
    {U'│', 1, 1, 0, 0}, {U'┤', 1, 1, 1, 0}, {U'╡', 1, 1, 2, 0}, {U'╢', 2, 2, 1, 0}, {U'╖', 0, 2, 1, 0},
    {U'╕', 0, 1, 2, 0}, {U'╣', 2, 2, 2, 0}, {U'║', 2, 2, 0, 0}, {U'╗', 0, 2, 2, 0}, {U'╝', 2, 0, 2, 0},
    {U'╜', 2, 0, 1, 0}, {U'╛', 1, 0, 2, 0}, {U'┐', 0, 1, 1, 0}, {U'└', 1, 0, 0, 1}, {U'┴', 1, 0, 1, 1},
    {U'┬', 0, 1, 1, 1}, {U'├', 1, 1, 0, 1}, {U'─', 0, 0, 1, 1}, {U'┼', 1, 1, 1, 1}, {U'╞', 1, 1, 0, 2},
    {U'╟', 2, 2, 0, 1}, {U'╚', 2, 0, 0, 2}, {U'╔', 0, 2, 0, 2}, {U'╩', 2, 0, 2, 2}, {U'╦', 0, 2, 2, 2},
    {U'╠', 2, 2, 0, 2}, {U'═', 0, 0, 2, 2}, {U'╬', 2, 2, 2, 2}, {U'╧', 1, 0, 2, 2}, {U'╨', 2, 0, 1, 1},
    {U'╤', 0, 1, 2, 2}, {U'╥', 0, 2, 1, 1}, {U'╙', 2, 0, 0, 1}, {U'╘', 1, 0, 0, 2}, {U'╒', 0, 1, 0, 2},
    {U'╓', 0, 2, 0, 1}, {U'╫', 2, 2, 1, 1}, {U'╪', 1, 1, 2, 2}, {U'┘', 1, 0, 1, 0}, {U'┌', 0, 1, 0, 1},
};

// The pixels of one edge of the cell: the top or bottom row as 8 bits, or the left or right
// column as 16 bits (row 0 first).
using Edge = std::vector<bool>;

Edge RowEdge(std::uint8_t c, std::size_t row) {
  Edge edge;
  for (int x = 0; x < 8; ++x) edge.push_back((GlyphOf(c)[row] & (0x80 >> x)) != 0);
  return edge;
}

Edge ColumnEdge(std::uint8_t c, int bit) {
  Edge edge;
  for (std::size_t r = 0; r < kGlyphRows; ++r) edge.push_back((GlyphOf(c)[r] >> bit) & 1);
  return edge;
}

int Lines(const Edge& edge) {
  int lines = 0;
  for (std::size_t i = 0; i < edge.size(); ++i) lines += edge[i] && (i == 0 || !edge[i - 1]);
  return lines;
}

// A frame joins up only when every line leaves the cell where its neighbour's line enters:
// single and double lines cross each edge at the same pixels as in │ ║ ─ ═.
TEST(CzechFontRows, LinesOfBoxDrawingCharactersMeetTheirNeighbours) {
  const auto single = ByteOf(U'│'), dbl = ByteOf(U'║');
  const auto singleAcross = ByteOf(U'─'), dblAcross = ByteOf(U'═');
  ASSERT_EQ(Lines(RowEdge(single, 0)), 1) << Name(single);
  ASSERT_EQ(Lines(RowEdge(dbl, 0)), 2) << Name(dbl);
  ASSERT_EQ(Lines(ColumnEdge(singleAcross, 7)), 1) << Name(singleAcross);
  ASSERT_EQ(Lines(ColumnEdge(dblAcross, 7)), 2) << Name(dblAcross);
  const Edge none16(16, false), none8(8, false);
  auto expectedVertical = [&](int lines) { return lines == 0 ? none8 : RowEdge(lines == 1 ? single : dbl, 0); };
  auto expectedHorizontal = [&](int lines) {
    return lines == 0 ? none16 : ColumnEdge(lines == 1 ? singleAcross : dblAcross, 7);
  };
  for (const auto& [c, up, down, left, right] : kBoxDrawing) {
    const auto b = ByteOf(c);
    SCOPED_TRACE(Name(b));
    EXPECT_EQ(RowEdge(b, 0), expectedVertical(up)) << "top edge";
    EXPECT_EQ(RowEdge(b, 15), expectedVertical(down)) << "bottom edge";
    EXPECT_EQ(ColumnEdge(b, 7), expectedHorizontal(left)) << "left edge";
    EXPECT_EQ(ColumnEdge(b, 0), expectedHorizontal(right)) << "right edge";
  }
}

TEST(CzechFontRows, ShadesFillTheWholeCellEachDarkerThanTheLast) {
  int previous = 0;
  for (const char32_t c : {U'░', U'▒', U'▓', U'█'}) {
    const auto b = ByteOf(c);
    int pixels = 0;
    for (const auto row : GlyphOf(b)) {
      EXPECT_NE(row, 0) << Name(b);
      pixels += std::popcount(row);
    }
    EXPECT_GT(pixels, previous) << Name(b);
    previous = pixels;
  }
}

}  // namespace
}  // namespace nokturn::font
