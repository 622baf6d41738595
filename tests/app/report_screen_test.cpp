// The reports on screen: what a report window holds against the batch tool, the clipboard the
// text travels through, Esc and other keys during a report, a report that fills its window, a
// star that is not in the catalog, a resize during a report, and the screen shown as it grows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/report_fixture.h"
#include "app/report_sink.h"
#include "app/report_windows.h"
#include "editor/editor_core.h"
#include "editor/gap_buffer.h"
#include "font/code_page.h"
#include "toolkit/commands.h"
#include "toolkit/keys.h"

namespace nokturn::app {
namespace {

using namespace toolkit;
using font::operator""_k;

class ScreenReport : public ReportTest {
 protected:
  editor::EditorCore* Clipboard() { return editor::EditorCore::clipboard; }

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
  };
  const std::vector<Case> cases = {
      {"one night, default settings", DateOf(22, 12, 2026), DateOf(22, 12, 2026), 2, 1, "20"},
      {"three nights, all columns, all minima, below the horizon", DateOf(22, 12, 2026), DateOf(24, 12, 2026), 3, 0,
       "-5"},
      {"over the year's end, no columns, whole minima only", DateOf(31, 12, 2026), DateOf(2, 1, 2027), 0, 2, "10"},
      {"last night before the first", DateOf(25, 12, 2026), DateOf(22, 12, 2026), 1, 0, "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.reset();
    settings.columnMode = c.columns;
    settings.visibilityMode = c.visibility;
    settings.altitudeText = c.altitude;
    settings.minAltitude = std::stod(c.altitude);
    NightReport(c.from, c.until);
    Run();
    // A range that ends before it begins gives its first night; the batch tool refuses such a
    // range, so that night alone is the oracle.
    const DateSetting& until = c.until.dayValue < c.from.dayValue ? c.from : c.until;
    const std::string expected = BatchNight(c.from.text, until.text);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(TopText(), expected);
    EXPECT_FALSE(reportAborted);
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
  EXPECT_EQ(TopText(), BatchNight("22.12.2026", "22.12.2026") + "x");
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
  reportAborted = true;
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
  EXPECT_TRUE(reportAborted);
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
  bool boxSeen = false;
  PushCommand(cmStarVisible);
  terminal.onEmpty([&] {
    boxSeen = terminal.find("Hvězda \"XX Nowhere\" nenalezena").x >= 0;
    terminal.pushKey(kbEnter);
  });
  Run();
  EXPECT_TRUE(boxSeen) << terminal.screenText();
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

// A terminal that notes what it showed while a report was still being written (the clipboard
// holds the latest chunk until the closing one empties it).
class WatchingTerminal : public MemoryTerminal {
 public:
  void flush(const ScreenBuffer& screen) override {
    MemoryTerminal::flush(screen);
    const editor::EditorCore* clipboard = editor::EditorCore::clipboard;
    if (clipboard != nullptr && clipboard->hasSelection() && find("22/23.12.2026").x >= 0) ++flushesDuringReport;
  }
  int flushesDuringReport = 0;
};

TEST_F(ScreenReport, ScreenShowsTheReportWhileItIsWritten) {
  WatchingTerminal watching;
  settings.nightDate = DateOf(22, 12, 2026);
  settings.nightsUntil = DateOf(23, 12, 2026);
  MinimaApp program(watching, AppContext{settings, stars, [] { return ClockReading{}; }});
  Event event;
  event.what = evCommand;
  event.message.command = cmNightChosen;
  watching.pushEvent(event);
  program.run();
  EXPECT_GE(watching.flushesDuringReport, 1);
}

}  // namespace
}  // namespace nokturn::app
