// Double clicks and held buttons from the terminal's mouse reports.
#include "toolkit/terminal/mouse_tracker.h"

#include <gtest/gtest.h>

namespace nokturn::toolkit {
namespace {

// Feeds hand-made mouse reports to a MouseTracker and checks the events that come out. Times are
// passed in as plain milliseconds, so limits can be tested to the millisecond without waiting. The
// tracker remembers earlier presses, held buttons and the repeat deadline between calls; each test
// or click series therefore starts with a fresh one and sends its reports in time order.
MouseReport Press(int button, int x, int y) {
  MouseReport r;
  r.action = MouseReport::Action::Press;
  r.button = button;
  r.x = x;
  r.y = y;
  return r;
}

MouseReport Release(int button, int x, int y) {
  MouseReport r = Press(button, x, y);
  r.action = MouseReport::Action::Release;
  return r;
}

struct Click {
  int button;
  Point where;
  std::int64_t atMs;
};

// The doubleClick flags of the presses of a series of clicks.
std::vector<bool> Doubles(const std::vector<Click>& clicks) {
  MouseTracker tracker;
  std::vector<bool> flags;
  for (const Click& c : clicks) {
    Event e;
    EXPECT_TRUE(tracker.translate(Press(c.button, c.where.x, c.where.y), c.atMs, e));
    EXPECT_EQ(e.what, evMouseDown);
    flags.push_back(e.mouse.doubleClick);
    // The release follows 40 ms after its press, so clicks in a series must lie further apart than
    // that to stay in time order.
    EXPECT_TRUE(tracker.translate(Release(c.button, c.where.x, c.where.y), c.atMs + 40, e));
    EXPECT_EQ(e.what, evMouseUp);
  }
  return flags;
}

TEST(DoubleClick, SecondPressOfTheSameButtonOnTheSameCellSoonAfter) {
  using V = std::vector<bool>;
  EXPECT_EQ(Doubles({{0, {5, 5}, 0}, {0, {5, 5}, 250}}), (V{false, true}));
  // Counted from press to press, 300 ms still makes a pair and 301 ms no longer does.
  EXPECT_EQ(Doubles({{0, {5, 5}, 0}, {0, {5, 5}, 300}}), (V{false, true}));
  EXPECT_EQ(Doubles({{0, {5, 5}, 0}, {0, {5, 5}, 301}}), (V{false, false}));
  EXPECT_EQ(Doubles({{0, {5, 5}, 0}, {0, {6, 5}, 100}}), (V{false, false}));  // another cell
  EXPECT_EQ(Doubles({{0, {5, 5}, 0}, {2, {5, 5}, 100}}), (V{false, false}));  // another button
  // A third quick press starts a new pair.
  EXPECT_EQ(Doubles({{0, {5, 5}, 0}, {0, {5, 5}, 100}, {0, {5, 5}, 200}, {0, {5, 5}, 300}}),
            (V{false, true, false, true}));
}

TEST(HeldButtons, AreReportedUntilReleased) {
  MouseTracker tracker;
  Event e;
  ASSERT_TRUE(tracker.translate(Press(0, 1, 1), 0, e));
  EXPECT_EQ(e.mouse.buttons, mbLeftButton);
  ASSERT_TRUE(tracker.translate(Press(2, 1, 1), 10, e));
  // Held buttons add up in a mask: report button 0 sets the left bit, 2 the right one, and a
  // release clears just its own.
  EXPECT_EQ(e.mouse.buttons, mbLeftButton | mbRightButton);
  ASSERT_TRUE(tracker.translate(Release(0, 1, 1), 20, e));
  EXPECT_EQ(e.mouse.buttons, mbRightButton);
  // Motion with no button held is not an event.
  ASSERT_TRUE(tracker.translate(Release(2, 1, 1), 30, e));
  MouseReport motion;
  motion.action = MouseReport::Action::Motion;
  motion.button = -1;
  EXPECT_FALSE(tracker.translate(motion, 40, e));
}

TEST(AutoRepeat, RepeatsWhereTheMouseIsWhileAButtonIsHeld) {
  MouseTracker tracker;
  Event e;
  EXPECT_EQ(tracker.autoDeadline(), -1);
  ASSERT_TRUE(tracker.translate(Press(0, 3, 4), 1000, e));
  EXPECT_EQ(tracker.autoDeadline(), 1000 + MouseTracker::kAutoDelayMs);
  EXPECT_FALSE(tracker.autoRepeat(1000 + MouseTracker::kAutoDelayMs - 1, e));
  ASSERT_TRUE(tracker.autoRepeat(1000 + MouseTracker::kAutoDelayMs, e));
  EXPECT_EQ(e.what, evMouseAuto);
  EXPECT_EQ(e.mouse.where, (Point{3, 4}));
  EXPECT_EQ(e.mouse.buttons, mbLeftButton);
  // The next deadline counts from the repeat just delivered, not from the press.
  EXPECT_EQ(tracker.autoDeadline(), 1000 + MouseTracker::kAutoDelayMs + MouseTracker::kAutoRepeatMs);
  MouseReport drag = Press(0, 7, 4);
  drag.action = MouseReport::Action::Motion;
  // These times are plain numbers, so the test holds only while the deadline in force after the
  // drag is no later than 1550.
  ASSERT_TRUE(tracker.translate(drag, 1450, e));
  ASSERT_TRUE(tracker.autoRepeat(1550, e));
  EXPECT_EQ(e.mouse.where, (Point{7, 4}));  // the repeat follows the drag
  ASSERT_TRUE(tracker.translate(Release(0, 7, 4), 1600, e));
  EXPECT_EQ(tracker.autoDeadline(), -1);
  EXPECT_FALSE(tracker.autoRepeat(5000, e));
}

}  // namespace
}  // namespace nokturn::toolkit
