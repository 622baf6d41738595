// "Místo pozorování": its texts and places, Tab order and hot letters, what each field reads and
// writes (the distance from the Moon too, and the one-night report it reaches), each bad value with its message and the
// dialog again, saving the settings file and a save that fails, Cancel; the box of a settings file that cannot be used
// at start-up; and "today" under the true sky.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/minima_app_fixture.h"
#include "astro/calendar.h"
#include "settings/settings_file.h"
#include "support/files.h"
#include "toolkit/base/commands.h"
#include "toolkit/views/dialog.h"

namespace nokturn::app {
namespace {

namespace fs = std::filesystem;
using namespace toolkit;
using support::ReadFile;
using support::WriteFile;

// The dialog is 63 by 19, centred in the 80 by 23 desktop, which begins on the second row.
constexpr int kLeft = 8;
// Centring leaves (80 - 63) / 2 = 8 columns on the left and (23 - 19) / 2 = 2 rows above; the
// extra 1 is the row over the desktop.
constexpr int kTop = 2 + 1;

// The controls by where they stand in the dialog, in Tab order.
struct Control {
  const char* name;
  // Relative to the dialog's corner, as the origin of a view inside it is, so Focused can compare
  // the two directly.
  Point at;
};
// Focused looks a control up by its exact origin, so these places have to change together with the
// dialog's layout. A control moved without its entry is reported as "another control".
const std::vector<Control> kControls = {
    {"sky", {4, 3}},        {"latitude", {22, 6}}, {"longitude", {22, 7}}, {"height", {22, 8}}, {"zone", {22, 9}},
    {"twilight", {22, 11}}, {"epochs", {22, 13}},  {"moon", {22, 14}},     {"OK", {15, 16}},    {"Zruš", {35, 16}},
};

// The zone must be a name that ParseZone accepts, because its result is dereferenced without a
// test.
settings::SkySetting TrueSky(sky::Site site, const char* zone, double twilight, sky::EpochScale epochs) {
  settings::SkySetting sky;
  sky.model = settings::SkyModel::kTrue;
  sky.site = site;
  sky.zone = *sky::ParseZone(zone);
  sky.twilightDegrees = twilight;
  sky.epochs = epochs;
  return sky;
}

// Turns a sky into one line of text, so that a failed comparison shows which value differs.
// std::to_string gives six decimals, so a smaller difference does not appear here.
std::string Describe(const settings::SkySetting& sky) {
  return std::string(settings::SkyModelName(sky.model)) + " " + std::to_string(sky.site.latitudeDegrees) + "," +
         std::to_string(sky.site.longitudeDegrees) + "," + std::to_string(sky.site.heightMetres) + " " +
         sky.zone.Name() + " " + std::to_string(sky.twilightDegrees) + " " +
         std::string(settings::EpochScaleName(sky.epochs));
}

class SiteDialogTest : public MinimaAppTest {
 protected:
  // The file's directory is only named here, not made. A test that saves therefore also relies on
  // the save creating it, and a test that needs an older file has to create the directory first.
  SiteDialogTest() { settings.settingsPath = (dir / "nokturn" / "nokturn.toml").string(); }

  // The name of the dialog's focused control.
  std::string Focused() const {
    // The innermost modal view may be something other than a dialog, such as an open menu; the
    // cast then gives null and the answer is "no dialog" instead of a crash.
    const auto* dialog = dynamic_cast<Dialog*>(app->innermostModal());
    if (dialog == nullptr || dialog->current() == nullptr) return "no dialog";
    for (const Control& c : kControls) {
      if (dialog->current()->origin == c.at) return c.name;
    }
    return "another control";
  }

  // The cells of the input line on dialog row `y`, between its arrow columns.
  std::string FieldText(int y, int cells) const { return terminal.text(kLeft + 23, kTop + y, cells); }

  // Returns a copy, so a sky taken before a run can be compared with the one after it.
  settings::SkySetting Sky() const { return settings.lasting.sky; }

  // A short path, so that the boxes that name the file show it on one row.
  support::OpenDirectory open;
  // Initialised from `open`, so it has to be declared after it. Both are ready before the
  // constructor's body runs, which builds the settings path from `dir`.
  fs::path dir = open.path;
};

// Opens the dialog, reads the screen once the keys are used up and leaves with Esc. The callbacks
// given to onEmpty are how these tests look at the screen in the middle of a run: each waits until
// the keys pushed so far have been read.
TEST_F(SiteDialogTest, LayoutAndTheClassicSkyAtStart) {
  terminal.pushKey(kbAltM);
  terminal.onEmpty([&] {
    EXPECT_EQ(terminal.find("╔"), Point(kLeft, kTop));
    // The last column and row of a 63 by 19 box, counted from 0.
    EXPECT_EQ(terminal.find("╝"), Point(kLeft + 62, kTop + 18));
    EXPECT_TRUE(OnScreen(" Místo pozorování "));
    const struct {
      const char* text;
      Point at;  // in the dialog
    } texts[] = {
        {"Obloha:", {3, 2}},
        {"(•) klasická (jako vždy: 49,5° s. š., čas SEČ)", {5, 3}},
        {"( ) skutečná pro místo, pásmo a soumrak níže", {5, 4}},
        {"Zeměpisná šířka:", {3, 6}},
        {"° (sever +, jih -)", {37, 6}},
        {"Zeměpisná délka:", {3, 7}},
        {"° (východ +, západ -)", {37, 7}},
        {"Nadmořská výška:", {3, 8}},
        {"Časové pásmo:", {3, 9}},
        {"např. Europe/Prague, UTC, -05:30", {23, 10}},
        {"Konec soumraku:", {3, 11}},
        {"° výšky Slunce (-18 až 0)", {31, 11}},
        {"Epochy katalogu:", {3, 13}},
        {"( ) JD  (•) HJD  ( ) BJD", {23, 13}},
        {"(GCVS: HJD)", {50, 13}},
        {"Měsíc blíž než:", {3, 14}},
        {"° vynechat (0: jen značka M)", {31, 14}},
        {"OK", {15 + 4, 16}},  // the buttons (15, 16, 27, 18) and (35, 16, 47, 18)
        {"Zruš", {35 + 3, 16}},
    };
    // Places are counted in screen cells, not in bytes of the UTF-8 text. "OK" at (19, 16) in the
    // dialog is expected at (8 + 19, 3 + 16) = (27, 19) on the screen.
    for (const auto& t : texts) EXPECT_EQ(terminal.find(t.text), Point(kLeft + t.at.x, kTop + t.at.y)) << t.text;
    // The values of the classic sky's own place and clock, in the input lines.
    EXPECT_EQ(FieldText(6, 12), "49.5        ");
    EXPECT_EQ(FieldText(7, 12), "15          ");
    EXPECT_EQ(FieldText(8, 12), "0           ");
    // Six characters and 28 blanks fill the 34 cells of the zone's line.
    EXPECT_EQ(FieldText(9, 34), "+01:00" + std::string(28, ' '));
    EXPECT_EQ(FieldText(11, 6), "-12   ");
    EXPECT_EQ(FieldText(14, 6), "0     ");
    EXPECT_EQ(Focused(), "sky");
    terminal.pushKey(kbEsc);
  });
  Run();
  EXPECT_EQ(Sky().model, settings::SkyModel::kClassic);
}

// There are ten controls, so nine Tabs from the first reach the last and the tenth comes back to
// the start. Since the dialog opens with "sky" focused, the case for Alt+O first goes to the zone;
// without that step the key could do nothing and still pass.
TEST_F(SiteDialogTest, TabOrderAndHotLetters) {
  const struct {
    std::vector<KeyCode> keys;
    const char* focused;
  } cases[] = {
      {{}, "sky"},
      {{kbTab}, "latitude"},
      {{kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab}, "Zruš"},
      {{kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab}, "sky"},  // round again
      {{kbShiftTab}, "Zruš"},
      {{kbShiftTab, kbShiftTab, kbShiftTab}, "moon"},
      {{kbShiftTab, kbShiftTab, kbShiftTab, kbShiftTab}, "epochs"},
      {{kbAltK}, "latitude"},
      {{kbAltD}, "longitude"},
      {{kbAltN}, "height"},
      {{kbAltP}, "zone"},
      {{kbAltS}, "twilight"},
      {{kbAltE}, "epochs"},
      {{kbAltM}, "moon"},
      {{kbAltP, kbAltO}, "sky"},
      {{kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab}, "OK"},
  };
  for (const auto& c : cases) {
    std::string focused;
    // With no dialog open Alt+Z opens a menu; inside the dialog the same key presses "Zruš", which
    // is tested after the loop.
    terminal.pushKey(kbAltZ);
    terminal.pushText("m");  // the menu's way in, as good as Alt+M
    for (KeyCode k : c.keys) terminal.pushKey(k);
    terminal.onEmpty([&] {
      focused = Focused();
      terminal.pushKey(kbEsc);
    });
    Run();
    // The difference of the two addresses is the index of the case in the array.
    EXPECT_EQ(focused, c.focused) << "case " << (&c - cases);
  }
  // Alt+Z presses "Zruš" from an input line too.
  const settings::SkySetting before = Sky();
  terminal.pushKey(kbAltM);
  terminal.pushKey(kbAltK);
  // A changed latitude, so that a cancel which took the fields over would show in the comparison.
  terminal.pushText("1");
  terminal.pushKey(kbAltZ);
  Run();
  EXPECT_EQ(Describe(Sky()), Describe(before));
}

// Each case changes one field and expects the rest of the sky to stay as it was. Apart from the
// first, the cases leave the classic sky chosen, so the place, zone, twilight and epochs are kept
// even while that model is in force.
TEST_F(SiteDialogTest, EachFieldReachesTheSky) {
  const settings::SkySetting classic;
  // Builds the expected sky from a fresh copy of the defaults with one change made to it, so that
  // a case names just the field it is about.
  auto with = [&](auto change) {
    settings::SkySetting sky = classic;
    change(sky);
    return sky;
  };
  // A hot letter selects the text of the field it goes to, so the typed text replaces the old
  // value and needs no Ctrl+Y. In the two groups of radio buttons an arrow key moves the mark
  // itself: from HJD in the middle, Left gives JD and Right gives BJD.
  const struct {
    std::vector<KeyCode> keys;  // kbNoKey: type `typed` here
    std::string typed;
    settings::SkySetting sky;
  } cases[] = {
      {{kbDown}, "", with([](auto& s) { s.model = settings::SkyModel::kTrue; })},
      {{kbAltK, kbNoKey}, "-33.93", with([](auto& s) { s.site.latitudeDegrees = -33.93; })},
      {{kbAltK, kbNoKey}, "90", with([](auto& s) { s.site.latitudeDegrees = 90; })},
      {{kbAltK, kbNoKey}, " -90 ", with([](auto& s) { s.site.latitudeDegrees = -90; })},     // blanks around it
      {{kbAltD, kbNoKey}, "18,47", with([](auto& s) { s.site.longitudeDegrees = 18.47; })},  // a decimal comma
      {{kbAltD, kbNoKey}, "-180", with([](auto& s) { s.site.longitudeDegrees = -180; })},
      {{kbAltN, kbNoKey}, "9000", with([](auto& s) { s.site.heightMetres = 9000; })},
      {{kbAltN, kbNoKey}, "-500", with([](auto& s) { s.site.heightMetres = -500; })},
      {{kbAltP, kbNoKey}, "America/New_York", with([](auto& s) { s.zone = *sky::ParseZone("America/New_York"); })},
      {{kbAltP, kbNoKey}, "UTC", with([](auto& s) { s.zone = *sky::ParseZone("UTC"); })},
      {{kbAltP, kbNoKey}, "-05:30", with([](auto& s) { s.zone = *sky::ParseZone("-05:30"); })},
      {{kbAltS, kbNoKey}, "-18", with([](auto& s) { s.twilightDegrees = -18; })},
      {{kbAltS, kbNoKey}, "0", with([](auto& s) { s.twilightDegrees = 0; })},
      {{kbAltS, kbNoKey}, "-6.5", with([](auto& s) { s.twilightDegrees = -6.5; })},
      {{kbAltE, kbLeft}, "", with([](auto& s) { s.epochs = sky::EpochScale::kJd; })},
      {{kbAltE, kbRight}, "", with([](auto& s) { s.epochs = sky::EpochScale::kBjd; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    // The case before was accepted with OK; without this reset its change would still be there and
    // the comparison would fail.
    settings.lasting = {};
    terminal.pushKey(kbAltM);
    for (KeyCode k : c.keys) {
      // The marker lets one list of keys say at which point the text is typed.
      if (k == kbNoKey) {
        terminal.pushText(c.typed);
      } else {
        terminal.pushKey(k);
      }
    }
    terminal.pushKey(kbEnter);  // "OK", the default button
    Run();
    EXPECT_EQ(Describe(Sky()), Describe(c.sky));
    // Compares the values themselves, which catches a difference too small for the six decimals of
    // Describe.
    EXPECT_TRUE(Sky() == c.sky);
  }
}

TEST_F(SiteDialogTest, TheDistanceFromTheMoonIsSavedAndShownAgain) {
  // The order matters for the check after the loop: 0 comes last, when the file already holds a
  // distance from the cases before, so it shows that going back to 0 is written too.
  const struct {
    std::string typed;
    double degrees;
    const char* shown;  // by the dialog opened again
  } cases[] = {
      {"30", 30, "30    "},
      {" 12,5 ", 12.5, "12.5  "},
      {"180", 180, "180   "},
      {"0", 0, "0     "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    terminal.pushKey(kbAltM);
    // The first Alt+M opens the dialog; the second is read inside it and goes to the Moon's field.
    terminal.pushKey(kbAltM);
    terminal.pushKey(kbCtrlY);
    terminal.pushText(c.typed);
    terminal.pushKey(kbEnter);
    std::string shown;
    // Runs after OK has closed the dialog. It opens the dialog again and registers a second
    // callback, which waits until that key has been read and the field is on the screen.
    terminal.onEmpty([&] {
      terminal.pushKey(kbAltM);
      terminal.onEmpty([&] {
        // The field is written anew from the stored number, so " 12,5 " comes back as "12.5" with
        // neither its blanks nor its comma.
        shown = FieldText(14, 6);
        terminal.pushKey(kbEsc);
      });
    });
    Run();
    EXPECT_EQ(settings.lasting.reports.moonDistanceDegrees, c.degrees);
    EXPECT_EQ(shown, c.shown);
    // Reads the file itself, so a distance kept just in memory would not pass.
    const settings::SettingsLoad load = settings::LoadSettings(settings.settingsPath);
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(load.settings.reports.moonDistanceDegrees, c.degrees) << ReadFile(settings.settingsPath);
  }
  // Once written, a distance of 0 stays in the file.
  EXPECT_NE(ReadFile(settings.settingsPath).find("[reports]\nmoon_distance = 0 "), std::string::npos)
      << ReadFile(settings.settingsPath);
}

TEST_F(SiteDialogTest, ABadValueIsNamedAndTheDialogComesAgainAsTyped) {
  // The numbers lie just beyond limits that are themselves accepted, such as 90.5 after 90 and
  // -180.01 after -180. An empty field is an error, not zero, and the whole text has to be a
  // number, so "49 30" and "15E" fail. A zone offset needs two digits for the hour.
  const struct {
    KeyCode field;
    std::string typed;
    const char* focused;
    std::vector<std::string> message;  // its rows
  } cases[] = {
      {kbAltK, "90.5", "latitude", {"Zeměpisná šířka musí být v rozmezí", "-90° až 90°"}},
      {kbAltK, "", "latitude", {"Zeměpisná šířka musí být v rozmezí", "-90° až 90°"}},
      {kbAltK, "49 30", "latitude", {"Zeměpisná šířka musí být v rozmezí", "-90° až 90°"}},
      {kbAltD, "-180.01", "longitude", {"Zeměpisná délka musí být v rozmezí", "-180° až 180°"}},
      {kbAltD, "15E", "longitude", {"Zeměpisná délka musí být v rozmezí", "-180° až 180°"}},
      {kbAltN, "9001", "height", {"Nadmořská výška musí být v rozmezí", "-500 až 9000 m"}},
      {kbAltN, "-500.5", "height", {"Nadmořská výška musí být v rozmezí", "-500 až 9000 m"}},
      {kbAltP, "Europe/Pargue", "zone", {"Neznámé časové pásmo: zadej jméno", "jako Europe/Prague, UTC nebo +01:00"}},
      {kbAltP, "+1:00", "zone", {"Neznámé časové pásmo: zadej jméno", "jako Europe/Prague, UTC nebo +01:00"}},
      {kbAltP, "", "zone", {"Neznámé časové pásmo: zadej jméno", "jako Europe/Prague, UTC nebo +01:00"}},
      {kbAltS, "0.5", "twilight", {"Výška Slunce na konci soumraku musí", "být v rozmezí -18° až 0°"}},
      {kbAltS, "-19", "twilight", {"Výška Slunce na konci soumraku musí", "být v rozmezí -18° až 0°"}},
      {kbAltM, "-1", "moon", {"Vzdálenost od Měsíce musí být v", "rozmezí 0° až 180°"}},
      {kbAltM, "180.5", "moon", {"Vzdálenost od Měsíce musí být v", "rozmezí 0° až 180°"}},
      {kbAltM, "", "moon", {"Vzdálenost od Měsíce musí být v", "rozmezí 0° až 180°"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + " in " + c.focused);
    // Set inside a callback and tested again after the run, so a message box that did not come up
    // fails the test even if the callback was not reached.
    bool sawMessage = false;
    terminal.pushKey(kbAltM);
    terminal.pushKey(kbDown);  // the true sky, which must not be taken either
    terminal.pushKey(c.field);
    terminal.pushKey(kbCtrlY);  // the field emptied
    terminal.pushText(c.typed);
    terminal.pushKey(kbEnter);
    terminal.onEmpty([&] {
      sawMessage = OnScreen("Error");
      // The message is broken over two rows in the box, so its rows are looked for one by one.
      for (const std::string& row : c.message) sawMessage = sawMessage && OnScreen(row);
      EXPECT_TRUE(sawMessage) << terminal.screenText();
      terminal.pushKey(kbEnter);
    });
    // Runs after Enter has closed the message box, when the dialog should be back with the
    // rejected text and the focus on the field at fault.
    terminal.onEmpty([&] {
      EXPECT_FALSE(OnScreen("Error"));
      EXPECT_TRUE(OnScreen(" Místo pozorování ")) << "the dialog comes again";
      EXPECT_TRUE(OnScreen("(•) skutečná")) << "as it was left";
      // An empty text has nothing to look for on the screen.
      if (!c.typed.empty()) {
        EXPECT_TRUE(OnScreen(c.typed)) << terminal.screenText();
      }
      EXPECT_EQ(Focused(), c.focused);
      terminal.pushKey(kbEsc);
    });
    Run();
    EXPECT_TRUE(sawMessage);
    EXPECT_EQ(Sky().model, settings::SkyModel::kClassic);
    // A rejected OK saves nothing, so the file is still absent after every case.
    EXPECT_FALSE(fs::exists(settings.settingsPath));
  }

  // The first bad field in the dialog's order is the one named; once it is mended, the next.
  std::vector<std::string> named;
  terminal.pushKey(kbAltM);
  // The twilight is typed before the latitude, yet the latitude is named first: the order of the
  // check follows the dialog, not the typing.
  terminal.pushKey(kbAltS);
  terminal.pushText("5");
  terminal.pushKey(kbAltK);
  terminal.pushText("95");
  terminal.pushKey(kbEnter);
  terminal.onEmpty([&] {
    // A "?" stands for any other message, so the comparison at the end shows at which step the
    // order went wrong.
    named.push_back(OnScreen("Zeměpisná šířka musí") ? "latitude" : "?");
    terminal.pushKey(kbEnter);
    terminal.pushText("50");  // the latitude is focused, its text selected
    terminal.pushKey(kbEnter);
  });
  // The mended latitude has been accepted and the twilight is the next field at fault. It is
  // focused in its turn, so "-15" replaces the rejected "5".
  terminal.onEmpty([&] {
    named.push_back(OnScreen("Výška Slunce na konci") ? "twilight" : "?");
    terminal.pushKey(kbEnter);
    terminal.pushText("-15");
    terminal.pushKey(kbEnter);
  });
  Run();
  EXPECT_EQ(named, (std::vector<std::string>{"latitude", "twilight"}));
  EXPECT_EQ(Sky().site.latitudeDegrees, 50);
  EXPECT_EQ(Sky().twilightDegrees, -15);
}

TEST_F(SiteDialogTest, CancelChangesNothing) {
  WriteFile(dir / "keep.toml", "");
  // A sky that differs from each value typed below, so that a single field taken over on cancel
  // would show.
  const settings::SkySetting prague = TrueSky({50.08, 14.42, 250}, "Europe/Prague", -12, sky::EpochScale::kHjd);
  settings.lasting.sky = prague;
  // Esc and the button's hot letter have to behave alike. The model, latitude, zone and epochs are
  // changed before each cancel, and the second round starts from the same sky because the first
  // left it alone.
  for (const KeyCode cancel : {kbEsc, kbAltZ}) {
    terminal.pushKey(kbAltM);
    terminal.pushKey(kbUp);  // the classic sky
    terminal.pushKey(kbAltK);
    terminal.pushText("-33");
    terminal.pushKey(kbAltP);
    terminal.pushText("UTC");
    terminal.pushKey(kbAltE);
    terminal.pushKey(kbRight);
    terminal.pushKey(cancel);
    Run();
    EXPECT_EQ(Describe(Sky()), Describe(prague));
  }
  // Also after a rejected OK.
  terminal.pushKey(kbAltM);
  terminal.pushKey(kbUp);
  terminal.pushKey(kbAltN);
  terminal.pushText("99999");
  terminal.pushKey(kbEnter);
  // The first Enter closes the message box and Esc then leaves the dialog that came back with the
  // bad height.
  terminal.onEmpty([&] {
    terminal.pushKey(kbEnter);
    terminal.pushKey(kbEsc);
  });
  Run();
  EXPECT_EQ(Describe(Sky()), Describe(prague));
  EXPECT_FALSE(fs::exists(settings.settingsPath));
  // The fixture's clock of 20:00 UTC is 21:00 in Prague, past noon, so the true sky gives the same
  // day as the start.
  EXPECT_EQ(settings.today.text, "22.12.2026");
}

TEST_F(SiteDialogTest, OkSavesTheSettingsFileAndTheSkyOutlivesZavriVsechny) {
  settings.settingsPath = settings::SettingsPathFromEnvironment();  // in the tests' scratch directory
  // An empty path means that there is nowhere to save to, and the rest of the test would have no
  // file to read.
  ASSERT_FALSE(settings.settingsPath.empty());
  // Clears what an earlier run may have left, so that the file read at the end was written by this
  // one.
  fs::remove(settings.settingsPath);
  terminal.pushKey(kbAltM);
  terminal.pushKey(kbDown);
  terminal.pushKey(kbAltK);
  terminal.pushText("-33.93");
  terminal.pushKey(kbAltD);
  terminal.pushText("18.47");
  terminal.pushKey(kbAltN);
  terminal.pushText("10");
  terminal.pushKey(kbAltP);
  terminal.pushText("Africa/Johannesburg");
  terminal.pushKey(kbAltS);
  terminal.pushText("-18");
  terminal.pushKey(kbAltE);
  terminal.pushKey(kbRight);
  terminal.pushKey(kbEnter);
  // "Zavři všechny" makes the application anew; the dialog shows the sky chosen.
  terminal.onEmpty([&] {
    // The command has to be enabled by hand because no window is open here; otherwise the menu
    // item could not be chosen.
    app->enableCommand(cmCloseAll);  // as the first window would
    terminal.pushKey(kbAltS);
    terminal.pushText("v");
    // Pushed together with the menu choice, but meant for the application built after it.
    terminal.pushKey(kbAltM);
  });
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen("(•) skutečná"));
    EXPECT_EQ(FieldText(6, 12), "-33.93      ");
    EXPECT_EQ(FieldText(9, 34), "Africa/Johannesburg" + std::string(15, ' '));
    EXPECT_TRUE(OnScreen("(•) BJD"));
    terminal.pushKey(kbEsc);
  });
  Run();
  // One application at the start and one made by "Zavři všechny". A count of 1 would mean that the
  // dialog was opened in the old application and proved nothing about the new one.
  EXPECT_EQ(constructions, 2);
  const settings::SkySetting expected = TrueSky({-33.93, 18.47, 10}, "Africa/Johannesburg", -18, sky::EpochScale::kBjd);
  EXPECT_EQ(Describe(Sky()), Describe(expected));
  const settings::SettingsLoad load = settings::LoadSettings(settings.settingsPath);
  EXPECT_EQ(load.error, "");
  EXPECT_EQ(Describe(load.settings.sky), Describe(expected)) << ReadFile(settings.settingsPath);
  // The path comes from the environment and not from this test's own directory, so the file is
  // removed by hand.
  fs::remove(settings.settingsPath);
}

TEST_F(SiteDialogTest, OkKeepsWhatElseTheFileHolds) {
  // Holds what the dialog does not edit: a comment of its own, a comment behind a value and a key
  // of another table. The text is not loaded into `settings` here, so these can survive only if
  // the save changes the existing file instead of writing a new one.
  const std::string old = "# my site\n[site]\nlatitude = 49.5  # home\n\n[reports]\ncolumns = 3\n";
  fs::create_directories(fs::path(settings.settingsPath).parent_path());
  WriteFile(settings.settingsPath, old);
  terminal.pushKey(kbAltM);
  terminal.pushKey(kbAltK);
  terminal.pushText("48.2");
  terminal.pushKey(kbEnter);
  Run();
  const std::string text = ReadFile(settings.settingsPath);
  EXPECT_NE(text.find("# my site\n"), std::string::npos) << text;
  EXPECT_NE(text.find("latitude = 48.2  # home\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[reports]\ncolumns = 3\n"), std::string::npos) << text;
  // Besides keeping the old text, the changed file must still load, with the new value in it.
  EXPECT_EQ(settings::LoadSettings(settings.settingsPath).settings.sky.site.latitudeDegrees, 48.2);
}

// The new sky is in force although it could not be stored. The box gives the reason and says that
// the setting lasts until the program ends; where a file or directory is in the way it also says
// that this was left as it was.
TEST_F(SiteDialogTest, ASaveThatFailsIsToldAndTheSkyStaysForTheRun) {
  const struct {
    const char* what;
    std::function<std::string()> path;  // makes what is in the way
    std::vector<std::string> rows;      // of the box, after its first
  } cases[] = {
      {"a directory where the file would be",
       [&] {
         fs::create_directories(dir / "is-a-dir");
         return (dir / "is-a-dir").string();
       },
       {"je adresář", "Soubor zůstal, jak byl.", "Nové nastavení platí do konce programu."}},
      {"a file that is not settings",
       [&] {
         WriteFile(dir / "broken.toml", "sky = \n");
         return (dir / "broken.toml").string();
       },
       {"řádek 1: chybný zápis TOML", "Soubor zůstal, jak byl.", "Nové nastavení platí do konce programu."}},
      {"no file to save to",
       [] { return std::string(); },
       {"není nastaveno HOME ani XDG_CONFIG_HOME", "Nové nastavení platí do konce programu."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the classic sky, because the case before left the true one chosen and the last check
    // of this case would then pass without the dialog doing anything.
    settings.lasting = {};
    // Calling the function creates the obstacle as well, so it has to come before the run.
    settings.settingsPath = c.path();
    bool told = false;
    terminal.pushKey(kbAltM);
    terminal.pushKey(kbDown);
    terminal.pushKey(kbEnter);
    terminal.onEmpty([&] {
      // With an empty path there is no file to name, so the first row of the box is worded
      // differently.
      const std::string first = settings.settingsPath.empty()
                                    ? "Nastavení nelze uložit:"
                                    : "Nastavení nelze uložit do \"" + settings.settingsPath + "\":";
      told = OnScreen("Error") && OnScreen(first);
      for (const std::string& row : c.rows) told = told && OnScreen(row);
      EXPECT_TRUE(told) << terminal.screenText();
      terminal.pushKey(kbEnter);
    });
    Run();
    EXPECT_TRUE(told);
    EXPECT_EQ(Sky().model, settings::SkyModel::kTrue);
  }
  // A file that cannot be parsed is not overwritten, not even with valid settings.
  EXPECT_EQ(ReadFile(dir / "broken.toml"), "sky = \n");
}

TEST_F(SiteDialogTest, ASettingsFileThatCannotBeUsedIsToldAtStartUp) {
  const struct {
    std::string text;
    std::vector<std::string> rows;  // of the box, after the one naming the file
  } cases[] = {
      {"sky = \"true\"\n[site]\nlatitude = 95\n",
       {"řádek 3: klíč site.latitude: chybná hodnota, má být -90 až 90 stupňů", "Platí klasická obloha."}},
      {"zone = \"Mars/Olympus\"\n", {"řádek 1: klíč zone: neznámé časové pásmo", "Platí klasická obloha."}},
      {"\nsky = \"skutečná\"\n", {"řádek 2: klíč sky: chybná hodnota, má být \"classic\" nebo \"true\""}},
      {"epochs = \"HJD\"\n", {"řádek 1: klíč epochs: chybná hodnota, má být \"jd\", \"hjd\" nebo \"bjd\""}},
      {"twilight = 3\n", {"řádek 1: klíč twilight: chybná hodnota, má být -18 až 0 stupňů"}},
      {"site = 1\n", {"řádek 1: klíč site: má být tabulka"}},
      {"[site]\nheight = 10000\n", {"řádek 2: klíč site.height: chybná hodnota, má být -500 až 9000 metrů"}},
      {"[reports]\nmoon_distance = -5\n",
       {"řádek 2: klíč reports.moon_distance: chybná hodnota, má být 0 až 180", "stupňů"}},
      {"reports = 1\n", {"řádek 1: klíč reports: má být tabulka"}},
      {"reports = []\n", {"řádek 1: klíč reports: má být tabulka"}},
      {"[reports]\nsecondary = 1\n", {"řádek 2: klíč reports.secondary: chybná hodnota, má být true nebo false"}},
      {"sky = \"true\"\nsky = \"true\"\n", {"řádek 2: chybný zápis TOML"}},
      {"a = " + std::string(100, '['), {"řádek 1: pole nebo tabulky vnořeny příliš hluboko"}},
      {std::string(settings::kMaxSettingsBytes + 1, '#'), {"větší než 64 KiB, není to soubor nastavení"}},
  };
  const std::string path = (dir / "nokturn.toml").string();
  for (const auto& c : cases) {
    // Cut to 40 bytes because the largest text is over 64 KiB.
    SCOPED_TRACE(c.text.substr(0, 40));
    WriteFile(path, c.text);
    const settings::SettingsLoad load = settings::LoadSettings(path);
    // Stops here when the file loads after all, since there would be no problem for the box to
    // tell.
    ASSERT_NE(load.error, "");
    bool told = false;
    // Called with the application once it is made. It holds `load` by reference, which lasts
    // because Run ends within the same turn of the loop.
    atStart = [&](MinimaApp& made) { made.TellSettingsLoadAtStart(path, load.problem); };
    terminal.onEmpty([&] {
      told = OnScreen("Error") && OnScreen("Nastavení \"" + path + "\":");
      for (const std::string& row : c.rows) told = told && OnScreen(row);
      EXPECT_TRUE(told) << terminal.screenText();
      terminal.pushKey(kbEnter);
    });
    Run();
    EXPECT_TRUE(told);
  }
  // A directory, after the catalog's own box.
  std::vector<std::string> boxes;
  // Both messages are raised before the first is answered; they have to appear one after the
  // other, in the order of the calls.
  atStart = [&](MinimaApp& made) {
    made.TellCatalogLoadAtStart("/nowhere/katal.dat", catalog::LoadCatalogFile(stars, "/nowhere/katal.dat"));
    made.TellSettingsLoadAtStart(dir.string(), settings::LoadSettings(dir.string()).problem);
  };
  // One callback for each expected box. Each notes which box it sees and closes it, so the list
  // records the order, and a box that is missing or different leaves it short.
  for (int box = 0; box < 2; ++box) {
    terminal.onEmpty([&] {
      if (OnScreen("Katalog \"/nowhere/katal.dat\" nenalezen")) boxes.push_back("catalog");
      if (OnScreen("Nastavení \"" + dir.string() + "\":") && OnScreen("je adresář")) boxes.push_back("settings");
      terminal.pushKey(kbEnter);
    });
  }
  Run();
  EXPECT_EQ(boxes, (std::vector<std::string>{"catalog", "settings"}));
}

// The clock passes noon twice, first under a menu and then under a dialog. The dates shown in the
// menu may change once neither is open, but a report asked for in between already uses the new
// day.
TEST_F(SiteDialogTest, NoonPassingUnderAnOpenMenuOrDialogWaitsForThemToClose) {
  // Replacing the menu bar under its own open menu would leave that menu running for ever.
  settings.lasting.sky = TrueSky({49.5, 15, 0}, "-10:00", -12, sky::EpochScale::kHjd);
  UpdateToday(settings, now);  // the night of the 21st, at 10:00 there
  terminal.pushKey(kbAltN);
  // No key is pushed, so the program gets an idle turn with the menu still open, and the next
  // callback can see that the menu was not replaced in it.
  terminal.onEmpty([&] { now += 2 * 3600; });  // noon, the menu open
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen("Předpověď do PO 21.12.2026")) << "the open menu as it was";
    terminal.pushKey(kbEnter);  // "Předpověď na dnes": the night of the 22nd now
    terminal.pushKey(kbAltV);
  });
  terminal.onEmpty([&] { now += 86400; });  // the next noon, a dialog open
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen(" Viditelnost hvězd "));
    terminal.pushKey(kbEsc);
  });
  // A step of its own: the dialog is closed by now and the menu bar can take the new date before
  // Alt+N opens it. Two noons after the start that is the 23rd.
  terminal.onEmpty([&] { terminal.pushKey(kbAltN); });  // once the program has been idle
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen("Předpověď do ST 23.12.2026")) << terminal.screenText();
    terminal.pushKey(kbEsc);
    terminal.pushKey(kbEsc);
  });
  Run();
  ASSERT_EQ(nights.size(), 1u);
  // The menu still showed the 21st when the item was chosen, but the report is for the 22nd, so
  // the day is worked out when the command is carried out.
  EXPECT_EQ(nights[0].firstNight, astro::DayFromDate(22, 12, 2026));
}

TEST_F(SiteDialogTest, TodayMovesWithTheSkyAndTheDatesAtTheirDefaultsWithIt) {
  // 22.12.2026 20:00 UTC: 10:00 of the 22nd at -10:00, where the night of the 21st is still in
  // progress until noon. The night chosen in the menu stays where it was put.
  terminal.pushKey(kbAltN);
  terminal.pushText("z");
  terminal.pushText("1.1.2027");
  terminal.pushKey(kbEnter);
  terminal.pushKey(kbAltM);
  terminal.pushKey(kbDown);
  terminal.pushKey(kbAltP);
  terminal.pushText("-10:00");
  terminal.pushKey(kbEnter);
  // The new sky is already in force: this asks for tonight's report and gets the 21st. The star
  // report after it runs from the same day to 28 days later.
  terminal.pushKey(kbAltA);
  terminal.pushKey(kbAltJ);
  terminal.pushText("m");
  terminal.onEmpty([&] { terminal.pushKey(kbAltN); });
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen("Předpověď na PA 01.01.2027")) << terminal.screenText();
    EXPECT_TRUE(OnScreen("Předpověď do PO 21.12.2026")) << terminal.screenText();
    terminal.pushKey(kbEsc);
    terminal.pushKey(kbAltJ);
  });
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen("Předpověď od: PO 21.12.2026")) << terminal.screenText();
    EXPECT_TRUE(OnScreen("Předpověď do: PO 18. 1.2027")) << terminal.screenText();
    // Noon at -10:00: the night of the 22nd begins, and once the menus are closed they follow.
    now += 2 * 3600;
    // The clock was moved with the menu open, so both levels of the menu are closed first; the
    // next callback opens it again with the new date.
    terminal.pushKey(kbEsc);
    terminal.pushKey(kbEsc);
  });
  terminal.onEmpty([&] { terminal.pushKey(kbAltN); });
  terminal.onEmpty([&] {
    EXPECT_TRUE(OnScreen("Předpověď do UT 22.12.2026")) << terminal.screenText();
    terminal.pushKey(kbEsc);
    // Tomorrow's report, counted from the day that has just begun: 22 + 1 = 23.
    terminal.pushKey(kbAltB);
  });
  Run();
  const double the21st = astro::DayFromDate(21, 12, 2026);
  ASSERT_EQ(nights.size(), 2u);
  EXPECT_EQ(nights[0].firstNight, the21st);
  EXPECT_EQ(nights[0].lastNight, the21st);
  EXPECT_EQ(nights[1].firstNight, the21st + 2);  // tomorrow of the 22nd
  ASSERT_EQ(starCalls.size(), 1u);
  EXPECT_EQ(starCalls[0].from, the21st);
  EXPECT_EQ(starCalls[0].to, the21st + 28);
  EXPECT_EQ(settings.nightDate.text, "01.01.2027");

  // Back to the classic sky: the day the run started, whatever the clock.
  terminal.pushKey(kbAltM);
  terminal.pushKey(kbUp);
  terminal.pushKey(kbEnter);
  terminal.pushKey(kbAltA);
  Run();
  // The list of reports is kept from one run to the next, so this third entry follows the two from
  // the run before.
  ASSERT_EQ(nights.size(), 3u);
  EXPECT_EQ(nights[2].firstNight, astro::DayFromDate(22, 12, 2026));
  EXPECT_EQ(settings.today.text, "22.12.2026");
}

}  // namespace
}  // namespace nokturn::app
