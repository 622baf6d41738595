// The application as the user meets it: menu bar, submenus, shortcut keys, command enabling, the
// date arithmetic of the report commands, "Zavři všechny", the clock and the about box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/minima_app_fixture.h"
#include "app/report_windows.h"
#include "astro/calendar.h"
#include "editor/editor_window.h"
#include "editor/file_editor.h"
#include "toolkit/base/commands.h"
#include "toolkit/views/palette.h"

namespace nokturn::app {
namespace {

using namespace toolkit;

// An empty shortcut means the item has none, so only blanks may stand between its text and the
// box's right side.
struct ItemRow {
  std::string text;
  std::string shortcut;
};

// Checks that the open submenu shows the items top to bottom, each with its shortcut at its right.
void ExpectSubmenu(const MemoryTerminal& terminal, const std::vector<ItemRow>& items) {
  // Row 0 is the menu bar, and the search steps y before it looks, so it starts at row 1. y
  // carries over from item to item, which enforces the order: each item must lie below the one
  // before it. Rows that match nothing, such as separators, are skipped, so an extra item in the
  // menu goes unnoticed.
  int y = 0;
  for (const ItemRow& item : items) {
    SCOPED_TRACE(item.text);
    // The next row whose item is this text, then blanks, the shortcut and the box's side.
    bool found = false;
    while (!found && ++y < terminal.height()) {
      const std::string row = terminal.row(y);
      // A match here is only a candidate, since one item's text can begin another's. "Ulož" also
      // matches the row of "Ulož jako", but what follows there is "jako" and not "F2 │", so the
      // search goes on to the next row.
      const std::size_t at = row.find("│ " + item.text + " ");
      if (at == std::string::npos) continue;
      std::string rest = row.substr(at + std::string("│ ").size() + item.text.size());
      rest = rest.substr(rest.find_first_not_of(' '));
      // rfind with position 0 tests whether the rest starts with the expected text. Including the
      // box's side makes the shortcut match whole, so "F2" would not pass for a longer name.
      found = rest.rfind(item.shortcut.empty() ? "│" : item.shortcut + " │", 0) == 0;
    }
    // ASSERT leaves only this helper. The calling step still pushes its Esc keys afterwards, so
    // one wrong menu does not keep the following ones from being checked.
    ASSERT_TRUE(found) << terminal.screenText();
  }
}

TEST_F(MinimaAppTest, MenuBarAndStatusLineAtStart) {
  terminal.onEmpty([&] {
    // The row must begin with this text; trailing cells are not compared. The clock takes 24 cells
    // with its closing blank, so 56 blanks fill the rest of the 80 columns.
    EXPECT_EQ(Row(0).find("  Soubory    Editace    Jedna noc    Jedna proměnná    Změny  "), 0u) << Row(0);
    // The status line has no labels: only the clock at its right end.
    EXPECT_EQ(Row(24), std::string(56, ' ') + "ÚT 22.12.2026  21:00:00 ");
  });
  Run();
}

TEST_F(MinimaAppTest, SubmenusShowTheirItemsShortcutsAndTodaysDates) {
  struct Case {
    KeyCode key;
    std::vector<ItemRow> items;
  };
  // The steps queued below run inside Run(), after the loop has ended, and they refer to these
  // elements, so the table has to live until Run() returns. The end date of the star report is 28
  // days after today: 22.12.2026 gives 19. 1.2027, with a blank in place of a leading zero.
  const std::vector<Case> cases = {
      {kbAltS,
       {{"Ulož", "F2"},
        {"Ulož jako", ""},
        {"Zavři", "Alt+F3"},
        {"Zavři všechny", ""},
        {"Vytiskni", "Alt+T"},
        {"Program", "Alt+Q"},
        {"Popis", "F1"},
        {"Popis hvězd", "Alt+H"},
        {"Konec", "Alt+X"}}},
      {kbAltE,
       {{"Zpět", "Alt+Back"},
        {"Smazat s úschovou", "Shift+Del"},
        {"Zkopírovat do úschovy", "Ctrl+Ins"},
        {"Vložit úschovu", "Shift+Ins"},
        {"Smazat", "Ctrl+Del"},
        {"Najdi", "Alt+F"},
        {"Zaměň", "Alt+R"},
        {"Další", "Alt+D"},
        {"Kaskada", "Alt+K"},
        {"Další okno", "F6"},
        {"Minulé okno", "Shift+F6"},
        {"Velikost okna", "F5"}}},
      {kbAltN,
       {{"Předpověď na dnes", "Alt+A"},
        {"Předpověď na zítřek", "Alt+B"},
        {"Předpověď na pátek", ""},
        {"Předpověď na sobotu", ""},
        {"Předpověď na další pátek", ""},
        {"Předpověď na další sobotu", ""},
        {"Předpověď na UT 22.12.2026", ""},
        {"Změna datumu", ""},
        {"Předpověď do UT 22.12.2026", ""},
        {"Graf noci", ""}}},
      {kbAltJ,
       {{"Předpovědi viditelných minim", ""},
        {"Předpovědi všech minim", ""},
        {"Předpověď od: UT 22.12.2026", ""},
        {"Předpověď do: UT 19. 1.2027", ""},
        {"Jméno proměnné: BETA Per", ""}}},
      {kbAltZ,
       {{"Přehled všech proměnných", "Alt+P"},
        {"Viditelnost hvězd", "Alt+V"},
        {"Výpis hvězd na jednu noc", "Alt+Y"},
        {"Nová data hvězd", "F3"},
        {"Místo pozorování", "Alt+M"}}},
  };
  for (const Case& c : cases) {
    // Opening and checking are separate steps because a pushed key takes effect only after the
    // step returns. A check made in this step would still see the menu closed.
    terminal.onEmpty([&] { terminal.pushKey(c.key); });
    terminal.onEmpty([&] {
      ExpectSubmenu(terminal, c.items);
      // Both Escs are used up before the next step runs, so the next case's key does not meet this
      // submenu.
      terminal.pushKey(kbEsc);
      terminal.pushKey(kbEsc);
    });
  }
  Run();
}

TEST_F(MinimaAppTest, CommandsThatNeedAWindowOrAnEditorAreDimmed) {
  const std::uint8_t dimmed = PaletteAttribute(PaletteKind::Colour, PaletteRole::MenuDisabled);
  const std::uint8_t normal = PaletteAttribute(PaletteKind::Colour, PaletteRole::MenuNormal);
  auto attrOf = [&](const std::string& text) {
    // The blank after the text has the item's colour (its hot letter has another).
    const Point at = terminal.find("│ " + text + " ");
    // Counts screen cells, not bytes: UTF-8 continuation bytes have the top bits 10 and are left
    // out. "Ulož jako" is 10 bytes but 9 cells.
    int cells = 0;
    for (unsigned char c : std::string(text)) cells += (c & 0xC0) != 0x80;
    // at.x is the box's side, so the text starts at at.x + 2 and the blank after it is at at.x + 2
    // + cells, 11 to the right of the side for "Ulož jako".
    return terminal.attrAt(at.x + 2 + cells, at.y);
  };
  terminal.onEmpty([&] { terminal.pushKey(kbAltS); });
  terminal.onEmpty([&] {
    for (const char* text : {"Ulož jako", "Zavři všechny", "Vytiskni"}) EXPECT_EQ(attrOf(text), dimmed) << text;
    // "Zavři" stays enabled though no window is open. Its text also begins the dimmed "Zavři
    // všechny" further down, so this check needs the search to find the upper row.
    for (const char* text : {"Zavři", "Program", "Popis hvězd", "Konec"}) EXPECT_EQ(attrOf(text), normal) << text;
    terminal.pushKey(kbEsc);
    terminal.pushKey(kbAltE);
  });
  terminal.onEmpty([&] {
    for (const char* text : {"Smazat s úschovou", "Vložit úschovu", "Najdi", "Další", "Kaskada"}) {
      EXPECT_EQ(attrOf(text), dimmed) << text;
    }
    // The window commands are enabled even with no window on the desktop, unlike the editor
    // commands and "Kaskada" above.
    for (const char* text : {"Další okno", "Minulé okno", "Velikost okna"}) EXPECT_EQ(attrOf(text), normal) << text;
    terminal.pushKey(kbEsc);
  });
  Run();
}

TEST_F(MinimaAppTest, OneNightCommandsStartOnTheirDays) {
  const double today = settings.today.dayValue;  // Tuesday 22.12.2026
  struct Case {
    std::vector<KeyCode> keys;
    double firstNight;
  };
  // The letter after Alt+N picks the item, and it need not be the first of its distinguishing
  // word: tomorrow is 't', because 'z' opens the date change. From a Tuesday, Friday is 3 days
  // ahead and Saturday 4, and the second pair adds a week: 10 and 11.
  const std::vector<Case> cases = {
      {{kbAltA}, today},  // with the menu closed
      {{kbAltB}, today + 1},       {{kbAltN, 'e'}, today},
      {{kbAltN, 't'}, today + 1},  {{kbAltN, 'p'}, today + 3},  // Friday 25.12.
      {{kbAltN, 's'}, today + 4},                               // Saturday 26.12.
      {{kbAltN, 'k'}, today + 10},                              // the Friday after
      {{kbAltN, 'u'}, today + 11}, {{kbAltN, 'n'}, today},      // the chosen night, today at start
  };
  // All keys can be queued at once because the reports are recorded, not run, so no window opens
  // to take the keys of the next case. The calls arrive in the order of the table.
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) terminal.pushKey(k);
  }
  Run();
  // The count must stop the test on a mismatch, since the loop below indexes nights by case.
  ASSERT_EQ(nights.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nights[i].firstNight, cases[i].firstNight);
    // The last night is passed on as it stands, even when it is before the first: the 'u' case
    // starts at today + 11 and still ends today.
    EXPECT_EQ(nights[i].lastNight, today);  // nightsUntil
  }
}

TEST_F(MinimaAppTest, FridayCommandsOnAFridayAndASaturday) {
  for (const char* day : {"25.12.2026", "26.12.2026"}) {
    SCOPED_TRACE(day);
    // Each pass of the loop makes a new application in Run(), so settings must be replaced before
    // it. The recorded nights belong to the fixture and would otherwise pile up from the first day
    // to the second.
    settings = StartUpSettings("/nowhere/", "katal.dat", false, day, "");
    nights.clear();
    terminal.pushKey(kbAltN);
    terminal.pushText("p");
    terminal.pushKey(kbAltN);
    terminal.pushText("k");
    Run();
    ASSERT_EQ(nights.size(), 2u);
    // On a Friday, "pátek" means today. On Saturday 26.12. the next one is 1.1.2027, 6 days on.
    // "Další pátek" is a week later in both cases.
    const double offset = std::string(day) == "25.12.2026" ? 0 : 6;
    EXPECT_EQ(nights[0].firstNight, settings.today.dayValue + offset);
    EXPECT_EQ(nights[1].firstNight, settings.today.dayValue + offset + 7);
  }
}

// The letters are easy to swap: 'm' is the report of visible minima and 'v' the one of all minima,
// so allMinima is false in the first call and true in the second.
TEST_F(MinimaAppTest, OneStarCommandsPassTheStarAndItsDates) {
  settings.starName = "RZ Cas";
  terminal.pushKey(kbAltJ);
  terminal.pushText("m");
  terminal.pushKey(kbAltJ);
  terminal.pushText("v");
  Run();
  ASSERT_EQ(starCalls.size(), 2u);
  EXPECT_EQ(starCalls[0].from, settings.starFrom.dayValue);
  EXPECT_EQ(starCalls[0].to, settings.starFrom.dayValue + 28);
  EXPECT_EQ(starCalls[0].starName, "RZ Cas");
  EXPECT_FALSE(starCalls[0].allMinima);
  EXPECT_TRUE(starCalls[1].allMinima);
}

TEST_F(MinimaAppTest, ChangedNightDateShowsInTheMenuAndReachesTheReport) {
  terminal.pushKey(kbAltN);
  terminal.pushText("z");
  terminal.onEmpty([&] {
    // Pushed in a later step, so that the date goes to the dialog opened by 'z'. Enter accepts it
    // before Alt+N opens the menu again, which must then show the new date.
    terminal.pushText("5.3.1996");
    terminal.pushKey(kbEnter);
    terminal.pushKey(kbAltN);
  });
  terminal.onEmpty([&] {
    // A typed date is shown with zeros filled in: 5.3.1996 becomes 05.03.1996.
    EXPECT_TRUE(OnScreen("│ Předpověď na UT 05.03.1996 ")) << terminal.screenText();
    terminal.pushText("n");
  });
  Run();
  ASSERT_EQ(nights.size(), 1u);
  EXPECT_EQ(nights[0].firstNight, astro::DayFromDate(5, 3, 1996));
}

TEST_F(MinimaAppTest, StatusLineKeysOpenTheMenuAndQuit) {
  terminal.pushKey(kbF10);
  terminal.onEmpty([&] {
    EXPECT_NE(terminal.attrAt(2, 0), PaletteAttribute(PaletteKind::Colour, PaletteRole::MenuNormal));  // bar active
    terminal.pushKey(kbEsc);
    terminal.pushKey(kbEsc);
    terminal.pushKey(kbAltX);
  });
  // Runs only if the program asks for more input after Alt+X. In a passing test this step is left
  // over in the queue.
  terminal.onEmpty([&] { ADD_FAILURE() << "Alt+X did not end the program"; });
  Run();
  EXPECT_EQ(constructions, 1);
}

TEST_F(MinimaAppTest, CloseAllIsDeadUntilEnabledThenMakesTheApplicationAnewKeepingTheSettings) {
  terminal.pushKey(kbAltS);
  terminal.pushText("v");  // disabled: nothing happens
  terminal.pushKey(kbEsc);
  terminal.pushKey(kbEsc);
  // "Zavři všechny" ends the running application and a second one is made, which constructions
  // counts. The fixture's app pointer is set again each time, so the later steps read it afresh
  // and must not keep the old pointer. The settings belong to the fixture and outlive both.
  terminal.onEmpty([&] {
    EXPECT_EQ(constructions, 1);
    settings.starName = "RZ Cas";
    app->RebuildMenuBar();
    app->enableCommand(cmCloseAll);  // as the first window would
    terminal.pushKey(kbAltS);
    terminal.pushText("v");
  });
  terminal.onEmpty([&] {
    EXPECT_EQ(constructions, 2);
    // Enabling belongs to the application, so what the first one had enabled is disabled again in
    // the second.
    EXPECT_FALSE(app->commandEnabled(cmCloseAll));
    EXPECT_EQ(app->windowCounter, 0);
    terminal.pushKey(kbAltJ);
  });
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen("│ Jméno proměnné: RZ Cas ")) << terminal.screenText();
    terminal.pushKey(kbEsc);
  });
  Run();
  EXPECT_EQ(settings.starName, "RZ Cas");
}

// A window that notes the commands that reach it.
class CommandLog : public Window {
 public:
  explicit CommandLog(std::vector<std::uint16_t>& log) : Window(Rect(0, 0, 30, 10), "", 0), log_(log) {}
  void handleEvent(Event& event) override {
    // Noted before the base class handles the event, so the log holds the command as it was
    // delivered.
    if (event.what == evCommand) log_.push_back(event.message.command);
    Window::handleEvent(event);
  }

 private:
  // Owned by the test, which reads it after Run() has returned and the application is gone. It
  // must outlive the window.
  std::vector<std::uint16_t>& log_;
};

TEST_F(MinimaAppTest, PrintReachesTheFocusedWindowAsTheEditorsPrintCommand) {
  std::vector<std::uint16_t> log;
  terminal.pushKey(kbAltT);  // disabled before any window opens
  terminal.onEmpty([&] {
    app->insertWindow(new CommandLog(log));
    // This bare window enables nothing itself, so the command is switched on by hand. Printing is
    // then asked for twice, by shortcut and by menu letter, and both ways must give the same pair
    // of commands.
    app->enableCommand(cmPrint);
    terminal.pushKey(kbAltT);
    terminal.pushKey(kbAltS);
    terminal.pushText("t");
  });
  Run();
  // The focused window sees cmPrint first, then the application sends it cmEditorPrint.
  EXPECT_EQ(log, (std::vector<std::uint16_t>{cmPrint, editor::cmEditorPrint, cmPrint, editor::cmEditorPrint}));
}

TEST_F(MinimaAppTest, ClockReplacesItsPlaceholderAndFollowsTheTime) {
  std::vector<ClockReading> readings = {{2026, 12, 24, 4, 23, 59, 58}, {2026, 12, 24, 4, 23, 59, 59}};
  // Index of the reading the clock returns. Only the step below moves it, so time stands still
  // however often the application asks.
  std::size_t next = 0;
  MinimaApp made(terminal,
                 AppContext{settings, stars, editors, [&] { return readings[std::min(next, readings.size() - 1)]; }});
  made.drawScreen();
  // Before the loop runs, the placeholder starts at column 65, while the real time starts at 71:
  // the clock begins at 56, and day, date and blanks take 15 cells.
  EXPECT_EQ(terminal.text(65, 24, 14), "00:00:00      ");
  terminal.onEmpty([&] {
    EXPECT_EQ(terminal.text(56, 24, 24), "ČT 24.12.2026  23:59:58 ");
    EXPECT_EQ(terminal.attrAt(56, 24), PaletteAttribute(PaletteKind::Colour, PaletteRole::StatusNormal));
    next = 1;
    // A key without meaning gives the loop one more event to take, so the clock is read again
    // before the input runs out and run() returns.
    terminal.pushKey(kbNoKey);
  });
  made.run();
  EXPECT_EQ(terminal.text(56, 24, 24), "ČT 24.12.2026  23:59:59 ");
}

TEST_F(MinimaAppTest, AboutBoxIsPlacedAndCentred) {
  terminal.pushKey(kbAltQ);
  terminal.onEmpty([&] {
    // 40 by 13 at (20, 6) of the application: the desktop starts one row lower.
    EXPECT_EQ(terminal.find("╔").x, 20);
    EXPECT_EQ(terminal.find("╔").y, 7);
    // The box's 13 rows start at row 7, so the bottom one is 7 + 13 - 1 = 19.
    EXPECT_EQ(terminal.find("╝").y, 19);
    EXPECT_TRUE(OnScreen("Information"));
    const Point version = terminal.find("v2.8  1995");
    // The box's middle is column 20 + 20, and half of the 10 cells of the text lies to its left,
    // giving 35.
    EXPECT_EQ(version.x, 20 + 20 - 5);
    EXPECT_GE(terminal.find("nokturn").x, 0);
    terminal.pushKey(kbEnter);
  });
  terminal.onEmpty([&] { EXPECT_FALSE(OnScreen("v2.8")); });
  Run();
}

TEST_F(MinimaAppTest, TheEditorsOutOfMemoryMessageStopsTheReportAndSaysSo) {
  terminal.onEmpty([&] {
    editor::EditorDialogRequest request;
    request.kind = editor::EditorDialogKind::OutOfMemory;
    editors.ask(request);
  });
  terminal.onEmpty([&] {
    // The flag is already set while the message is still on the screen, before the user has
    // answered it.
    EXPECT_TRUE(app->reportAborted);
    EXPECT_TRUE(OnScreen("Error"));
    EXPECT_TRUE(OnScreen("Není dostatek paměti"));
    terminal.pushKey(kbEnter);
  });
  Run();
}

// F2 in a window whose file cannot be made: the error box names the file, breaking its path after
// a "/", and says why.
TEST_F(MinimaAppTest, ASaveThatFailsSaysWhy) {
  terminal.onEmpty([&] {
    editor::EditorWindow* window = OpenReportWindow(*app, "", true);
    ASSERT_NE(window, nullptr);
    // Naming the file directly lets F2 save at once. The directory does not exist, so creating the
    // file fails.
    window->editor->fileName = "/nowhere/pozorovani/prosinec/2026/NOC.TXT";
    terminal.pushText("text");
    terminal.pushKey(kbF2);
  });
  terminal.onEmpty([&] {
    const Point words = terminal.find("Error creating file");
    ASSERT_GE(words.x, 0);
    // Each message line is 35 cells wide. The path up to its last "/" takes 34, and the name with
    // its full stop would make 42, so the name moves to the next line.
    EXPECT_EQ(terminal.text(words.x, words.y + 1, 35), "/nowhere/pozorovani/prosinec/2026/ ");
    EXPECT_EQ(terminal.text(words.x, words.y + 2, 35), "NOC.TXT.                           ");
    EXPECT_EQ(terminal.text(words.x, words.y + 3, 35), "No such file or directory.         ");
    terminal.pushKey(kbEnter);
  });
  Run();
}

TEST_F(MinimaAppTest, SmallAndResizedTerminalsKeepWorking) {
  // Too small for the about box, which is 40 by 13 placed at column 20, so dialogs have to cope
  // with less room than they ask for.
  toolkit::MemoryTerminal small(40, 12);
  MinimaApp made(small, AppContext{settings, stars, editors, [&] { return clock; }});
  // Each visit ends with the keys that leave what it opened; otherwise the leftover window would
  // take the keys of the next visit.
  const std::vector<std::vector<KeyCode>> visits = {
      {kbAltY, kbEsc},   {kbAltV, kbEsc}, {kbAltJ, 'j', kbEsc},   {kbAltN, 'z', kbEsc},
      {kbAltQ, kbEnter}, {kbF3, kbEsc},   {kbAltS, kbEsc, kbEsc}, {kbAltZ, kbEsc, kbEsc},
  };
  for (const auto& keys : visits) {
    for (KeyCode k : keys) small.pushKey(k);
  }
  // A resize while a dialog runs; the clock follows the bottom-right corner.
  small.pushKey(kbAltV);
  // Queued behind Alt+V with no step between, so the dialog's own loop receives the resize.
  small.pushResize(80, 25);
  small.onEmpty([&] {
    EXPECT_GE(small.find("Viditelnost hvězd").x, 0);
    EXPECT_EQ(small.text(56, 24, 23), "ÚT 22.12.2026  21:00:00");
    small.pushKey(kbEsc);
    small.pushResize(40, 12);
  });
  // The clock starts 24 columns from the right edge on the last row: 80 - 24 = 56 before, and now
  // 40 - 24 = 16 on row 11.
  small.onEmpty([&] { EXPECT_EQ(small.text(16, 11, 23), "ÚT 22.12.2026  21:00:00"); });
  made.run();
  EXPECT_EQ(settings.altitudeText, "20");
}

}  // namespace
}  // namespace nokturn::app
