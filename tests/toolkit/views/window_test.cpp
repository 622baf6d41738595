// Windows: the frame's look, moving and resizing by mouse and keyboard, zoom, close, frame views.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/view_harness.h"
#include "toolkit/controls/scroll_bar.h"

namespace nokturn::toolkit {
namespace {

using support::StandardKeys;
using support::TestApp;
using support::TestWindow;

// Drives windows on an in-memory terminal and checks the characters drawn, the bounds and the
// focus. A test queues keys, mouse events or resizes on the terminal and lets the application's
// run handle them, or sends a command straight to the desktop, which needs no run. The shared
// fixture starts with one focused window, 40 by 12, at (5, 3) of the desktop, so its top left
// corner is at screen (5, 4). Positions inside a window are turned into screen points before they
// are queued. Windows are handed over on insertion and no test deletes one.
struct WindowFixture : ::testing::Test {
  MemoryTerminal term;
  // Must stay declared after term: members are initialised in declaration order, and app is built
  // from term.
  TestApp app{term, {}, StandardKeys()};
  bool destroyed = false;
  TestWindow* win = nullptr;

  void SetUp() override {
    win = new TestWindow(Rect(5, 3, 45, 15), "Title", 1, &destroyed);
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs with a
    // window that was not inserted.
    ASSERT_EQ(app.insertWindow(win), win);
  }
  // Screen point of a point in the window (the desktop starts on row 1).
  Point at(int x, int y) const { return win->makeGlobal({x, y}); }
};

TEST_F(WindowFixture, ActiveFrameIsDoubleWithIconsNumberAndTitle) {
  app.drawScreen();
  EXPECT_EQ(term.text(5, 4, 40), "╔═[■]═══════════ Title ══════════1═[↑]═╗");
  EXPECT_EQ(term.text(5, 5, 1), "║");
  EXPECT_EQ(term.text(5, 15, 40), "╚══════════════════════════════════════╝");
  EXPECT_EQ(term.attrAt(8, 4), PaletteAttribute(PaletteKind::Colour, PaletteRole::BlueFrameIcon));
  EXPECT_EQ(term.attrAt(5, 4), PaletteAttribute(PaletteKind::Colour, PaletteRole::BlueFrameActive));
}

TEST_F(WindowFixture, PassiveFrameIsSingleWithoutIcons) {
  app.insertWindow(new Window(Rect(50, 0, 80, 10), "", 2));
  app.drawScreen();
  EXPECT_EQ(term.text(5, 4, 40), "┌─────────────── Title ───────────────1┐");
  EXPECT_EQ(term.attrAt(5, 4), PaletteAttribute(PaletteKind::Colour, PaletteRole::BlueFramePassive));
}

TEST_F(WindowFixture, DraggingTheTopLineMovesTheWindowWithASingleFrameMeanwhile) {
  // Column 10 of the top line lies between the close icon (columns 2 to 4) and the title, so the
  // press grabs the frame and nothing else.
  const Point grip = at(10, 0);
  term.pushMouse(evMouseDown, grip);
  term.pushMouse(evMouseMove, grip + Point{3, 2});
  // The release is queued only from here, so the screen can be checked while the button is still
  // down. The bounds move from (5, 3) to (8, 5), which is screen (8, 6).
  term.onEmpty([&] {
    EXPECT_EQ(term.text(8, 6, 1), "┌");  // moved by (3, 2), drawn single while dragged
    term.pushMouse(evMouseUp, grip + Point{5, 3});
  });
  term.onEmpty([&] { EXPECT_EQ(term.text(10, 7, 1), "╔"); });
  app.run();
  EXPECT_EQ(win->getBounds(), Rect(10, 6, 50, 18));
}

TEST_F(WindowFixture, DraggingTheCornerResizesDownToTheSmallestSize) {
  // The target asks for a width of 10 and a negative height; the size stops at the minimum while
  // the top left corner stays at (5, 3).
  term.pushDrag(at(39, 11), at(39 - 30, 11 - 20));
  app.run();
  EXPECT_EQ(win->getBounds(), Rect(5, 3, 5 + kMinWindowWidth, 3 + kMinWindowHeight));
}

TEST_F(WindowFixture, MovingStaysBelowTheDesktopTop) {
  // Five rows up from row 3 would give -2, so the expected 0 shows the limit at work.
  term.pushDrag(at(10, 0), at(10, -5));
  app.run();
  EXPECT_EQ(win->origin.y, 0);
}

struct KeyMoveCase {
  const char* what;
  std::vector<std::pair<KeyCode, std::uint16_t>> keys;  // key, control key state
  Rect expected;
};

// The test framework finds this overload by argument type and prints the case's description
// instead of its raw bytes.
void PrintTo(const KeyMoveCase& c, std::ostream* os) { *os << c.what; }

class KeyboardMove : public ::testing::TestWithParam<KeyMoveCase> {};

TEST_P(KeyboardMove, CtrlF5ThenArrows) {
  MemoryTerminal term;
  TestApp app(term, {}, StandardKeys());
  auto* win = app.insertWindow(new Window(Rect(5, 3, 45, 15), "", 1));
  term.pushKey(kbCtrlF5);
  for (auto [k, shift] : GetParam().keys) term.pushKey(k, shift);
  term.pushKey('x');  // after the mode ended: an ordinary key again
  app.run();
  EXPECT_EQ(win->getBounds(), GetParam().expected);
  // One entry is expected however many keys came before the x, so the keys used for moving and the
  // one that ends the mode add none.
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{0}));
  EXPECT_FALSE(win->getState(sfDragging));
}

// Plain arrows shift both corners: two right and one down turn (5, 3, 45, 15) into (7, 4, 47, 16).
// With Shift only the lower right corner moves. Esc has to undo a move and a resize together.
INSTANTIATE_TEST_SUITE_P(
    Toolkit, KeyboardMove,
    ::testing::Values(
        KeyMoveCase{"arrows move", {{kbRight, 0}, {kbRight, 0}, {kbDown, 0}, {kbEnter, 0}}, Rect(7, 4, 47, 16)},
        KeyMoveCase{"Shift+arrows resize", {{kbRight, kbShift}, {kbUp, kbShift}, {kbEnter, 0}}, Rect(5, 3, 46, 14)},
        KeyMoveCase{"Esc puts it back", {{kbRight, 0}, {kbLeft, kbShift}, {kbEsc, 0}}, Rect(5, 3, 45, 15)},
        KeyMoveCase{"not narrower than the smallest width",
                    {{kbCtrlLeft, kbShift}, {kbCtrlLeft, kbShift}, {kbCtrlLeft, kbShift}, {kbEnter, 0}},
                    Rect(5, 3, 5 + kMinWindowWidth, 15)},
        KeyMoveCase{"Home moves it to the left edge", {{kbHome, 0}, {kbEnter, 0}}, Rect(0, 3, 40, 15)}));

TEST_F(WindowFixture, ZoomFillsTheDesktopAndZoomAgainRestores) {
  message(app.desktop(), evCommand, cmZoom);
  EXPECT_EQ(win->getBounds(), app.desktop()->getExtent());
  app.drawScreen();
  // The icon keeps its distance from the right edge: column 35 of 40 before, 75 of 80 now.
  EXPECT_EQ(term.text(75, 1, 3), "[↕]");
  message(app.desktop(), evCommand, cmZoom);
  EXPECT_EQ(win->getBounds(), Rect(5, 3, 45, 15));
}

TEST_F(WindowFixture, ZoomedWindowGetsItsFrameViewsBackAfterATinyScreen) {
  auto* bar = new ScrollBar(Rect(39, 1, 40, 11));  // the right edge, as an editor window has it
  win->insertFrameView(bar);
  auto* inner = new View(win->getInterior());
  // Ties the lower right corner to the window's, so the view should grow from (1, 1, 39, 11) to
  // (1, 1, 79, 22).
  inner->growMode = gfGrowHiX | gfGrowHiY;
  win->insert(inner);
  win->zoom();
  // These screens leave no room for an interior. The same window goes through all three in turn,
  // so an error in one round would carry into the next.
  for (const Point screen : {Point{3, 2}, Point{1, 1}, Point{0, 0}}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    term.pushResize(screen.x, screen.y);
    term.pushResize(80, 25);
    app.run();
    EXPECT_EQ(win->getBounds(), Rect(0, 0, 80, 23));
    EXPECT_EQ(win->frame->getBounds(), Rect(0, 0, 80, 23));
    EXPECT_EQ(bar->getBounds(), Rect(79, 1, 80, 22));
    EXPECT_EQ(inner->getBounds(), Rect(1, 1, 79, 22));
  }
}

TEST_F(WindowFixture, WindowMadeSmallerThanTheSmallestSizeZoomsWithItsFrame) {
  auto* small = new Window(Rect(2, 2, 12, 5), "", 2);
  ASSERT_EQ(app.insertWindow(small), small);
  small->zoom();
  EXPECT_EQ(small->frame->getBounds(), Rect(0, 0, 80, 23));
  small->zoom();  // back, no smaller than the smallest size
  // Compared with the window's own extent, not with the original 10 by 3, because restoring may
  // enlarge the window to the smallest size.
  EXPECT_EQ(small->frame->getBounds(), small->getExtent());
}

TEST_F(WindowFixture, ZoomIconAndDoubleClickOnTheTitleZoom) {
  term.pushClick(at(36, 0));
  app.run();
  EXPECT_TRUE(win->isZoomed());
  // The point is worked out after the first run, so it lies on the top line of the zoomed window,
  // at screen (20, 1).
  term.pushMouse(evMouseDown, at(20, 0), mbLeftButton, true);
  term.pushMouse(evMouseUp, at(20, 0));
  app.run();
  EXPECT_FALSE(win->isZoomed());
}

TEST_F(WindowFixture, CloseIconClosesTheWindow) {
  term.pushClick(at(3, 0));
  app.run();
  // From here win points to a deleted window and must not be used.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(app.desktop()->topWindow(), nullptr);
}

// A window that goes on after the Window's handling closed it, as derived windows do: it tells
// the desktop (a nested event), then notes whether it is still in the desktop and whether it has
// been deleted meanwhile.
struct AfterClose {
  bool deleted = false;
  // Both notes start as true, the opposite of what the test expects, so a handler that never gets
  // to write them fails the test.
  bool ownedAfter = true;
  bool deletedAfter = true;
};

class GoesOnAfterClose : public TestWindow {
 public:
  GoesOnAfterClose(const Rect& r, Group* desktop, AfterClose& seen)
      : TestWindow(r, "", 2, &seen.deleted), desktop_(desktop), seen_(seen) {}
  void handleEvent(Event& event) override {
    // Read before the base class handles the event, which it receives by non-const reference and
    // may change.
    const bool closing = event.what == evCommand && event.message.command == cmClose;
    TestWindow::handleEvent(event);
    if (!closing) return;
    // The nested event finishes while the close command is still being handled; its end must not
    // trigger the deletion, or the lines below would touch a dead object.
    message(desktop_, evBroadcast, cmReleasedFocus, this);
    seen_.ownedAfter = owner() != nullptr;
    seen_.deletedAfter = seen_.deleted;
  }

 private:
  Group* desktop_;
  // Refers to a record outside the window, because the test reads it after the window is gone.
  AfterClose& seen_;
};

TEST_F(WindowFixture, WindowClosedByItsOwnHandlerLeavesAtOnceAndIsDeletedOnceTheEventIsHandled) {
  struct Way {
    const char* name;
    std::function<void(Point icon)> close;
  };
  const std::vector<Way> ways = {
      {"command through the loop",
       [&](Point) {
         term.pushEvent(CommandEvent(cmClose));
         app.run();
       }},
      {"close icon",
       [&](Point icon) {
         term.pushClick(icon);
         app.run();
       }},
      {"message to the desktop", [&](Point) { message(app.desktop(), evCommand, cmClose); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    AfterClose seen;
    auto* closing = new GoesOnAfterClose(Rect(10, 5, 50, 17), app.desktop(), seen);
    ASSERT_EQ(app.insertWindow(closing), closing);
    // The icon's position is taken while the window still exists; closing is not used afterwards.
    // The last way runs no loop, so there the deletion must be done by the time message returns.
    way.close(closing->makeGlobal({3, 0}));
    EXPECT_FALSE(seen.ownedAfter);
    EXPECT_FALSE(seen.deletedAfter);
    EXPECT_TRUE(seen.deleted);
    EXPECT_EQ(app.desktop()->topWindow(), win);
    EXPECT_TRUE(win->getState(sfActive));
  }
}

TEST_F(WindowFixture, ClickWhereAPassiveWindowWouldShowItsIconsOnlyFocusesIt) {
  Window* other = app.insertWindow(new Window(Rect(50, 15, 80, 23), "", 2));
  term.pushClick(at(3, 0));
  app.run();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(app.desktop()->topWindow(), win);
  // Makes win passive again. Without this the next click would land on an active window's zoom
  // icon and zoom it.
  other->focus();
  term.pushClick(at(36, 0));
  app.run();
  EXPECT_FALSE(win->isZoomed());
  EXPECT_EQ(app.desktop()->topWindow(), win);
}

TEST_F(WindowFixture, ClickOnAPassiveWindowsTitleStartsDraggingAtOnce) {
  app.insertWindow(new Window(Rect(50, 15, 80, 23), "", 2));
  term.pushDrag(at(10, 0), at(12, 0));
  app.run();
  // A single press both focuses the window and grabs it: two columns to the right take x from 5 to
  // 7.
  EXPECT_EQ(win->origin, (Point{7, 3}));
}

TEST_F(WindowFixture, CloseIconReleasedElsewhereDoesNothing) {
  // The press is on the close icon but the release is five rows lower, and the icon acts only if
  // the button is let go over it.
  term.pushDrag(at(3, 0), at(3, 5));
  app.run();
  EXPECT_FALSE(destroyed);
}

TEST_F(WindowFixture, CloseSentToTheDesktopReachesTheFocusedWindowWhichMayRefuse) {
  auto* other = new TestWindow(Rect(0, 0, 30, 8), "", 2);
  app.insertWindow(other);
  other->mayClose = false;
  message(app.desktop(), evCommand, cmClose);
  EXPECT_EQ(app.desktop()->topWindow(), other);  // refused
  other->mayClose = true;
  message(app.desktop(), evCommand, cmClose);
  EXPECT_EQ(app.desktop()->topWindow(), win);  // the one below is focused now
  EXPECT_TRUE(win->getState(sfActive));
  message(app.desktop(), evCommand, cmClose);
  EXPECT_TRUE(destroyed);
}

TEST_F(WindowFixture, FrameViewsShowOnlyWhileTheWindowIsActive) {
  auto* bar = new ScrollBar(Rect(39, 1, 40, 11));
  win->insertFrameView(bar);
  EXPECT_TRUE(bar->getState(sfVisible));
  auto* other = app.insertWindow(new Window(Rect(50, 10, 80, 20), "", 2));
  EXPECT_FALSE(bar->getState(sfVisible));
  app.drawScreen();
  // Column 39 and row 1 of the window are screen (44, 5), the top cell of the scroll bar, where
  // either the frame line or the bar's arrow shows.
  EXPECT_EQ(term.text(44, 5, 1), "│");  // the passive frame, no arrow
  other->close();
  EXPECT_TRUE(bar->getState(sfVisible));
  app.drawScreen();
  EXPECT_EQ(term.text(44, 5, 1), "▲");
}

TEST_F(WindowFixture, WindowInsertedWithoutTheFocusStaysPassive) {
  auto* hidden = new Window(Rect(0, 0, 30, 10), "", 2);
  auto* bar = new ScrollBar(Rect(29, 1, 30, 9));
  hidden->insertFrameView(bar);
  // Hidden before insertion, so that it is not given the focus when it joins the desktop.
  hidden->hide();
  app.insertWindow(hidden);
  EXPECT_FALSE(hidden->getState(sfActive));
  EXPECT_FALSE(bar->getState(sfVisible));
  auto* below = new Window(Rect(0, 0, 30, 10), "", 3);
  // Goes into the desktop directly rather than through insertWindow, and win must stay the active
  // window.
  app.desktop()->insertBefore(below, win);
  EXPECT_FALSE(below->getState(sfActive));
  EXPECT_TRUE(win->getState(sfActive));
}

}  // namespace
}  // namespace nokturn::toolkit
