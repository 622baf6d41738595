// The settings dialogs: texts, places, Tab order, what they read and write, and how they refuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/minima_app_fixture.h"
#include "astro/calendar.h"
#include "settings/settings_file.h"
#include "support/files.h"
#include "toolkit/base/commands.h"

namespace nokturn::app {
namespace {

namespace fs = std::filesystem;
using namespace toolkit;

// The desktop begins on the second row: a dialog at (x, y) of the desktop is at (x, y + 1).
Point OnScreenAt(int x, int y) { return {x, y + 1}; }

// The layout is checked inside onEmpty(), while the dialog is still open; Esc then closes it so
// that Run() can return. Positions are written as the dialog's corner on the desktop, here (15,
// 4), plus an offset within the dialog.
TEST_F(MinimaAppTest, ColumnsDialogLayoutAndDefault) {
  terminal.pushKey(kbAltY);
  terminal.onEmpty([&] {
    EXPECT_EQ(terminal.find("╔"), OnScreenAt(15, 4));
    EXPECT_EQ(terminal.find("╝"), OnScreenAt(61, 17));
    EXPECT_TRUE(OnScreen(" Změna výpisu na jednu noc "));
    // The static text wraps over its two rows, from (6, 2) of the dialog.
    EXPECT_EQ(terminal.find("Za  předpovězené  časy  a  jasnosti"), OnScreenAt(15 + 6, 4 + 2));
    EXPECT_EQ(terminal.find("hvězd se bude vypisovat:"), OnScreenAt(15 + 6, 4 + 3));
    EXPECT_TRUE(OnScreen("(•) V,Z  (východy a západy hvězd)"));
    // "nic" on row 5 and "P,D,V,Z" on row 8 are the ends of the four choices, columnMode 0 to 3.
    EXPECT_EQ(terminal.find("nic").y, OnScreenAt(0, 4 + 5).y);
    EXPECT_EQ(terminal.find("P,D,V,Z").y, OnScreenAt(0, 4 + 8).y);
    const Point ok = terminal.find("OK");
    // These rectangles are already in screen rows: 5 + 11 is the dialog's row 4, one for the row
    // above the desktop, and row 11 of the dialog. The caption may stand anywhere on the button's
    // twelve columns.
    EXPECT_TRUE(Rect(15 + 8, 5 + 11, 15 + 20, 5 + 12).contains(ok)) << ok.x << "," << ok.y;
    const Point cancel = terminal.find("Zruš");
    EXPECT_TRUE(Rect(15 + 27, 5 + 11, 15 + 39, 5 + 12).contains(cancel)) << cancel.x << "," << cancel.y;
    terminal.pushKey(kbEsc);
  });
  Run();
  EXPECT_EQ(settings.columnMode, 2);
}

// Tab goes round three stops: the radio buttons, "OK" and "Zruš". Enter on the radio buttons
// presses "OK", so three Tabs store 3 just as no Tab does, while two Tabs stop at "Zruš" and leave
// 2.
TEST_F(MinimaAppTest, ColumnsDialogDataFlowAndTabOrder) {
  struct Case {
    std::vector<KeyCode> keys;
    std::uint16_t columnMode;
  };
  const std::vector<Case> cases = {
      {{kbDown, kbEnter}, 3},  // Enter presses the default "OK"
      {{kbUp, kbUp, kbEnter}, 0},
      {{kbDown, kbEsc}, 2},                         // Esc cancels
      {{kbDown, kbTab, kbEnter}, 3},                // radio buttons, then "OK"
      {{kbDown, kbTab, kbTab, kbEnter}, 2},         // then "Zruš"
      {{kbDown, kbTab, kbTab, kbTab, kbEnter}, 3},  // and back to the radio buttons
      {{kbShiftTab, kbEnter}, 2},                   // backwards to "Zruš"
  };
  for (const Case& c : cases) {
    // Set again before each run, because an accepted case leaves its own mode behind and the
    // arrows count from the mode the dialog opens with: from 2, Up twice gives 0 and Down gives 3.
    settings.columnMode = 2;
    terminal.pushKey(kbAltY);
    for (KeyCode k : c.keys) terminal.pushKey(k);
    Run();
    // The case's number is the distance of its address from the vector's first element, so `c` has
    // to be a reference into `cases` and not a copy.
    EXPECT_EQ(settings.columnMode, c.columnMode) << "case " << (&c - cases.data());
  }
}

TEST_F(MinimaAppTest, VisibilityDialogLayoutAndDefaults) {
  terminal.pushKey(kbAltV);
  terminal.onEmpty([&] {
    EXPECT_EQ(terminal.find("╔"), OnScreenAt(12, 6));
    EXPECT_EQ(terminal.find("╝"), OnScreenAt(66, 18));
    EXPECT_TRUE(OnScreen(" Viditelnost hvězd "));
    EXPECT_EQ(terminal.find("Výpis proměnných").y, OnScreenAt(0, 6 + 2).y);
    // The offset is column 3 of the dialog plus the blank before each button. Rows 3 to 6 hold
    // visibilityMode 0 to 3, so the mark on row 4 is mode 1.
    EXPECT_EQ(terminal.find("( ) Vypisovat všechny minima nastávající v noci"), OnScreenAt(12 + 3 + 1, 6 + 3));
    EXPECT_EQ(terminal.find("(•) Vypisovat jen minima nad obzorem"), OnScreenAt(12 + 3 + 1, 6 + 4));
    EXPECT_EQ(terminal.find("( ) Vypisovat jen minima pozorovatelná celá"), OnScreenAt(12 + 3 + 1, 6 + 5));
    EXPECT_EQ(terminal.find("( ) Vypisovat i minima pozorovatelná zčásti"), OnScreenAt(12 + 3 + 1, 6 + 6));
    EXPECT_EQ(terminal.find("Výška hvězdy nad obzorem:"), OnScreenAt(12 + 8 + 1, 6 + 7));
    EXPECT_EQ(terminal.find("°"), OnScreenAt(12 + 41, 6 + 7));
    // The field is four columns wide, with a blank on either side of the two digits. The 1 is the
    // row above the desktop, added by hand because text() is not given a point from OnScreenAt().
    EXPECT_EQ(terminal.text(12 + 36, 1 + 6 + 7, 4), " 20 ");  // the input line (36, 7, 40, 8)
    EXPECT_EQ(terminal.find("[ ] Vypisovat i vedlejší minima"), OnScreenAt(12 + 3 + 1, 6 + 8));
    const Point ok = terminal.find("Konec");
    EXPECT_TRUE(Rect(12 + 13, 7 + 10, 12 + 26, 7 + 11).contains(ok)) << ok.x << "," << ok.y;
    const Point cancel = terminal.find("Zruš");
    EXPECT_TRUE(Rect(12 + 30, 7 + 10, 12 + 42, 7 + 11).contains(cancel)) << cancel.x << "," << cancel.y;
    terminal.pushKey(kbEnter);  // accepted unchanged
  });
  Run();
  // Since Enter accepted the dialog, the values have gone into its controls and back; the text,
  // the number, the mode and the switch must come out as they went in.
  EXPECT_EQ(settings.altitudeText, "20");
  EXPECT_EQ(settings.minAltitude, 20.0);
  EXPECT_EQ(settings.visibilityMode, 1);
  EXPECT_FALSE(settings.lasting.reports.secondaryMinima);
}

TEST_F(MinimaAppTest, VisibilityDialogChoosesTheModesAndTheSecondaryMinima) {
  // The test does not create the "nokturn" directory, so the first case that saves has to make it.
  const fs::path file = support::FreshTestDirectory() / "nokturn" / "nokturn.toml";
  settings.settingsPath = file.string();
  struct Case {
    std::vector<KeyCode> keys;
    std::uint8_t visibilityMode;
    bool secondary;
  };
  // The arrows count from mode 1: Down twice gives 3, and Up twice goes to 0 and then round to 3.
  // Alt+V opens the dialog from outside but toggles the box inside it, so one Alt+V among the keys
  // ticks the box and two leave it clear.
  const std::vector<Case> cases = {
      {{kbDown, kbDown, kbEnter}, 3, false},                  // the fourth radio button
      {{kbUp, kbUp, kbEnter}, 3, false},                      // round from the first
      {{kbAltV, kbEnter}, 1, true},                           // the box's hot letter
      {{kbTab, kbTab, ' ', kbEnter}, 1, true},                // Tab: the altitude, then the box
      {{kbDown, kbDown, kbAltV, kbAltV, kbEnter}, 3, false},  // pressed twice
      {{kbAltV, kbEsc}, 1, false},                            // Cancel
      {{kbAltV, kbTab, kbTab, kbEnter}, 1, false},            // "Zruš" after the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases.data()));
    // The file is deleted first, so that its presence after Run() shows what this case did. The
    // first two cases change visibilityMode to 3 and must still leave no file: a changed mode
    // alone does not cause a save.
    fs::remove(file);
    settings.visibilityMode = 1;
    settings.lasting.reports.secondaryMinima = false;
    terminal.pushKey(kbAltV);
    for (KeyCode k : c.keys) terminal.pushKey(k);
    Run();
    EXPECT_EQ(settings.visibilityMode, c.visibilityMode);
    EXPECT_EQ(settings.lasting.reports.secondaryMinima, c.secondary);
    // A changed switch is saved; an unchanged one leaves the file alone.
    EXPECT_EQ(fs::exists(file), c.secondary);
    if (c.secondary) {
      // The comparison takes in the whole of settings.lasting, so a save that upset another
      // lasting setting would fail here as well.
      EXPECT_TRUE(settings::LoadSettings(file.string()).settings == settings.lasting);
    }
  }
  // The box shows the switch in effect, and clearing it is saved too, where the file has it.
  support::WriteFile(file, "[reports]\nsecondary = true  # EB stars\n");
  // Set by hand to agree with the file, since the test does not load it into the settings and the
  // last case left the switch off.
  settings.lasting.reports.secondaryMinima = true;
  terminal.pushKey(kbAltV);
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen("[X] Vypisovat i vedlejší minima"));
    terminal.pushKey(kbAltV);
    terminal.pushKey(kbEnter);
  });
  Run();
  EXPECT_FALSE(settings.lasting.reports.secondaryMinima);
  const std::string text = support::ReadFile(file);
  // The remark "# EB stars" has to survive: a save changes the value in its place and keeps the
  // rest of the user's line.
  EXPECT_NE(text.find("[reports]\nsecondary = false  # EB stars\n"), std::string::npos) << text;
  EXPECT_TRUE(settings::LoadSettings(file.string()).settings == settings.lasting);
}

// The switch waits for a valid altitude: 46 is over the limit of 45, so Enter is refused, and the
// tick is lost when the dialog is then cancelled. The radio choice follows another rule, see
// VisibilityDialogTakesTheRadioChoiceOfARejectedAcceptance.
TEST_F(MinimaAppTest, VisibilityDialogTakesTheSecondarySwitchOnlyWhenTheAltitudeIsAccepted) {
  terminal.pushKey(kbAltV);
  terminal.pushKey(kbAltV);      // the box, focused
  terminal.pushKey(kbShiftTab);  // back to the altitude
  terminal.pushText("46");
  terminal.pushKey(kbEnter);
  // Both keys can be queued at once because they are read in turn: Enter closes the message, and
  // Esc then reaches the dialog that has come back.
  terminal.onEmpty([&] {
    terminal.pushKey(kbEnter);  // the message
    terminal.pushKey(kbEsc);    // "Zruš"
  });
  Run();
  EXPECT_FALSE(settings.lasting.reports.secondaryMinima);
}

TEST_F(MinimaAppTest, VisibilityDialogTellsASaveThatFailsAndKeepsTheSwitchForTheRun) {
  // No settings file (HOME and XDG_CONFIG_HOME unset), and one in a directory that is a file.
  const fs::path blocker = support::FreshTestDirectory() / "blocker";
  // A plain file stands where the second path needs a directory, so nokturn.toml cannot be created
  // below it.
  support::WriteFile(blocker, "");
  for (const std::string& path : {std::string(), (blocker / "nokturn.toml").string()}) {
    SCOPED_TRACE(path);
    settings.settingsPath = path;
    // The first pass leaves the switch on. Without this reset the second pass would open with the
    // box ticked, and Alt+V would clear it.
    settings.lasting.reports.secondaryMinima = false;
    // Starts false and is checked after Run(), so the test also fails if the callback never runs.
    bool told = false;
    terminal.pushKey(kbAltV);
    terminal.pushKey(kbAltV);
    terminal.pushKey(kbEnter);
    terminal.onEmpty([&] {
      told = OnScreen("Error") && OnScreen(path.empty() ? "Nastavení nelze uložit:" : "Nastavení nelze uložit do") &&
             OnScreen("Nové nastavení platí do konce programu.");
      terminal.pushKey(kbEnter);
    });
    Run();
    EXPECT_TRUE(told) << terminal.screenText();
    EXPECT_TRUE(settings.lasting.reports.secondaryMinima);
  }
}

TEST_F(MinimaAppTest, VisibilityDialogLeavesAFileThatDidNotLoadAsItIs) {
  // Start-up told the bad value and ran on the defaults; the switch must not write the defaults
  // over the sky, site and switches that the user wrote.
  const fs::path file = support::FreshTestDirectory() / "nokturn.toml";
  // The latitude is on the third line of this text, the line the message has to name, and 95 is
  // beyond the 90 degrees a latitude can reach. The good values around it are what a careless save
  // would lose.
  const std::string text = "sky = \"true\"\n[site]\nlatitude = 95  # a slip\n[reports]\nmoon_distance = 20\n";
  support::WriteFile(file, text);
  settings.settingsPath = file.string();
  // Puts the settings in the state that start-up leaves after a failed load: defaults in memory,
  // the user's own values just in the file.
  settings.lasting = settings::Settings{};
  bool told = false;
  terminal.pushKey(kbAltV);
  terminal.pushKey(kbAltV);
  terminal.pushKey(kbEnter);
  terminal.onEmpty([&] {
    told = OnScreen("Nastavení nelze uložit do") && OnScreen("řádek 3: klíč site.latitude") &&
           OnScreen("Soubor zůstal, jak byl.");
    terminal.pushKey(kbEnter);
  });
  Run();
  EXPECT_TRUE(told) << terminal.screenText();
  // The file must be the same byte for byte, yet the switch still takes effect in memory, as after
  // any other save that fails.
  EXPECT_EQ(support::ReadFile(file), text);
  EXPECT_TRUE(settings.lasting.reports.secondaryMinima);
}

TEST_F(MinimaAppTest, VisibilityDialogAcceptsAltitudesFromMinus45To45) {
  struct Case {
    std::string typed;
    double altitude;
  };
  // Both ends of the range are accepted. Typing replaces the former entry, so "45" after "-9"
  // gives "45". "-0" stays as typed in altitudeText, and its number passes the comparison because
  // -0.0 equals 0.0.
  for (const Case& c : std::vector<Case>{{"-9", -9.0}, {"45", 45.0}, {"0", 0.0}, {"7", 7.0}, {"-0", 0.0}}) {
    SCOPED_TRACE(c.typed);
    terminal.pushKey(kbAltV);
    terminal.pushKey(kbTab);  // from the radio buttons round to the input line
    terminal.pushText(c.typed);
    terminal.pushKey(kbEnter);
    Run();
    EXPECT_EQ(settings.altitudeText, c.typed);
    EXPECT_EQ(settings.minAltitude, c.altitude);
  }
}

TEST_F(MinimaAppTest, VisibilityDialogRejectsOtherAltitudesAndShowsTheEntryAgain) {
  for (const std::string typed : {"46", "99", "", "-", "4e"}) {
    SCOPED_TRACE(typed);
    // 12 is neither the default 20 nor one of the typed entries, so both a stored refusal and a
    // fall back to the default would be noticed.
    settings.altitudeText = "12";
    settings.minAltitude = 12.0;
    bool sawMessage = false;
    terminal.pushKey(kbAltV);
    terminal.pushKey(kbTab);
    // One Backspace has to empty the field, whose text is selected when Tab arrives there. If it
    // took away just the last digit, "12" would become "1", an allowed altitude, and no message
    // would come.
    if (typed.empty()) {
      terminal.pushKey(kbBack);
    } else {
      terminal.pushText(typed);
    }
    terminal.pushKey(kbEnter);
    // Each callback looks at a different screen: this one at the message, with the settings still
    // untouched, and the next at the dialog after Enter has closed the message. Joined into one,
    // the later checks would still see the message.
    terminal.onEmpty([&] {
      sawMessage = OnScreen("Výška musí být v rozmezí -9° až 45°") && OnScreen("Error");
      EXPECT_EQ(settings.altitudeText, "12");
      terminal.pushKey(kbEnter);
    });
    terminal.onEmpty([&] {
      EXPECT_FALSE(OnScreen("Výška musí být"));
      EXPECT_TRUE(OnScreen(" Viditelnost hvězd ")) << "the dialog stays";
      terminal.pushKey(kbEsc);
    });
    Run();
    EXPECT_TRUE(sawMessage);
    EXPECT_EQ(settings.altitudeText, "12");
    EXPECT_EQ(settings.minAltitude, 12.0);
  }
}

// Enter stores the radio choice, mode 0, even though 46 is refused, and the later "Zruš" does not
// bring mode 1 back. The text and the number of the altitude keep their former values.
TEST_F(MinimaAppTest, VisibilityDialogTakesTheRadioChoiceOfARejectedAcceptance) {
  terminal.pushKey(kbAltV);
  terminal.pushKey(kbUp);  // "Vypisovat všechny minima"
  terminal.pushKey(kbTab);
  terminal.pushText("46");
  terminal.pushKey(kbEnter);
  terminal.onEmpty([&] {
    terminal.pushKey(kbEnter);  // the message
    terminal.pushKey(kbEsc);    // "Zruš"
  });
  Run();
  EXPECT_EQ(settings.visibilityMode, 0);
  EXPECT_EQ(settings.altitudeText, "20");
  EXPECT_EQ(settings.minAltitude, 20.0);
}

// Here no Enter comes before Esc, so the mark moved to mode 2 and the typed "5" stay in the
// dialog's controls and are dropped with them.
TEST_F(MinimaAppTest, VisibilityDialogCancelChangesNothing) {
  terminal.pushKey(kbAltV);
  terminal.pushKey(kbDown);
  terminal.pushKey(kbTab);
  terminal.pushText("5");
  terminal.pushKey(kbEsc);
  Run();
  EXPECT_EQ(settings.visibilityMode, 1);
  EXPECT_EQ(settings.altitudeText, "20");
}

TEST_F(MinimaAppTest, StarChooserLayoutAndFirstEntry) {
  terminal.pushKey(kbAltJ);
  terminal.pushText("j");
  terminal.onEmpty([&] {
    // 36 by 15, centred in the 80 by 23 desktop.
    EXPECT_EQ(terminal.find("╔"), OnScreenAt(22, 4));
    // The corners follow from the centring: (80 - 36) / 2 = 22 and (23 - 15) / 2 = 4 for the
    // first, 22 + 35 = 57 and 4 + 14 = 18 for the last.
    EXPECT_EQ(terminal.find("╝"), OnScreenAt(57, 18));
    EXPECT_TRUE(OnScreen(" Výběr hvězdy "));
    EXPECT_EQ(terminal.find("Vyber hvězdu:").y, OnScreenAt(0, 4 + 2).y);
    EXPECT_EQ(terminal.find(" And AB ").y, OnScreenAt(0, 4 + 3).y);
    EXPECT_EQ(terminal.find(" Cas RZ ").y, OnScreenAt(0, 4 + 4).y);
    EXPECT_EQ(terminal.find(" Per BETA").y, OnScreenAt(0, 4 + 5).y);
    // The arrows are the ends of the list's scroll bar; rows 3 to 12 give the list ten rows.
    EXPECT_EQ(terminal.find("▲"), OnScreenAt(22 + 17, 4 + 3));
    EXPECT_EQ(terminal.find("▼"), OnScreenAt(22 + 17, 4 + 12));
    // An entry is a blank, the constellation, a blank and the name padded to four columns. For
    // starName the halves change places with a blank between them: " And AB  " becomes "AB   And".
    EXPECT_EQ(settings.focusedStarItem, " And AB  ") << "the first entry, before any key";
    terminal.pushKey(kbEnter);
    // Enter has closed the chooser; the menu is opened so that the next callback can read the
    // chosen star in its item.
    terminal.pushKey(kbAltJ);
  });
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen("│ Jméno proměnné: AB   And ")) << terminal.screenText();
    terminal.pushKey(kbEsc);
  });
  Run();
  EXPECT_EQ(settings.starName, "AB   And");
}

TEST_F(MinimaAppTest, StarChooserChoiceAndCancel) {
  struct Case {
    std::vector<KeyCode> keys;
    std::string starName;
  };
  // The list is sorted by constellation, And, Cas, Per, so Down from the first entry reaches RZ
  // Cas and End reaches BETA Per.
  const std::vector<Case> cases = {
      {{kbDown, kbEnter}, "RZ   Cas"},
      {{kbEnd, kbEnter}, "BETA Per"},
      {{kbDown, kbTab, kbEnter}, "RZ   Cas"},  // Tab leads to "Konec"
      {{kbDown, kbEsc}, "xx"},
      {{kbDown, kbTab, kbTab, kbEnter}, "xx"},  // "Zruš"
  };
  for (const Case& c : cases) {
    // No star is called "xx", so the name survives only if the chooser stores nothing, as the two
    // cancelled cases require.
    settings.starName = "xx";
    terminal.pushKey(kbAltJ);
    terminal.pushText("j");
    for (KeyCode k : c.keys) terminal.pushKey(k);
    Run();
    EXPECT_EQ(settings.starName, c.starName) << "case " << (&c - cases.data());
  }
}

TEST_F(MinimaAppTest, StarChooserJumpsToTheStarWhoseNameBeginsWithTheTypedLetters) {
  stars.Clear();
  // The rows are loaded in another order than the list shows: the chooser sorts by constellation
  // and then by name, which puts " Per BETA" before " Per RT".
  catalog::LoadCatalogBytes(stars, support::kRzCasRow +
                                       "DELT Lib  4.91  5.90 42960.6994  2.3274  12.8 15.01  -8 1\r\n"
                                       "BETA Lyr  3.25  4.36  8247.9500 12.9138   0.0 18.84  33 1\r\n" +
                                       support::kBetaPerRow +
                                       "RT   Per 10.20 11.50 28029.3660  0.8494   4.0  3.39  46 1\r\n"
                                       "LAMB Tau  3.37  3.91 21506.8506  3.9529  14.2  4.01  12 1\r\n"
                                       "ALF1 Cap  9.00  9.50 50000.0000  1.5000   3.0 20.29 -12 1\r\n" +
                                       support::kAbAndRow);
  // The list: " And AB", " Cap ALF1", " Cas RZ", " Lib DELT", " Lyr BETA", " Per BETA", " Per RT", " Tau LAMB".
  struct Case {
    // The case with the Up arrow is written as two adjacent literals because a hex escape takes in
    // all the hex digits that follow: "\x01b" would be the single character 0x1B, not Up and then
    // "b".
    std::string typed;  // \b is Backspace, \x01 the Up arrow
    std::string starName;
  };
  // After "rt" the focus is on " Per RT"; Up moves it to " Per BETA" and clears the letters, so
  // "b" finds the first match, " Lyr BETA". Had "rt" been kept, "b" would continue no name and the
  // focus would stay on " Per BETA". For "z" no name fits and the first entry stays; if the key
  // pressed "Zruš" instead, "xx" would remain.
  const std::vector<Case> cases = {
      {"bet", "BETA Lyr"},     // the first in the list whose name begins with the letters
      {"beta p", "BETA Per"},  // a blank joins the letters
      {"BetP", "BETA Per"},    // in any case, the Greek letter as its abbreviation
      {"lambda", "LAMB Tau"},  // or as its Latin name
      {"alpha", "ALF1 Cap"},
      {"del", "DELT Lib"},
      {"r", "RZ   Cas"},
      {"rt", "RT   Per"},
      {"rt\b", "RZ   Cas"},   // Backspace takes the last letter back
      {"betxp", "BETA Per"},  // a letter that no name continues with is dropped
      {"rt\x01"
       "b",
       "BETA Lyr"},       // a key that moves the focus starts the letters again
      {"z", "AB   And"},  // a letter of a button stays in the list
  };
  for (const Case& c : cases) {
    settings.starName = "xx";
    terminal.pushKey(kbAltJ);
    terminal.pushText("j");
    for (const char k : c.typed) {
      if (k == '\b') {
        terminal.pushKey(kbBack);
      } else if (k == '\x01') {
        terminal.pushKey(kbUp);
      } else {
        terminal.pushText(std::string(1, k));
      }
    }
    // Enter takes the focused entry, so starName tells where the typed letters led.
    terminal.pushKey(kbEnter);
    Run();
    EXPECT_EQ(settings.starName, c.starName) << "case " << (&c - cases.data());
  }
}

TEST_F(MinimaAppTest, StarChooserOverAnEmptyTable) {
  // With no entries, Enter still closes the chooser and stores a name built from
  // settings.focusedStarItem. Nothing has been focused on the first run, which leaves just the
  // blank between the halves; on the second, " Cas RZ  " gives "RZ   Cas" although the table is
  // still empty.
  stars.Clear();
  terminal.pushKey(kbAltJ);
  terminal.pushText("j");
  terminal.pushKey(kbEnter);
  Run();
  EXPECT_EQ(settings.starName, " ");
  // After an earlier choice the last focused entry is taken.
  settings.focusedStarItem = " Cas RZ  ";
  terminal.pushKey(kbAltJ);
  terminal.pushText("j");
  terminal.pushKey(kbEnter);
  Run();
  EXPECT_EQ(settings.starName, "RZ   Cas");
}

TEST_F(MinimaAppTest, DateCommandsAskWithTheirPromptsAndChangeTheirDates) {
  struct Case {
    KeyCode menu;
    char letter;
    std::string prompt;
    // The member that the command has to change; a pointer to member lets one loop read any of the
    // four dates as settings.*c.date.
    DateSetting Settings::*date;
  };
  const std::vector<Case> cases = {
      {kbAltN, 'z', "   Zadej nové datum: ", &Settings::nightDate},
      {kbAltN, 'd', "Zadej do kdy počítat:", &Settings::nightsUntil},
      {kbAltJ, 'o', "Zadej od kdy počítat:", &Settings::starFrom},
      {kbAltJ, 'd', "Zadej do kdy počítat:", &Settings::starTo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    terminal.pushKey(c.menu);
    terminal.pushKey(static_cast<KeyCode>(c.letter));
    terminal.onEmpty([&] {
      // The box is 40 by 8 at (20, 8); the label starts at (2, 2) of it.
      EXPECT_EQ(terminal.find("╔"), OnScreenAt(20, 8));
      EXPECT_EQ(terminal.find("╝"), OnScreenAt(59, 15));
      EXPECT_TRUE(OnScreen(" Změna data "));
      EXPECT_EQ(terminal.find(c.prompt), OnScreenAt(20 + 3, 8 + 2)) << terminal.screenText();
      terminal.pushText("5.3.1996");
      terminal.pushKey(kbEnter);
    });
    Run();
    const DateSetting& d = settings.*c.date;
    // "5.3.1996" is stored with day and month padded to two digits, and the weekday and the day
    // value have to follow the new date: 5 March 1996 was a Tuesday.
    EXPECT_EQ(d.text, "05.03.1996");
    EXPECT_EQ(d.dayName, "UT");
    EXPECT_EQ(d.dayValue, astro::DayFromDate(5, 3, 1996));
  }
}

TEST_F(MinimaAppTest, ChangeDateShowsARefusedDateAgainAndCancelRestores) {
  // A copy and not a reference, since it must keep the old text, weekday and day value while the
  // dialog works on settings.nightDate.
  const DateSetting before = settings.nightDate;
  int shown = 0;
  terminal.pushKey(kbAltN);
  terminal.pushText("z");
  // February 1996 had 29 days, so the 30th is refused although it is well formed. The box returns
  // with the entry in its padded form, "30.02.1996"; "xx" is refused in the same way, and Esc
  // answers the third showing.
  terminal.onEmpty([&] {
    terminal.pushText("30.2.1996");
    terminal.pushKey(kbEnter);
  });
  terminal.onEmpty([&] {
    ++shown;
    EXPECT_TRUE(OnScreen(" Změna data ")) << "the box comes again, without a message";
    EXPECT_FALSE(OnScreen("Error"));
    EXPECT_TRUE(OnScreen("30.02.1996")) << terminal.screenText();
    terminal.pushText("xx");
    terminal.pushKey(kbEnter);
  });
  terminal.onEmpty([&] {
    ++shown;
    EXPECT_TRUE(OnScreen(" Změna data "));
    terminal.pushKey(kbEsc);
  });
  Run();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(settings.nightDate.text, before.text);
  EXPECT_EQ(settings.nightDate.dayName, before.dayName);
  EXPECT_EQ(settings.nightDate.dayValue, before.dayValue);
}

// Gives the file dialog real catalogs in a directory of its own, named after the process so that
// test processes running side by side do not share it. The star table keeps the fixture's three
// stars until a dialog reads a file, so the count tells which catalog is loaded: three in memory,
// two in katal.dat, one in other.dat.
class CatalogDialogTest : public MinimaAppTest {
 protected:
  CatalogDialogTest() {
    dir_ = std::filesystem::temp_directory_path() / ("nokturn-catalogs-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // The rows stand in the order BETA Per, RZ Cas, AB And, so cutting before "AB" keeps two and
    // cutting before "RZ" keeps one. Each temporary stream closes at the end of its statement, and
    // the file is complete before the dialog opens.
    std::ofstream(dir_ / "katal.dat") << kThreeStars.substr(0, kThreeStars.find("AB"));  // two stars
    std::ofstream(dir_ / "other.dat") << kThreeStars.substr(0, kThreeStars.find("RZ"));  // one star
    // The closing "/" is needed because file names are appended to programDir as they are.
    settings.programDir = dir_.string() + "/";
    settings.catalogPath = settings.programDir + "katal.dat";
  }
  ~CatalogDialogTest() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(CatalogDialogTest, CancelReadsTheCurrentCatalogAgain) {
  ASSERT_EQ(stars.starCount(), 3);
  terminal.pushKey(kbF3);
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen(" Open file "));
    EXPECT_TRUE(OnScreen("katal.dat"));
    EXPECT_TRUE(OnScreen("other.dat"));
    terminal.pushKey(kbEsc);
  });
  Run();
  // The drop from three stars to two shows that Esc has read katal.dat again instead of leaving
  // the table alone.
  EXPECT_EQ(stars.starCount(), 2);
  EXPECT_EQ(settings.catalogPath, settings.programDir + "katal.dat");
}

TEST_F(CatalogDialogTest, ChosenFileBecomesTheCatalog) {
  terminal.pushKey(kbF3);
  terminal.pushText("other.dat");
  terminal.pushKey(kbEnter);
  Run();
  EXPECT_EQ(settings.catalogPath, settings.programDir + "other.dat");
  EXPECT_EQ(stars.starCount(), 1);
  // The chosen star changes with the catalog: BETA Per is the one star that other.dat holds.
  EXPECT_EQ(settings.starName, "BETA Per");
}

TEST_F(CatalogDialogTest, WhatWentWrongWithTheChosenCatalogIsToldInOneBox) {
  std::string thousandAndOne;
  // The same row 1001 times over; repeated stars are counted like others, so one row more than the
  // limit of 1000 is enough.
  for (int i = 0; i < 1001; ++i) thousandAndOne += kThreeStars.substr(0, kThreeStars.find("RZ"));
  const std::string beta(kThreeStars.substr(0, kThreeStars.find("RZ")));
  const struct {
    const char* what;
    const char* name;
    // An optional keeps two cases apart: an empty file that exists gives a warning, a file that
    // does not exist gives an error.
    std::optional<std::string> bytes;  // none: no such file
    const char* title;                 // none: no box
    std::vector<std::string> rows;     // shown in the box, in this order
    int stars;
  } cases[] = {
      {"a clean catalog", "clean.dat", beta, nullptr, {}, 1},
      {"a bad number",
       "bad.dat",
       beta + beta + "RZ   Cas 6.18 7.72 x 1.19 4.8 2.81 70 1\r\n",
       "Warning",
       {"Katalog \"DIR/bad.dat\":", "řádek 3: \"x\" není číslo, zbytek souboru nenačten"},
       2},
      {"a short line",
       "short.dat",
       "RZ   Cas 6.18 7.72 43200.3 1.19 4.8 2.81 70\r\n" + beta,
       "Warning",
       {"řádek 2: \"BETA\" není číslo, zbytek souboru nenačten", "hvězda z řádku 1 vynechána",
        "Nebyla načtena žádná hvězda"},
       0},
      {"a period below 0.001 day and a name that runs into its numbers",
       "notes.dat",
       beta + "FAST Per 2.12 3.39 57675.72 0.0001 9.6 3.14 41 1\r\n" + "TX UMa 7.1 8.2 43200.3 1.19 4.8 2.81 70 1\r\n",
       "Warning",
       {"řádek 2: perioda pod 0,001 dne, hvězda vynechána", "řádek 3: jméno \"TX UMa 7.\" zasahuje do čísla \"7.1\""},
       2},
      {"faults in the groups of fields, among the notes on other lines",
       "groups.dat",
       beta + "RZ   Cas 6.18 7.72 43200.3 1.19 4.8 2.81 70 1 {ra=25:00:00 dec=+69:38:00}\r\n" +
           "FAST Per 2.12 3.39 57675.72 0.0001 9.6 3.14 41 1\r\n" +
           "U    Cep 6.75 9.24 44541.6 2.49 8.5 1.05 82 1 {q=1 q=2\r\n",
       "Warning",
       {"Katalog \"DIR/groups.dat\":", "řádek 2: klíč ra: chybná hodnota \"25:00:00\", pole vynecháno",
        "řádek 2: klíč dec bez platného ra, přesná poloha vynechána",
        "řádek 3: perioda pod 0,001 dne, hvězda vynechána", "řádek 4: skupina \"{q=\" neuzavřena, pole vynechána"},
       3},
      {"six stars left out",
       "fast.dat",
       [] {
         // Six faults are more than the box lists: four get a row each and the remaining two are
         // counted in "a další (2)".
         std::string six;
         for (int i = 0; i < 6; ++i) six += "FAST Per 2.12 3.39 57675.72 0.0001 9.6 3.14 41 1\r\n";
         return six;
       }(),
       "Warning",
       {"řádek 1: perioda pod 0,001 dne, hvězda vynechána", "řádek 4: perioda pod 0,001 dne, hvězda vynechána",
        "a další (2)", "Nebyla načtena žádná hvězda"},
       0},
      {"more than 1000 stars",
       "many.dat",
       thousandAndOne,
       "Warning",
       {"řádek 1001: víc než 1000 hvězd, zbytek souboru nenačten"},
       1000},
      {"more than kMaxCatalogBytes",
       "long.dat",
       beta + std::string(catalog::kMaxCatalogBytes, ' '),
       "Warning",
       {"řádek 2: katalog pokračuje za 4 MiB, zbytek souboru nenačten"},
       1},
      {"an empty file", "empty.dat", "", "Warning", {"Katalog \"DIR/empty.dat\":", "Nebyla načtena žádná hvězda"}, 0},
      {"no such file", "missing.dat", std::nullopt, "Error", {"Katalog \"DIR/missing.dat\" nenalezen"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Binary mode writes the bytes unchanged, so line ends and sizes are those given in the table.
    if (c.bytes) std::ofstream(dir_ / c.name, std::ios::binary) << *c.bytes;
    int boxes = 0;
    terminal.pushKey(kbF3);
    terminal.pushText(c.name);
    terminal.pushKey(kbEnter);
    terminal.onEmpty([&] {
      if (c.title == nullptr) {
        EXPECT_FALSE(OnScreen(" Warning ") || OnScreen(" Error ")) << terminal.screenText();
        return;
      }
      ++boxes;
      EXPECT_TRUE(OnScreen(std::string(" ") + c.title + " ")) << terminal.screenText();
      // Each row must be found below the one before it, which checks the order as well as the
      // presence of the rows.
      int y = 0;
      for (std::string row : c.rows) {
        // The directory is known only at run time, so "DIR" in the table stands for it. `row` is a
        // copy because the table is const.
        if (const std::size_t at = row.find("DIR"); at != std::string::npos) row.replace(at, 3, dir_.string());
        const Point at = terminal.find(row);
        EXPECT_GT(at.y, y) << row << "\n" << terminal.screenText();
        y = at.y;
      }
      terminal.pushKey(kbEnter);
    });
    Run();
    EXPECT_EQ(boxes, c.title == nullptr ? 0 : 1);
    EXPECT_EQ(stars.starCount(), c.stars);
  }
}

}  // namespace
}  // namespace nokturn::app
