// The application: window insertion and dialog execution with their failure paths, quitting,
// re-laying on resize (tiny terminals too), the idle hook and sleeping, flushing only changes,
// palettes, command enabling and its one notice, the cursor.
#include <gtest/gtest.h>

#include "support/view_harness.h"
#include "toolkit/controls/scroll_bar.h"

namespace nokturn::toolkit {
namespace {

using support::Log;
using support::Recorder;
using support::StandardKeys;
using support::TestApp;
using support::TestWindow;

// Exercises the application object from start to quit on an in-memory terminal, mostly through a
// variant that counts its idle calls. Input is queued and run() or a modal call consumes it;
// callbacks registered with onEmpty fire one at a time when the queue is empty, and there the
// tests look at the running state, change it or push more input. With nothing more to come, the
// loops end by themselves, and a modal dialog then returns cmCancel. Tests that need to know
// whether a key or the lack of input ended a loop ask inputRanOut or set a flag in a callback.
class CountingApp : public TestApp {
 public:
  explicit CountingApp(Terminal& t) : TestApp(t, {}, StandardKeys()) {}
  void idle() override {
    // The inherited idle work has to go on, as pending notices are sent from there.
    TestApp::idle();
    ++idleCalls;
  }
  int idleCalls = 0;
};

struct InsertCase {
  const char* what;
  bool usable;
  // If set, a window that won't release the focus is inserted first.
  bool focusedRefuses;
  bool inserted;
};

void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.what; }

class InsertWindow : public ::testing::TestWithParam<InsertCase> {};

// A window whose view will not let go of the focus (as a control with a bad entry would).
class Clinging : public Window {
 public:
  Clinging() : Window(Rect(0, 0, 30, 10), "", 1) {}
  // Refuses only the release of the focus. Its answer to the other questions is yes, so it can
  // itself be inserted.
  bool valid(std::uint16_t command) override { return command != cmReleasedFocus; }
};

TEST_P(InsertWindow, InsertsOrDestroys) {
  const InsertCase& c = GetParam();
  MemoryTerminal term;
  CountingApp app(term);
  // Stays null when there is no earlier window, which is also the expected top window after a
  // failed insertion on an empty desktop.
  Window* before = c.focusedRefuses ? app.insertWindow(new Clinging) : nullptr;
  bool destroyed = false;
  auto* w = new TestWindow(Rect(5, 5, 40, 15), "", 2, &destroyed);
  w->usable = c.usable;
  Window* got = app.insertWindow(w);
  EXPECT_EQ(got != nullptr, c.inserted);
  // A refused window is destroyed at once, so after a failure w must not be used, only the flag.
  EXPECT_EQ(destroyed, !c.inserted);
  // A failed insertion leaves the earlier focus where it was.
  EXPECT_EQ(app.desktop()->topWindow(), c.inserted ? got : before);
}

INSTANTIATE_TEST_SUITE_P(Toolkit, InsertWindow,
                         ::testing::Values(InsertCase{"a usable window is inserted and focused", true, false, true},
                                           InsertCase{"a window that is not valid is destroyed", false, false, false},
                                           InsertCase{"the focused window refusing to let go", true, true, false}));

TEST(Program, HiddenWindowIsInsertedWithoutTakingTheFocus) {
  MemoryTerminal term;
  CountingApp app(term);
  Window* shown = app.insertWindow(new Window(Rect(0, 0, 30, 10), "", 1));
  auto* hidden = new Window(Rect(0, 0, 30, 10), "", 2);
  hidden->hide();
  // The insertion succeeds and returns the window; only the focus stays with the visible one.
  EXPECT_EQ(app.insertWindow(hidden), hidden);
  EXPECT_EQ(app.desktop()->topWindow(), shown);
}

TEST(Program, ADialogThatIsNotValidIsCancelledAndKeepsTheData) {
  struct Unusable : Dialog {
    Unusable() : Dialog(Rect(0, 0, 30, 8), "") {}
    // The dialog is asked with cmValid before it runs. Saying no there ends the call with
    // cmCancel, and the record is neither used nor changed.
    bool valid(std::uint16_t command) override { return command != cmValid && Dialog::valid(command); }
  };
  MemoryTerminal term;
  CountingApp app(term);
  DialogRecord data{std::string("kept")};
  EXPECT_EQ(app.executeDialog(new Unusable, &data), cmCancel);
  EXPECT_EQ(data, DialogRecord{std::string("kept")});
  // A null dialog counts as cancelled, so callers need no check of their own.
  EXPECT_EQ(app.executeDialog(nullptr, &data), cmCancel);
}

TEST(Program, QuitAsksTheWindowsFirst) {
  MemoryTerminal term;
  CountingApp app(term);
  auto* w = new TestWindow(Rect(0, 0, 30, 10), "", 1);
  // The window's refusal stops the quit, so the loop goes on and reaches the callback. That lets
  // the window close and asks again.
  w->mayClose = false;
  app.insertWindow(w);
  term.pushKey(kbAltX);
  bool ranOn = false;
  term.onEmpty([&] {
    ranOn = true;
    w->mayClose = true;
    term.pushKey(kbAltX);
  });
  app.run();
  EXPECT_TRUE(ranOn);
  EXPECT_FALSE(term.inputRanOut());  // the second Alt+X ended it
}

TEST(Program, InputRunningOutEndsNestedModalLoops) {
  struct OpensDialog : CountingApp {
    using CountingApp::CountingApp;
    // Runs a dialog's loop inside the handling of an event, so two loops are active when the input
    // runs out. Both must end: the inner one with cmCancel, then the application's.
    void handleEvent(Event& e) override {
      if (e.what == evKeyDown && e.keyDown.keyCode == kbF2) {
        // Cleared before the nested loop starts, because this same event is still held by the
        // outer loop when the dialog returns.
        clearEvent(e);
        result = executeDialog(new Dialog(Rect(0, 0, 30, 8), ""), nullptr);
        return;
      }
      CountingApp::handleEvent(e);
    }
    std::uint16_t result = 0;
  };
  MemoryTerminal term;
  OpensDialog app(term);
  term.pushKey(kbF2);
  app.run();
  EXPECT_TRUE(term.inputRanOut());
  EXPECT_EQ(app.result, cmCancel);
}

struct SizeCase {
  int w;
  int h;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class Relayout : public ::testing::TestWithParam<SizeCase> {};

TEST_P(Relayout, KeepsBarsOnTheEdgesAndWindowsInside) {
  const auto [w, h] = GetParam();
  MemoryTerminal term;
  CountingApp app(term);
  Window* plain = app.insertWindow(new Window(Rect(40, 8, 75, 20), "", 1));
  Window* zoomed = app.insertWindow(new Window(Rect(0, 0, 30, 10), "", 2));
  zoomed->zoom();
  // The resize stands first in the queue, so both menu keys are handled with the new layout, even
  // at 1 by 1 and 0 by 0.
  term.pushResize(w, h);
  term.pushKey(kbF10);  // the menu opens and closes in the new size
  term.pushKey(kbEsc);
  app.run();
  EXPECT_EQ(app.getExtent(), Rect(0, 0, w, h));
  EXPECT_EQ(app.buffer().width(), w);
  EXPECT_EQ(app.menuBar()->getBounds(), Rect(0, 0, w, std::min(1, h)));
  // The menu bar gets the first row and the status line the last one, if there is one left. With h
  // = 25 it is row 24; with h = 1 the rectangle runs from 1 to 1 and is empty; with h = 0 both
  // bars are empty.
  EXPECT_EQ(app.statusLine()->getBounds(), Rect(0, std::max(std::min(1, h), h - 1), w, h));
  const Rect d = app.desktop()->getBounds();
  // The desktop gets what lies between the bars: rows 1 to 23 for h = 25, two rows for h = 4, none
  // for h = 1 or 0.
  EXPECT_EQ(d, Rect(0, std::min(1, h), w, std::max(std::min(1, h), h - 1)));
  EXPECT_TRUE(zoomed->isZoomed());
  // A window that still fits lies inside the desktop; a larger one starts at its top left.
  const Rect p = plain->getBounds();
  EXPECT_GE(p.a.x, 0);
  EXPECT_GE(p.a.y, 0);
  // The plain window is 35 wide and 12 high, and each direction is checked alone. At 40 by 12 the
  // desktop is 40 by 10, so only the right edge must fit.
  if (d.width() >= 35) {
    EXPECT_LE(p.b.x, d.width());
  }
  if (d.height() >= 12) {
    EXPECT_LE(p.b.y, d.height());
  }
  EXPECT_GT(term.flushes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Toolkit, Relayout,
                         ::testing::Values(SizeCase{40, 12}, SizeCase{132, 50}, SizeCase{20, 4}, SizeCase{1, 1},
                                           SizeCase{0, 0}, SizeCase{80, 25}));

TEST(Program, ResizeWhileADialogRunsKeepsItInside) {
  MemoryTerminal term;
  CountingApp app(term);
  auto* d = new Dialog(Rect(30, 10, 70, 19), "");
  // Queued before the dialog starts, so the dialog's own modal loop handles the resize.
  term.pushResize(40, 12);
  term.onEmpty([&] {
    // The dialog is 40 by 9 and the desktop shrinks to 40 by 10. It keeps its size and moves to
    // column 40 - 40 = 0 and row 10 - 9 = 1.
    EXPECT_EQ(d->getBounds(), Rect(0, 1, 40, 10));
    EXPECT_EQ(term.text(0, 2, 1), "╔");
    term.pushKey(kbEsc);
  });
  EXPECT_EQ(app.executeDialog(d, nullptr), cmCancel);
}

TEST(Program, WindowsAndDialogsLaidOutForABiggerScreenAreMovedInside) {
  MemoryTerminal term(40, 12);
  CountingApp app(term);
  Window* w = app.insertWindow(new Window(Rect(50, 15, 80, 23), "", 1));
  // The window is 30 by 8 and fits, so it only moves: 40 - 30 = 10 and 10 - 8 = 2.
  EXPECT_EQ(w->getBounds(), Rect(10, 2, 40, 10));
  Window* wide = app.insertWindow(new Window(Rect(2, 1, 77, 23), "", 2));
  // At 75 by 22 this one can't fit and is cut down to the desktop.
  EXPECT_EQ(wide->getBounds(), Rect(0, 0, 40, 10));
  auto* d = new Dialog(Rect(30, 10, 70, 19), "");
  term.onEmpty([&] { EXPECT_EQ(d->getBounds(), Rect(0, 1, 40, 10)); });
  app.executeDialog(d, nullptr);
  auto* direct = new Dialog(Rect(30, 10, 60, 19), "");
  term.onEmpty([&] { EXPECT_EQ(direct->getBounds(), Rect(10, 1, 40, 10)); });
  // Running a dialog through execView moves it inside as well, but leaves it with the caller,
  // hence the delete.
  app.desktop()->execView(direct);
  delete direct;
  auto* large = new Dialog(Rect(10, 5, 70, 20), "");  // controls laid out for 60 by 15 stay where they are
  // Unlike a window, a dialog that is too large keeps its size and starts at the top left.
  term.onEmpty([&] { EXPECT_EQ(large->getBounds(), Rect(0, 0, 60, 15)); });
  app.executeDialog(large, nullptr);
}

TEST(Program, WindowMadeOnATinyScreenReachesItsSmallestSizeWhenTheScreenGrows) {
  MemoryTerminal term(12, 5);
  CountingApp app(term);
  auto* w = new Window(Rect(2, 1, 9, 2), "", 1);  // a view window's inset
  // The right edge, 5, lies left of the left edge, 18, and has to stay so. It is the window's
  // width of 7 less 2, and growth is added to it. Clamped to 18, it would end 13 columns too far
  // right.
  auto* bar = new ScrollBar(Rect(18, 0, 5, 1));   // laid out as an editor window's, 20 columns short
  // The bar follows the bottom edge with both its top and bottom, and only its right end follows
  // the window's width.
  bar->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  w->insertFrameView(bar);
  ASSERT_EQ(app.insertWindow(w), w);
  term.pushResize(40, 12);
  term.pushResize(80, 25);
  app.run();
  // The window keeps its origin and grows only to the smallest size, not with the further growth
  // of the screen.
  EXPECT_EQ(w->getBounds(), Rect(2, 1, 2 + kMinWindowWidth, 1 + kMinWindowHeight));
  // The frame must have grown by the same steps as the window.
  EXPECT_EQ(w->frame->getBounds(), w->getExtent());
  EXPECT_EQ(bar->getBounds(), Rect(18, kMinWindowHeight - 1, kMinWindowWidth - 2, kMinWindowHeight));
}

TEST(Program, IdleRunsWhenNothingWaitsAndTheLoopSleepsUpToTheNextSecond) {
  MemoryTerminal term;
  CountingApp app(term);
  term.pushText("abc");
  app.run();
  // All three keys are handled before the first idle call; the count would be higher if idle ran
  // between them.
  EXPECT_EQ(app.idleCalls, 1);  // the keys came without a pause
  // A timeout of zero would mean a loop that polls without sleeping; more than 1000 would miss the
  // change of the second.
  EXPECT_GT(term.lastTimeoutMs(), 0);
  EXPECT_LE(term.lastTimeoutMs(), 1000);
}

// Shows a number that a test changes.
class Counter : public View {
 public:
  explicit Counter(const Rect& r) : View(r) {}
  void draw() override { writeStr(0, 0, std::to_string(value), 0x07); }
  int value = 100;
};

TEST(Program, OnlyChangedCellsReachTheTerminal) {
  MemoryTerminal term;
  CountingApp app(term);
  auto* counter = new Counter(Rect(0, 0, 3, 1));
  app.desktop()->insert(counter);
  std::vector<long> written;
  term.onEmpty([&] { written.push_back(term.cellsWritten()); });
  term.onEmpty([&] {
    written.push_back(term.cellsWritten());
    // Only the value is changed, with no request to draw. The loop draws again by itself, and the
    // comparison with what the terminal already shows leaves one cell: 100 and 109 differ in the
    // last digit.
    counter->value = 109;
  });
  term.onEmpty([&] { written.push_back(term.cellsWritten()); });
  app.run();
  // Stops here if a callback did not fire, since the lines below index the three counts.
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0], 80 * 25);         // the first screen
  EXPECT_EQ(written[1] - written[0], 0);  // nothing changed
  EXPECT_EQ(written[2] - written[1], 1);  // one digit
}

TEST(Program, MonochromeTerminalGetsTheMonochromePaletteAndPalettesSwitch) {
  MemoryTerminal mono(80, 25, ColourSupport::Monochrome);
  CountingApp app(mono);
  // The application picks its first palette from what the terminal supports.
  EXPECT_EQ(app.palette(), PaletteKind::Monochrome);
  app.drawScreen();
  EXPECT_EQ(mono.attrAt(5, 5), PaletteAttribute(PaletteKind::Monochrome, PaletteRole::DesktopBackground));
  app.setPalette(PaletteKind::BlackWhite);
  // The same cell is read again after a new drawing; the switch has to reach the terminal.
  app.drawScreen();
  EXPECT_EQ(mono.attrAt(5, 5), PaletteAttribute(PaletteKind::BlackWhite, PaletteRole::DesktopBackground));

  MemoryTerminal colour;
  CountingApp colourApp(colour);
  EXPECT_EQ(colourApp.palette(), PaletteKind::Colour);
}

TEST(Program, PaletteTablesDifferWhereTheyMust) {
  // Monochrome uses only plain, bright, inverse and dark attributes.
  for (int r = 0; r < kPaletteRoleCount; ++r) {
    const std::uint8_t a = PaletteAttribute(PaletteKind::Monochrome, static_cast<PaletteRole>(r));
    EXPECT_TRUE(a == 0x07 || a == 0x0F || a == 0x70 || a == 0x7F || a == 0x08) << r << ": " << int(a);
  }
  // Selected and normal menu items are told apart in every palette.
  for (PaletteKind k : {PaletteKind::Colour, PaletteKind::BlackWhite, PaletteKind::Monochrome}) {
    EXPECT_NE(PaletteAttribute(k, PaletteRole::MenuNormal), PaletteAttribute(k, PaletteRole::MenuSelected));
    EXPECT_NE(PaletteAttribute(k, PaletteRole::BlueFrameActive), PaletteAttribute(k, PaletteRole::BlueFramePassive));
  }
}

TEST(Commands, SetHoldsCommandsUpTo255AndTreatsHigherOnesAsEnabled) {
  CommandSet s{cmSave, 255};
  EXPECT_TRUE(s.has(cmSave));
  EXPECT_TRUE(s.has(255));
  EXPECT_FALSE(s.has(cmCut));
  EXPECT_TRUE(s.has(256));
  // Disabling a set may name commands that are not in it, like cmCut here.
  s.disable(CommandSet{cmSave, cmCut});
  EXPECT_FALSE(s.has(cmSave));
  // Commands above 255 have no place in the set, so disabling one has no effect.
  s.disable(1000);
  EXPECT_TRUE(s.has(1000));
}

TEST(Commands, ChangesAreAnnouncedOnceFromIdle) {
  MemoryTerminal term;
  CountingApp app(term);
  Log log;
  auto* listener = new Recorder(Rect(0, 0, 1, 1), "v", log);
  listener->broadcasts = true;
  app.desktop()->insert(listener);
  term.onEmpty([&] {
    // Several changes in one round, with cmCut going off and on again. They must add up to a
    // single broadcast, sent later from idle.
    app.disableCommands({cmCut, cmCopy});
    app.enableCommand(cmCut);
    EXPECT_FALSE(app.commandEnabled(cmCopy));
    EXPECT_TRUE(app.commandEnabled(cmCut));
  });
  term.onEmpty([&] { app.enableCommand(cmCut); });  // no change: no notice
  app.run();
  // The notice has number 202. The count covers the whole run, so the second callback, which
  // enables what is enabled already, must not add one.
  EXPECT_EQ(std::count(log.begin(), log.end(), "v bc:202"), 1);
}

TEST(Commands, ApplicationStartsWithEverythingEnabled) {
  MemoryTerminal term;
  {
    // The first application is destroyed before the next one starts. Its disabled command must not
    // carry over, so the set of commands can't outlive the application.
    CountingApp app(term);
    app.disableCommand(cmSave);
  }
  CountingApp again(term);
  EXPECT_TRUE(again.commandEnabled(cmSave));
}

TEST(StatusLine, DrawsItsRowAndOnlyItemsWithText) {
  MemoryTerminal term;
  // The item without text takes no room in the row; such an item serves only its key.
  TestApp app(term, {}, {{"", kbF10, cmMenu}, {"~F1~ Help", kbF1, cmHelp}, {"~F3~ Open", kbF3, 160}});
  app.disableCommand(160);
  app.drawScreen();
  // Each item has a blank on either side: the first fills columns 0 to 8 and the second starts at
  // 9, with "F3" in columns 10 and 11.
  EXPECT_EQ(term.text(0, 24, 20), " F1 Help  F3 Open   ");
  const std::uint8_t normal = PaletteAttribute(PaletteKind::Colour, PaletteRole::StatusNormal);
  EXPECT_EQ(term.attrAt(1, 24), PaletteAttribute(PaletteKind::Colour, PaletteRole::StatusHot));
  EXPECT_EQ(term.attrAt(4, 24), normal);
  // Column 11 is in the hot part of a disabled item, and there the disabled colour wins.
  EXPECT_EQ(term.attrAt(11, 24), PaletteAttribute(PaletteKind::Colour, PaletteRole::StatusDisabled));
  EXPECT_EQ(term.attrAt(79, 24), normal);
}

TEST(StatusLine, KeysAndClicksGiveCommandsOfEnabledItemsOnly) {
  MemoryTerminal term;
  TestApp app(term, {}, {{"~F1~ Help", kbF1, cmHelp}, {"", kbF3, 160}});
  app.disableCommand(160);
  term.pushKey(kbF1);
  term.pushKey(kbF3);        // disabled: stays a key
  term.pushClick({3, 24});   // on "F1 Help"
  term.pushClick({30, 24});  // on nothing
  app.run();
  // F1 gives its command, F3 comes back as a plain key, the click on the text gives the command
  // again, and the click beside it leaves no trace.
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmHelp, 0, cmHelp}));
}

TEST(Program, BarsAndDesktopTakenOutAreForgotten) {
  MemoryTerminal term;
  TestApp app(term, {}, StandardKeys());
  app.destroy(app.statusLine());
  app.destroy(app.menuBar());
  // The application must drop its pointers when a bar is destroyed, because the resize below lays
  // out whatever bars it still has.
  EXPECT_EQ(app.statusLine(), nullptr);
  EXPECT_EQ(app.menuBar(), nullptr);
  term.pushKey(kbAltX);  // no status line: an ordinary key now
  term.pushResize(40, 12);
  app.run();
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{0}));
  // With both bars gone, the desktop takes every row of the new screen, including the first and
  // the last.
  EXPECT_EQ(app.desktop()->getBounds(), Rect(0, 0, 40, 12));
  app.destroy(app.desktop());
  // Without a desktop there is nowhere to insert, and the call reports that with null.
  EXPECT_EQ(app.insertWindow(new Window(Rect(0, 0, 30, 10), "", 1)), nullptr);
}

TEST(Program, CursorOfTheFocusedViewReachesTheTerminal) {
  struct Typing : View {
    explicit Typing(const Rect& r) : View(r) {
      options |= ofSelectable;
      showCursor();
      setCursor(3, 0);
    }
  };
  MemoryTerminal term;
  CountingApp app(term);
  auto* w = app.insertWindow(new Window(Rect(10, 5, 40, 15), "", 1));
  w->insert(new Typing(Rect(1, 1, 20, 2)));
  app.drawScreen();
  EXPECT_TRUE(term.cursorVisible());
  // The origins of the desktop, the window and the view are added to the cursor's place in the
  // view, which gives (14, 7).
  EXPECT_EQ(term.cursor(), (Point{10 + 1 + 3, 1 + 5 + 1}));
  // The new window takes the focus and holds no view with a cursor, so the cursor has to disappear
  // although the typing view still exists.
  app.insertWindow(new Window(Rect(0, 0, 5, 5), "", 2));
  app.drawScreen();
  EXPECT_FALSE(term.cursorVisible());
}

}  // namespace
}  // namespace nokturn::toolkit
