// Scroll bars: arrows, page areas, the thumb, keys, and the broadcasts to the owner.
#include "toolkit/controls/scroll_bar.h"

#include <gtest/gtest.h>

#include "support/view_harness.h"

namespace nokturn::toolkit {
namespace {

using support::Log;
using support::Recorder;
using support::StandardKeys;
using support::TestApp;

// The bar runs from 0 to 70 with a page of 10 and an arrow step of 1. It goes in as a frame view,
// and a recorder in the same window logs the broadcasts it sees under the name "w".
struct ScrollFixture : ::testing::Test {
  MemoryTerminal term;
  TestApp app{term, {}, StandardKeys()};
  Log log;
  ScrollBar* bar = nullptr;
  Window* win = nullptr;

  void SetUp() override {
    win = app.insertWindow(new Window(Rect(0, 0, 40, 12), "", 1));
    bar = new ScrollBar(Rect(39, 1, 40, 11));  // 10 cells: arrows at 0 and 9, 7 cells of room
    bar->setParams(0, 0, 70, 10, 1);
    win->insertFrameView(bar);
    auto* listener = new Recorder(Rect(0, 0, 1, 1), "w", log);
    listener->broadcasts = true;
    win->insert(listener);
    // Drops whatever the setup logged, so a test sees only its own broadcasts.
    log.clear();
  }
  Point cell(int i) const { return bar->makeGlobal({0, i}); }
  std::string column() const {
    std::string out;
    for (int i = 0; i < bar->size.y; ++i) out += term.text(cell(i).x, cell(i).y, 1);
    return out;
  }
};

struct ClickCase {
  const char* what;
  int start;
  int cell;
  int expected;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }

// ScrollFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScrollClicks : public ScrollFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ScrollClicks, ChangeTheValue) {
  bar->setValue(GetParam().start);
  log.clear();
  term.pushClick(cell(GetParam().cell));
  app.run();
  EXPECT_EQ(bar->value, GetParam().expected);
  const bool changed = GetParam().start != GetParam().expected;
  // 204 is expected for every click, 203 after it only when the value changed. The up arrow at 0
  // therefore gives 204 alone.
  Log expected{"w bc:204"};
  if (changed) expected.push_back("w bc:203");
  EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(Toolkit, ScrollClicks,
                         ::testing::Values(ClickCase{"down arrow", 30, 9, 31}, ClickCase{"up arrow", 30, 0, 29},
                                           ClickCase{"up arrow at the top stays", 0, 0, 0},
                                           ClickCase{"page below the thumb", 30, 8, 40},
                                           ClickCase{"page above the thumb", 30, 1, 20},
                                           ClickCase{"page down stops at the end", 65, 1, 55}));

TEST_F(ScrollFixture, ThumbFollowsTheValueAndDraggingItSetsTheValue) {
  bar->setValue(35);
  app.drawScreen();
  // The thumb has positions 0 to 7 behind the up arrow: 35 * 7 / 70 = 3.5, cut to 3, which is cell
  // 4.
  EXPECT_EQ(column(), "▲▒▒▒■▒▒▒▒▼");
  term.pushDrag(cell(4), cell(8));
  app.run();
  // Cell 8 is the last thumb position, so the drag gives the maximum; cell 1 below gives the
  // minimum.
  EXPECT_EQ(bar->value, 70);
  app.drawScreen();
  EXPECT_EQ(column(), "▲▒▒▒▒▒▒▒■▼");
  term.pushDrag(cell(8), cell(1));
  app.run();
  EXPECT_EQ(bar->value, 0);
}

TEST_F(ScrollFixture, WheelOverItMovesThreeStepsANotch) {
  bar->setValue(30);
  Event e;
  e.what = evMouseWheel;
  e.mouse.where = cell(4);
  e.mouse.wheel = 1;
  // A notch is three arrow steps of 1: 30 + 3 - 3 - 3 = 27.
  term.pushEvent(e);
  e.mouse.wheel = -1;
  term.pushEvent(e);
  term.pushEvent(e);
  app.run();
  EXPECT_EQ(bar->value, 27);  // down one notch, up two
}

TEST_F(ScrollFixture, ValueIsKeptInsideTheRange) {
  bar->setParams(500, 0, 70, 10, 1);
  EXPECT_EQ(bar->value, 70);
  bar->setRange(0, 20);
  EXPECT_EQ(bar->value, 20);
  bar->setParams(5, 10, 0, 1, 1);  // max below min: an empty range at min
  EXPECT_EQ(bar->value, 10);
  EXPECT_EQ(bar->maxValue, 10);
}

TEST_F(ScrollFixture, KeysThatReachItMoveTheValue) {
  Event e;
  e.what = evKeyDown;
  e.keyDown.keyCode = kbPgDn;
  // Handed straight to the bar, so the test does not depend on focus.
  bar->handleEvent(e);
  EXPECT_EQ(bar->value, 10);
  EXPECT_EQ(e.what, evNothing);
  // The bar cleared the event when it took the first key, so its type has to be set again.
  e.what = evKeyDown;
  e.keyDown.keyCode = kbCtrlPgDn;
  bar->handleEvent(e);
  EXPECT_EQ(bar->value, 70);
}

}  // namespace
}  // namespace nokturn::toolkit
