// The desktop: window selection by number, next and previous, cascade and tile, the background.
#include <gtest/gtest.h>

#include "support/view_harness.h"

namespace nokturn::toolkit {
namespace {

using support::StandardKeys;
using support::TestApp;

// Checks the desktop against a whole test application on an in-memory terminal. Three overlapping
// windows numbered 1 to 3 go in by rising number, so 3 starts on top and focused. Key tests queue
// keys, run the application until the input has run out and read the number of the top window;
// they can do so repeatedly on the same application. Next, previous, cascade and tile are sent
// straight to the desktop as commands, without the event loop, and their effect is read back at
// once.
struct DesktopFixture : ::testing::Test {
  MemoryTerminal term;
  TestApp app{term, {}, StandardKeys()};
  // Slot 0 stays null so that the index equals the window number.
  Window* w[4] = {};

  void SetUp() override {
    for (int n = 1; n <= 3; ++n) w[n] = app.insertWindow(new Window(Rect(n * 5, n, n * 5 + 30, n + 10), "", n));
  }
  // Zero means that no window is on top; no window here has that number.
  int top() { return app.desktop()->topWindow() != nullptr ? app.desktop()->topWindow()->number : 0; }
  int runKeys(std::vector<KeyCode> keys) {
    for (KeyCode k : keys) term.pushKey(k);
    app.run();
    return top();
  }
};

TEST_F(DesktopFixture, AltDigitFocusesTheWindowWithThatNumber) {
  EXPECT_EQ(top(), 3);
  EXPECT_EQ(runKeys({kbAlt1}), 1);
  EXPECT_TRUE(w[1]->getState(sfActive));
  EXPECT_FALSE(w[3]->getState(sfActive));
  EXPECT_EQ(runKeys({kbAlt2}), 2);
  // The last subview is the frontmost one, so selecting by number also changes the order of the
  // windows.
  EXPECT_EQ(app.desktop()->subviews().back(), w[2]);  // it came to the front
  EXPECT_TRUE(app.commands.empty());
}

TEST_F(DesktopFixture, AltDigitWithoutSuchWindowIsAnOrdinaryKey) {
  w[1]->hide();
  EXPECT_EQ(runKeys({kbAlt9, kbAlt1}), 3);
  // A key that nobody takes is recorded as 0. Two zeros show that neither the unused number 9 nor
  // the hidden window 1 consumed its key.
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{0, 0}));
}

struct CycleCase {
  const char* what;
  std::vector<std::uint16_t> commands;
  std::vector<int> tops;  // the focused window after each command
};

void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.what; }

class DesktopCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(DesktopCycle, NextAndPrevious) {
  MemoryTerminal term;
  TestApp app(term, {}, StandardKeys());
  for (int n = 1; n <= 3; ++n) app.insertWindow(new Window(Rect(n, n, n + 30, n + 10), "", n));
  std::vector<int> tops;
  for (std::uint16_t c : GetParam().commands) {
    message(app.desktop(), evCommand, c);
    tops.push_back(app.desktop()->topWindow()->number);
  }
  EXPECT_EQ(tops, GetParam().tops);
}

// The expected numbers follow from the stack 1, 2, 3 with 3 on top. Next lifts the bottom window:
// 2, 3, 1, then 3, 1, 2. Previous sends the top one to the bottom: 3, 1, 2, then 2, 3, 1.
INSTANTIATE_TEST_SUITE_P(
    Toolkit, DesktopCycle,
    ::testing::Values(CycleCase{"next goes round all windows", {cmNext, cmNext, cmNext}, {1, 2, 3}},
                      CycleCase{"previous goes round the other way", {cmPrev, cmPrev, cmPrev}, {2, 1, 3}},
                      CycleCase{"previous undoes next", {cmNext, cmPrev}, {1, 3}}));

TEST_F(DesktopFixture, NextSkipsHiddenWindows) {
  w[1]->hide();
  message(app.desktop(), evCommand, cmNext);
  EXPECT_EQ(top(), 2);
  message(app.desktop(), evCommand, cmNext);
  EXPECT_EQ(top(), 3);
}

TEST_F(DesktopFixture, CascadeLaysEachWindowOneCellFurtherInThanTheOneBelow) {
  message(app.desktop(), evCommand, cmCascade);
  const Rect d = app.desktop()->getExtent();
  // The offset follows the stacking order from the bottom up, and the lower right corner of each
  // window stays at that of the desktop.
  EXPECT_EQ(w[1]->getBounds(), Rect(0, 0, d.b.x, d.b.y));
  EXPECT_EQ(w[2]->getBounds(), Rect(1, 1, d.b.x, d.b.y));
  EXPECT_EQ(w[3]->getBounds(), Rect(2, 2, d.b.x, d.b.y));
  EXPECT_EQ(top(), 3);
}

TEST_F(DesktopFixture, TileSharesTheDesktop) {
  // Two windows are left and 2 becomes the focused one, so tiling splits the width in halves. w[3]
  // must not be used after this.
  w[3]->close();
  message(app.desktop(), evCommand, cmTile);
  const Rect d = app.desktop()->getExtent();
  EXPECT_EQ(w[2]->getBounds(), Rect(0, 0, d.b.x / 2, d.b.y));  // the focused one first
  EXPECT_EQ(w[1]->getBounds(), Rect(d.b.x / 2, 0, d.b.x, d.b.y));
}

TEST(Desktop, BackgroundIsThePatternInItsColour) {
  MemoryTerminal term;
  TestApp app(term, {}, StandardKeys());
  app.drawScreen();
  EXPECT_EQ(term.text(0, 1, 3), "░░░");
  // Row 0 belongs to the menu bar and row 24 to the status line, so these are the last three cells
  // of the desktop on the 80 by 25 screen.
  EXPECT_EQ(term.text(77, 23, 3), "░░░");
  EXPECT_EQ(term.attrAt(40, 12), PaletteAttribute(PaletteKind::Colour, PaletteRole::DesktopBackground));
}

}  // namespace
}  // namespace nokturn::toolkit
