// Static text layout: line breaks, centring, word wrap; and its drawing.
#include "toolkit/controls/static_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_harness.h"
#include "text/code_page.h"

namespace nokturn::toolkit {
namespace {

using text::operator""_k;

// One call of WrapStaticText: the text, the row width in cells, and the rows it must give. A row's
// column is its offset from the left edge, 0 unless the line is centred.
struct WrapCase {
  const char* what;
  std::string text;
  int width;
  std::vector<std::pair<std::string, int>> rows;  // text, column
};

class StaticTextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(StaticTextWrap, LaysOutRows) {
  const WrapCase& c = GetParam();
  std::vector<std::pair<std::string, int>> got;
  for (const TextRow& r : WrapStaticText(c.text, c.width)) got.emplace_back(r.text, r.column);
  EXPECT_EQ(got, c.rows) << c.what;
}

// A centred row starts at half the free width, rounded down: "Text" in 35 gives 31 / 2 = 15. Where
// a letter from a to f follows byte 3, the literal is split in two, as the hex escape would
// otherwise swallow that letter. The _k strings count one cell per Czech letter, so the first row
// of the long text fills its 35 cells exactly. In the path of width 20 the first 12 characters end
// at a slash and the next slash lies past the edge, so the row ends there; the remaining 20
// characters just fit.
INSTANTIATE_TEST_SUITE_P(
    Table, StaticTextWrap,
    ::testing::Values(
        WrapCase{"a short text", "abc", 10, {{"abc", 0}}},
        WrapCase{"byte 13 breaks the line", "one\rtwo", 10, {{"one", 0}, {"two", 0}}},
        WrapCase{"a 10 after the 13 is skipped", "one\r\ntwo", 10, {{"one", 0}, {"two", 0}}},
        WrapCase{"byte 3 centres",
                 "\x03"
                 "abc",
                 9,
                 {{"abc", 3}}},
        WrapCase{"the message-box form: empty first row, centred second", "\r\x03Text", 35, {{"", 0}, {"Text", 15}}},
        WrapCase{"centring lasts over wrapped rows until the line ends",
                 "\x03"
                 "aa bb\rcc",
                 4,
                 {{"aa", 1}, {"bb", 1}, {"cc", 0}}},
        WrapCase{"words wrap, double blanks inside a row stay",
                 std::string("Za  předpovězené  časy  a  jasnosti hvězd se bude vypisovat:"_k),
                 35,
                 {{std::string("Za  předpovězené  časy  a  jasnosti"_k), 0},
                  {std::string("hvězd se bude vypisovat:"_k), 0}}},
        WrapCase{"blanks at a wrap are dropped", "ab   cd", 3, {{"ab", 0}, {"cd", 0}}},
        WrapCase{"a word wider than the row is cut", "abcdefghij", 4, {{"abcd", 0}, {"efgh", 0}, {"ij", 0}}},
        WrapCase{"a path wider than the row breaks after its last slash that fits",
                 "/home/pavel/pozorovani/katal.dat",
                 20,
                 {{"/home/pavel/", 0}, {"pozorovani/katal.dat", 0}}},
        WrapCase{"a path breaks at slashes again on the next rows, centred too",
                 "\x03/aa/bb/cc/dd",
                 6,
                 {{"/aa/", 1}, {"bb/cc/", 0}, {"dd", 2}}},
        WrapCase{"a slash only at the row's start does not break it",
                 "/abcdefghij",
                 4,
                 {{"/abc", 0}, {"defg", 0}, {"hij", 0}}},
        WrapCase{"a word that fits the next row still moves there whole", "see /a/b/c", 7, {{"see", 0}, {"/a/b/c", 0}}},
        WrapCase{"a word that does not fit moves to the next row", "one two three", 9, {{"one two", 0}, {"three", 0}}},
        WrapCase{"leading blanks of a line stay", "a\r  b", 5, {{"a", 0}, {"  b", 0}}}));

TEST(StaticText, DrawsItsRowsInsideItsRectangleOnly) {
  support::DialogHarness h;
  auto* dialog = new Dialog(Rect(0, 0, 30, 8), "T");
  // Three lines of text in a rectangle of 10 by 2 cells: the third has no row to go to.
  auto* text = new StaticText(Rect(2, 2, 12, 4), "first\rsecond\rthird");
  dialog->insert(text);
  std::vector<std::string> rows;
  h.run(dialog, nullptr, [&] {
    const Point p = text->makeGlobal({0, 0});
    // Reads one row more than the text owns, to see that nothing is drawn below it.
    for (int y = 0; y < 3; ++y) rows.push_back(h.term.text(p.x, p.y + y, 10));
    h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(rows[0], "first     ");
  EXPECT_EQ(rows[1], "second    ");
  EXPECT_EQ(rows[2].find("third"), std::string::npos);
}

// The first text keeps the role it was built with, the second is given another before it is drawn.
// Each must show the attribute the application gives for its role.
TEST(StaticText, DrawsInItsRole) {
  support::DialogHarness h;
  auto* dialog = new Dialog(Rect(0, 0, 30, 8), "T");
  auto* plain = new StaticText(Rect(2, 2, 12, 3), "plain");
  auto* other = new StaticText(Rect(2, 3, 12, 4), "other");
  other->role = PaletteRole::InputNormal;
  dialog->insert(plain);
  dialog->insert(other);
  std::uint8_t a = 0, b = 0;
  h.run(dialog, nullptr, [&] {
    const Point p = plain->makeGlobal({0, 0});
    a = h.term.attrAt(p.x, p.y);
    // The second text starts at the same column one row lower, so its first cell is found from the
    // first one's origin.
    b = h.term.attrAt(p.x, p.y + 1);
    h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(a, h.app.attribute(PaletteRole::StaticText));
  EXPECT_EQ(b, h.app.attribute(PaletteRole::InputNormal));
}

}  // namespace
}  // namespace nokturn::toolkit
