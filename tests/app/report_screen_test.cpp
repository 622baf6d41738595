// The reports on screen: what a report window holds against the batch tool, the clipboard the
// text travels through, Esc and other keys during a report, a report that fills its window, a
// star that is not in the catalog, a resize during a report, and the screen shown as it grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/report_fixture.h"
#include "app/report_windows.h"
#include "app/screen_report_port.h"
#include "editor/editor_core.h"
#include "editor/editor_options.h"
#include "editor/gap_buffer.h"
#include "sky/zone.h"
#include "text/code_page.h"
#include "toolkit/base/commands.h"
#include "toolkit/base/keys.h"

namespace nokturn::app {
namespace {

using namespace toolkit;
using text::operator""_k;

class ScreenReport : public ReportTest {
 protected:
  editor::EditorCore* Clipboard() { return editors.clipboard; }

  // Runs the chosen-night report from `from` to `until` with whatever input is queued after it.
  void NightReport(const DateSetting& from, const DateSetting& until) {
    settings.nightDate = from;
    settings.nightsUntil = until;
    PushCommand(cmNightChosen);
  }
};

// The first `lines` CR LF lines of `text`.
std::string FirstLines(const std::string& text, int lines) {
  std::size_t end = 0;
  for (int i = 0; i < lines && end != std::string::npos; ++i) {
    end = text.find("\r\n", end);
    if (end != std::string::npos) end += 2;
  }
  return end == std::string::npos ? text : text.substr(0, end);
}

TEST_F(ScreenReport, NightReportWindowHoldsWhatTheBatchToolWrites) {
  struct Case {
    const char* name;
    DateSetting from, until;
    std::uint16_t columns;
    std::uint8_t visibility;
    const char* altitude;
    bool secondary = false;
  };
  const std::vector<Case> cases = {
      {"one night, default settings", DateOf(22, 12, 2026), DateOf(22, 12, 2026), 2, 1, "20"},
      {"three nights, all columns, all minima, below the horizon", DateOf(22, 12, 2026), DateOf(24, 12, 2026), 3, 0,
       "-5"},
      {"over the year's end, no columns, whole minima only", DateOf(31, 12, 2026), DateOf(2, 1, 2027), 0, 2, "10"},
      {"last night before the first", DateOf(25, 12, 2026), DateOf(22, 12, 2026), 1, 0, "20"},
      {"a week, minima seen in part and the secondary minima", DateOf(22, 12, 2026), DateOf(28, 12, 2026), 3, 3, "20",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.reset();
    settings.columnMode = c.columns;
    settings.visibilityMode = c.visibility;
    settings.altitudeText = c.altitude;
    settings.minAltitude = std::stod(c.altitude);
    settings.lasting.reports.secondaryMinima = c.secondary;
    NightReport(c.from, c.until);
    Run();
    // A range that ends before it begins gives its first night; the batch tool refuses such a
    // range, so that night alone is the oracle.
    const DateSetting& until = c.until.dayValue < c.from.dayValue ? c.from : c.until;
    const std::string expected = BatchNight(c.from.text, until.text);
    ASSERT_FALSE(expected.empty());
    if (c.secondary) {
      // Lines of both new kinds: a secondary minimum's mark, a partly seen minimum's.
      EXPECT_NE(expected.find("\r\n\xfe\xfd"), std::string::npos) << expected;
      EXPECT_TRUE(expected.find("\r\n(") != std::string::npos || expected.find("\r\n)") != std::string::npos)
          << expected;
    }
    EXPECT_EQ(TopText(), expected);
    EXPECT_FALSE(app->reportAborted);
  }
}

TEST_F(ScreenReport, StarReportWindowHoldsWhatTheBatchToolWrites) {
  struct Case {
    const char* name;
    std::string starName;
    std::uint16_t command;
  };
  const std::vector<Case> cases = {
      {"all minima", "BETA Per", cmStarAll},
      {"visible minima of a name given in small letters without the blank", "rzcas", cmStarVisible},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.reset();
    settings.starName = c.starName;
    PushCommand(c.command);
    Run();
    const std::string expected = BatchStar(c.starName, c.command == cmStarAll);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(TopText(), expected);
  }
}

TEST_F(ScreenReport, UnderTheTrueSkyTheWindowsHoldWhatTheBatchToolWritesForThatSky) {
  settings.lasting.sky.model = settings::SkyModel::kTrue;
  settings.lasting.sky.site = {40.7, -74, 10};
  settings.lasting.sky.zone = *sky::ParseZone("America/New_York");
  settings.lasting.sky.twilightDegrees = -15;
  settings.lasting.sky.epochs = sky::EpochScale::kBjd;
  const std::string sky = " --site 40.7,-74,10 --zone America/New_York --twilight -15 --epochs bjd --config none";
  settings.nightDate = DateOf(22, 12, 2026);
  settings.nightsUntil = DateOf(23, 12, 2026);
  PushCommand(cmNightChosen);
  Run();
  const std::string night = support::RunCommand(Tool() + " night --catalog " + dir_ +
                                                "katal.dat --from 22.12.2026 --to 23.12.2026 --raw" + sky)
                                .out;
  ASSERT_NE(night.find("MISTO 40.7 s.s. 74 z.d. 10 m   PASMO America/New_York"), std::string::npos) << night;
  EXPECT_EQ(TopText(), night);

  app.reset();
  settings.starName = "BETA Per";
  PushCommand(cmStarAll);
  Run();
  const std::string star =
      support::RunCommand(Tool() + " star 'BETA Per' --catalog " + dir_ + "katal.dat --from '" +
                          settings.starFrom.text + "' --to '" + settings.starTo.text + "' --all --raw" + sky)
          .out;
  ASSERT_TRUE(star.starts_with("MISTO 40.7 s.s. ")) << star;
  EXPECT_EQ(TopText(), star);
}

TEST_F(ScreenReport, TheDistanceFromTheMoonLeavesOutTheMinimaNearItAsTheBatchToolDoes) {
  // Christmas 2026 under the true sky, the Moon full and up all night, the bundled catalog.
  const std::string bundled = support::ReadFile(std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat");
  ASSERT_FALSE(bundled.empty());
  UseCatalog(bundled);
  settings.lasting.sky.model = settings::SkyModel::kTrue;
  settings.nightDate = DateOf(24, 12, 2026);
  settings.nightsUntil = DateOf(24, 12, 2026);
  const std::string batch =
      Tool() + " night --catalog " + dir_ + "katal.dat --from 24.12.2026 --raw --sky true --config none";
  const std::string marked = support::RunCommand(batch).out;
  const std::string leftOut = support::RunCommand(batch + " --moon-distance 30").out;
  ASSERT_NE(marked.find("  M  "), std::string::npos) << marked;
  ASSERT_LT(leftOut.size(), marked.size());
  for (const double degrees : {0.0, 30.0}) {
    app.reset();
    settings.lasting.reports.moonDistanceDegrees = degrees;
    PushCommand(cmNightChosen);
    Run();
    EXPECT_EQ(TopText(), degrees == 0 ? marked : leftOut) << degrees;
  }
}

TEST_F(ScreenReport, ReportEmptiesTheClipboardAndKeepsOnlyItsOwnText) {
  app = MakeApp();
  Clipboard()->insertText("earlier clipboard text", true);
  NightReport(DateOf(22, 12, 2026), DateOf(23, 12, 2026));
  Run();
  EXPECT_EQ(TopText(), BatchNight("22.12.2026", "23.12.2026"));
  EXPECT_FALSE(Clipboard()->hasSelection());
  EXPECT_EQ(Clipboard()->text(), "");
}

TEST_F(ScreenReport, EscBetweenNightsEndsTheReportAfterTheNightInProgressAndEveryWaitingKeyIsConsumed) {
  NightReport(DateOf(22, 12, 2026), DateOf(25, 12, 2026));
  terminal.pushText("ab");
  terminal.pushKey(kbEsc);
  terminal.pushKey(kbBack);
  terminal.pushKey(kbCtrlY);
  Run();
  // The first night, the three line ends that were to separate it from the next, nothing typed.
  EXPECT_EQ(TopText(), BatchNight("22.12.2026", "22.12.2026") + "\r\n\r\n\r\n");
  EXPECT_FALSE(Clipboard()->hasSelection());
}

TEST_F(ScreenReport, KeysWithoutEscDuringAReportAreDroppedBetweenNights) {
  // Letters, editing keys, a quit and a mouse click: none of them reaches the program.
  NightReport(DateOf(22, 12, 2026), DateOf(24, 12, 2026));
  terminal.pushText("xyz");
  for (KeyCode key : {kbEnter, kbBack, kbDel, kbCtrlY, kbCtrlK, kbAltX, kbF10, kbShiftIns}) terminal.pushKey(key);
  terminal.pushClick({3, 3});
  Run();
  EXPECT_EQ(TopText(), BatchNight("22.12.2026", "24.12.2026"));
  EXPECT_EQ(VisibleWindows(), 1);
}

TEST_F(ScreenReport, KeysTypedDuringTheLastNightAreLeftForTheApplication) {
  NightReport(DateOf(22, 12, 2026), DateOf(22, 12, 2026));
  terminal.pushKey(kbEsc);  // ends nothing: no night follows
  terminal.pushText("x");
  Run();
  // They arrive once the report has ended, when the cursor is back at the start of the text.
  EXPECT_EQ(TopText(), "x" + BatchNight("22.12.2026", "22.12.2026"));
}

TEST_F(ScreenReport, EscBetweenMinimaEndsTheStarReportAfterTheMinimumInProgress) {
  settings.starName = "BETA Per";
  PushCommand(cmStarAll);
  terminal.pushKey(kbEsc);
  Run();
  // The header line, the empty line and the first minimum; the clipboard emptied by the closing chunk.
  EXPECT_EQ(TopText(), FirstLines(BatchStar("BETA Per", true), 3));
  EXPECT_FALSE(Clipboard()->hasSelection());
}

TEST_F(ScreenReport, SinkTakesNothingWhileTheReportIsAborted) {
  app = MakeApp();
  editor::EditorWindow* window = OpenReportWindow(*app, "", true);
  ASSERT_NE(window, nullptr);
  ScreenReportPort port(*app);
  port.ReportSink("one\rtwo\r\r");
  app->reportAborted = true;
  port.ReportSink("three\r");
  port.ReportSink("");
  EXPECT_EQ(window->editor->text(), "one\r\ntwo\r\n\r\n");
  EXPECT_EQ(Clipboard()->selectedText(), "one\r\ntwo\r\n\r\n");
}

TEST_F(ScreenReport, ReportThatFillsItsWindowShowsTheMessageOnceAndStops) {
  UseCatalog(BusyCatalog(300));
  settings.columnMode = 3;
  settings.visibilityMode = 0;
  NightReport(DateOf(22, 12, 2026), DateOf(23, 12, 2026));
  int boxes = 0;
  for (int i = 0; i < 3; ++i) {
    terminal.onEmpty([&] {
      if (terminal.find("Není dostatek paměti").x < 0) return;
      ++boxes;
      terminal.pushKey(kbEnter);
    });
  }
  Run();
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(app->reportAborted);
  const std::string text = TopText();
  const std::string full = BatchNight("22.12.2026", "23.12.2026");
  ASSERT_GT(full.size(), 2 * editor::kMaxEditorSize);
  // Whole lines up to the limit: the line that did not fit and everything after it are missing,
  // the second night included.
  ASSERT_LE(text.size(), editor::kMaxEditorSize);
  EXPECT_EQ(full.substr(0, text.size()), text);
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  const std::size_t nextLineEnd = full.find("\r\n", text.size());
  EXPECT_GT(nextLineEnd + 2, editor::kMaxEditorSize);
  EXPECT_EQ(terminal.find("Není dostatek paměti").x, -1);
}

TEST_F(ScreenReport, StarNotInTheCatalogGivesTheMessageAndLeavesNoWindow) {
  settings.starName = "XX Nowhere";
  EXPECT_TRUE(RunToBox(cmStarVisible, "Hvězda \"XX Nowhere\" nenalezena")) << terminal.screenText();
  EXPECT_EQ(VisibleWindows(), 0);
  EXPECT_EQ(terminal.find("nenalezena").x, -1);
}

TEST_F(ScreenReport, ResizeDuringAReportRelaysTheScreenAndLosesNoText) {
  NightReport(DateOf(22, 12, 2026), DateOf(24, 12, 2026));
  terminal.pushResize(100, 30);
  Run();
  EXPECT_EQ(app->size, (Point{100, 30}));
  EXPECT_EQ(app->desktop()->size, (Point{100, 28}));
  EXPECT_EQ(TopText(), BatchNight("22.12.2026", "24.12.2026"));
}

// A terminal that shows each flushed screen to the test.
class WatchingTerminal : public MemoryTerminal {
 public:
  void flush(const ScreenBuffer& screen) override {
    MemoryTerminal::flush(screen);
    if (watch) watch();
  }
  std::function<void()> watch;
};

// True while a report is being written: the clipboard holds the latest chunk until the closing
// one empties it.
bool ReportInProgress(const editor::EditorContext& editors) {
  const editor::EditorCore* clipboard = editors.clipboard;
  return clipboard != nullptr && clipboard->hasSelection();
}

TEST_F(ScreenReport, ScreenShowsTheReportGrowWhileItIsWrittenAndItsStartOnceItIsComplete) {
  WatchingTerminal watching;
  settings.nightDate = DateOf(22, 12, 2026);
  settings.nightsUntil = DateOf(24, 12, 2026);  // three nights: more lines than the window has rows
  MinimaApp program(watching, AppContext{settings, stars, editors, [] { return ClockReading{}; }});
  int flushesDuringReport = 0;
  bool endSeenWithoutStart = false;
  watching.watch = [&] {
    if (ReportInProgress(editors) && watching.find("22/23.12.2026").x >= 0) ++flushesDuringReport;
    if (watching.find("24/25.12.2026").x >= 0 && watching.find("22/23.12.2026").x < 0) endSeenWithoutStart = true;
  };
  Event event;
  event.what = evCommand;
  event.message.command = cmNightChosen;
  watching.pushEvent(event);
  program.run();
  EXPECT_GE(flushesDuringReport, 1);
  EXPECT_TRUE(endSeenWithoutStart);
  EXPECT_NE(watching.row(2).find("22/23.12.2026"), std::string::npos) << watching.screenText();
}

// However a report ends, its window then shows its beginning with the cursor at the start of the
// text, so that Find, which searches forwards from the cursor, finds what the screen shows.
TEST_F(ScreenReport, EndedReportShowsItsStartAndFindFindsItsFirstLine) {
  struct Case {
    const char* name;
    std::uint16_t command;
    int busyStars;  // 0: the small catalog; else that many stars of BusyCatalog, every minimum listed
    bool esc;       // Esc pressed while it is written
    bool fills;     // the report fills its window
    std::string find;
  };
  const std::vector<Case> cases = {
      {"complete night report", cmNightChosen, 0, false, false, "SOUMRAK"},
      {"night report stopped by Esc", cmNightChosen, 10, true, false, "SOUMRAK"},
      {"night report that fills its window", cmNightChosen, 300, false, true, "SOUMRAK"},
      {"complete star report", cmStarAll, 0, false, false, "Per"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.reset();
    UseCatalog(c.busyStars > 0 ? BusyCatalog(c.busyStars) : std::string(kReportCatalog));
    settings.columnMode = c.busyStars > 0 ? 3 : 2;
    settings.visibilityMode = c.busyStars > 0 ? 0 : 1;
    settings.starName = "BETA Per";
    settings.starTo = DateOf(22, 12, 2027);
    if (c.command == cmNightChosen)
      NightReport(DateOf(22, 12, 2026), DateOf(28, 12, 2026));
    else
      PushCommand(c.command);
    if (c.esc) terminal.pushKey(kbEsc);
    if (c.fills) terminal.onEmpty([&] { terminal.pushKey(kbEnter); });  // the message of the full window
    terminal.onEmpty([&] {
      terminal.pushKey(kbAltF);
      terminal.pushText(c.find);
      terminal.pushKey(kbEnter);
    });
    editors.findText.clear();
    Run();
    editor::EditorWindow* window = TopEditorWindow();
    ASSERT_NE(window, nullptr);
    const std::string text = window->editor->text();
    ASSERT_GT(window->editor->lineCount(), window->editor->size.y) << "the report must be longer than its window";
    EXPECT_EQ(window->editor->delta, (Point{0, 0}));
    const std::string firstLine = text.substr(0, text.find("\r\n"));
    EXPECT_NE(terminal.row(2).find(firstLine.substr(0, 60)), std::string::npos) << terminal.screenText();
    EXPECT_EQ(window->editor->selStart(), text.find(c.find));
    EXPECT_EQ(window->editor->selEnd(), text.find(c.find) + c.find.size());
  }
}

// A star whose minima all fall at noon: a one-star report of its visible minima lists none of
// them, but asks for Esc after each one.
inline constexpr std::string_view kNoonCatalog = "NOON Tst   8.00  9.00 52500.0000  1.0000   1.0  3.00  40 1\r\n";

// The clock on the status line keeps ticking through a long report, from the report's checks
// for Esc, and the screen is drawn again only when its text has changed.
TEST_F(ScreenReport, ClockTicksWhileALongReportIsWrittenAndOnlyANewTextIsDrawn) {
  struct Case {
    const char* name;
    int readsPerSecond;      // the clock advances one second every so many readings
    std::size_t clockTexts;  // the clock texts shown while the report is written
  };
  const std::vector<Case> cases = {
      {"clock standing at one second", 1000000, 1},
      {"clock advancing", 500, 8},  // about 3 650 checks: the second advances seven times
  };
  UseCatalog(kNoonCatalog);
  settings.starName = "NOON Tst";
  settings.starFrom = DateOf(1, 1, 2027);
  settings.starTo = DateOf(1, 1, 2037);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchingTerminal watching;
    int reads = 0;
    auto ticking = [&] { return ClockReading{2026, 12, 22, 2, 21, 0, reads++ / c.readsPerSecond}; };
    MinimaApp program(watching, AppContext{settings, stars, editors, ticking});
    std::vector<std::string> shown;  // the clock at each flush while the report is written
    watching.watch = [&] {
      if (ReportInProgress(editors)) shown.push_back(watching.text(56, 24, 23));
    };
    Event event;
    event.what = evCommand;
    event.message.command = cmStarVisible;
    watching.onEmpty([&] { watching.pushEvent(event); });  // after the first clock is shown
    program.run();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "ÚT 22.12.2026  21:00:00");
    std::vector<std::string> texts = shown;
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    EXPECT_EQ(texts.size(), c.clockTexts) << shown.back();
    // One flush for the report's first line, then one for each new clock text.
    EXPECT_EQ(shown.size(), texts.size());
  }
}

}  // namespace
}  // namespace nokturn::app
