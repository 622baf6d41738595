// The order in which an event travels: status line keys, menu bar shortcuts, pre-process views,
// the focused view, post-process views, then the application's own handling.
#include <gtest/gtest.h>

#include "support/view_harness.h"
#include "toolkit/base/commands.h"

namespace nokturn::toolkit {
namespace {

using support::Log;
using support::Recorder;
using support::TestApp;

// Sends one key at a time through a full application and compares the log of who saw what with the
// expected order. The status line and the menu bar may first turn the key into a command; what
// remains travels through three recording views in one window and ends at the application, all of
// them writing to the same log. A view that takes an event stops it there, so a shorter log means
// that the rest never saw it. The command numbers appear as text in the expected logs and must
// change together with them. A separate test covers broadcasts and mouse clicks.
constexpr std::uint16_t cmStatusOnly = 150, cmMenuOnly = 151, cmMenuDisabled = 152, cmStatusBoth = 153,
                        cmMenuBoth = 154;

struct RoutingCase {
  const char* what;
  KeyCode key;
  // The complete log in order; an extra entry fails the case just as a missing one does.
  Log expected;
};

void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.what; }

class Routing : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(Routing, EventTravelsInOrder) {
  const RoutingCase& c = GetParam();
  MemoryTerminal term;
  Log log;
  // F4 stands in both the menu and the status line with different commands, so the log tells which
  // of them won: 153 from the status line, 154 from the menu.
  TestApp app(term,
              {Submenu("~F~ile", {{"~A~", "F8", kbF8, cmMenuOnly},
                                  {"~B~", "F7", kbF7, cmMenuDisabled},
                                  {"~C~", "F4", kbF4, cmMenuBoth}})},
              {{"", kbF9, cmStatusOnly}, {"", kbF4, cmStatusBoth}}, &log);
  // Must come before the key is handled: F7 is then no longer a shortcut and travels as a plain
  // key.
  app.disableCommand(cmMenuDisabled);
  auto* win = new Window(Rect(0, 0, 40, 10), "", 1);
  // The list names the entries this recorder takes. Each of the three takes a different letter, so
  // 'a', 'b' and 'c' each stop at another stage and 'd' passes them all.
  auto* pre = new Recorder(Rect(1, 1, 2, 2), "pre", log, {"key:b"});
  pre->options |= ofPreProcess;
  auto* inner = new Recorder(Rect(2, 2, 10, 3), "focused", log, {"key:a"});
  // Only this view is made selectable, which makes it the current one. The other two get events
  // through their processing options, without the focus.
  inner->options |= ofSelectable;
  auto* post = new Recorder(Rect(1, 3, 2, 4), "post", log, {"key:c"});
  post->options |= ofPostProcess;
  win->insert(pre);
  win->insert(inner);
  win->insert(post);
  // insertWindow destroys a window it can't insert and returns null. Stopping here keeps the next
  // lines from using pointers into a destroyed window.
  ASSERT_EQ(app.insertWindow(win), win);
  ASSERT_EQ(win->current(), inner);

  term.pushKey(c.key);
  app.run();
  EXPECT_EQ(log, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, Routing,
    ::testing::Values(RoutingCase{"a status line key becomes its command before anyone sees the key",
                                  kbF9,
                                  {"pre cmd:150", "focused cmd:150", "post cmd:150", "app cmd:150"}},
                      RoutingCase{"a menu shortcut becomes its command; the key reaches nobody",
                                  kbF8,
                                  {"pre cmd:151", "focused cmd:151", "post cmd:151", "app cmd:151"}},
                      RoutingCase{"the status line wins over a menu shortcut of the same key",
                                  kbF4,
                                  {"pre cmd:153", "focused cmd:153", "post cmd:153", "app cmd:153"}},
                      RoutingCase{"the key of a disabled menu item stays a plain key",
                                  kbF7,
                                  {"pre key:F7", "focused key:F7", "post key:F7", "app key:F7"}},
                      RoutingCase{"a key the focused view takes goes no further", 'a', {"pre key:a", "focused key:a"}},
                      RoutingCase{"a key a pre-process view takes never reaches the focused view", 'b', {"pre key:b"}},
                      RoutingCase{"a key the focused view leaves goes to post-process views",
                                  'c',
                                  {"pre key:c", "focused key:c", "post key:c"}},
                      RoutingCase{"a key nobody takes comes back to the application",
                                  'd',
                                  {"pre key:d", "focused key:d", "post key:d", "app key:d"}}));

// The broadcast goes through the desktop and the window to both views in the order of insertion,
// while the click is delivered by position.
TEST(Routing, BroadcastReachesEveryViewAndMouseOnlyTheViewUnderIt) {
  MemoryTerminal term;
  Log log;
  TestApp app(term, {}, {});
  auto* win = new Window(Rect(0, 0, 40, 10), "", 1);
  auto* a = new Recorder(Rect(1, 1, 10, 2), "a", log);
  auto* b = new Recorder(Rect(1, 2, 10, 3), "b", log);
  win->insert(a);
  win->insert(b);
  app.insertWindow(win);
  // Switched on only after the insertion, so that the log holds just the broadcast sent below.
  a->broadcasts = b->broadcasts = true;
  message(app.desktop(), evBroadcast, 999, nullptr);
  EXPECT_EQ(log, (Log{"a bc:999", "b bc:999"}));

  // A click on b (screen row 1 + 2: the desktop starts below the menu bar).
  struct Clicks : View {
    using View::View;
    int count = 0;
    // Counts without clearing the event. If the click were also offered to the other view, that
    // one would count it too and the test would notice.
    void handleEvent(Event& e) override {
      if (e.what == evMouseDown) ++count;
    }
  };
  auto* target = new Clicks(Rect(20, 5, 30, 6));
  auto* other = new Clicks(Rect(20, 6, 30, 7));
  win->insert(target);
  win->insert(other);
  // Screen row 6 is desktop row 5, where the target lies. Without the shift by the menu bar the
  // click would hit the view in row 6 instead.
  term.pushClick({25, 1 + 5});
  app.run();
  EXPECT_EQ(target->count, 1);
  EXPECT_EQ(other->count, 0);
}

}  // namespace
}  // namespace nokturn::toolkit
