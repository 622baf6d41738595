// The chart of a night in its view window: the menu item, the window's text against the batch
// tool's chart for the chosen first night on each sky and at the terminal's width, the window as
// a view of its text, and a chart too long for a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/report_fixture.h"
#include "app/report_windows.h"
#include "editor/gap_buffer.h"
#include "sky/zone.h"
#include "support/files.h"
#include "toolkit/base/keys.h"

namespace nokturn::app {
namespace {

using namespace toolkit;

class ChartWindow : public ReportTest {
 protected:
  // The batch tool's chart of the night of `date` with the settings' altitude and visibility.
  std::string BatchChart(const std::string& date, int width, const std::string& sky = " --config none") {
    return support::RunCommand(Tool() + " chart --catalog " + dir_ + "katal.dat --from " + date + " --altitude " +
                               settings.altitudeText + " --visibility " + std::to_string(settings.visibilityMode) +
                               " --width " + std::to_string(width) + " --raw" + sky)
        .out;
  }
  ViewWindow* TopViewWindow() { return dynamic_cast<ViewWindow*>(app->desktop()->topWindow()); }
};

// "Graf noci" comes last in "Jedna noc", below a separator of its own, and its letter opens it.
TEST_F(ChartWindow, TheItemEndsTheOneNightMenuAfterASeparator) {
  terminal.pushKey(kbAltN);
  int item = -1;
  terminal.onEmpty([&] {
    for (int y = 0; y < terminal.height(); ++y) {
      if (terminal.row(y).find("│ Graf noci ") != std::string::npos) item = y;
    }
    ASSERT_GT(item, 2) << terminal.screenText();
    EXPECT_NE(terminal.row(item - 1).find("├──"), std::string::npos) << terminal.screenText();
    EXPECT_NE(terminal.row(item - 2).find("│ Předpověď do UT 22.12.2026 "), std::string::npos);
    EXPECT_NE(terminal.row(item + 1).find("└──"), std::string::npos) << "the last item";
    // The highlighted letter chooses it.
    terminal.pushText("g");
  });
  Run();
  ViewWindow* window = TopViewWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->number, 1);
  EXPECT_EQ(VisibleWindows(), 1);
}

// The window holds the batch tool's chart of "Předpověď na ..." (not of today), as wide as the
// window's interior and at least 80 columns, under either sky; it opens at the chart's start.
TEST_F(ChartWindow, HoldsTheBatchToolsChartOfTheChosenNightAtTheWindowsWidth) {
  const std::string newYork = " --site 40.7,-74,10 --zone America/New_York --twilight -15 --epochs bjd --config none";
  const struct {
    const char* name;
    int columns;
    bool trueSky;
    int chartWidth;  // the interior of a view window 5 columns narrower than the screen
  } cases[] = {
      {"80 columns, classic", 80, false, 80},
      {"120 columns, classic", 120, false, 113},
      {"120 columns, New York", 120, true, 113},
      {"200 columns, New York", 200, true, 193},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.reset();
    settings.nightDate = DateOf(24, 12, 2026);
    settings.visibilityMode = 0;
    settings.lasting.sky.model = c.trueSky ? settings::SkyModel::kTrue : settings::SkyModel::kClassic;
    settings.lasting.sky.site = {40.7, -74, 10};
    settings.lasting.sky.zone = *sky::ParseZone("America/New_York");
    settings.lasting.sky.twilightDegrees = -15;
    settings.lasting.sky.epochs = sky::EpochScale::kBjd;
    terminal.pushResize(c.columns, 25);
    PushCommand(cmNightChart);
    Run();
    const std::string chart = BatchChart("24.12.2026", c.chartWidth, c.trueSky ? newYork : " --config none");
    ASSERT_TRUE(chart.starts_with(c.trueSky ? "MISTO 40.7 s.s. " : "CT  24/25.12.2026")) << chart;
    ViewWindow* window = TopViewWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->editor->text(), chart);
    EXPECT_FALSE(window->editor->modified);
    EXPECT_EQ(window->editor->cursorPos(), 0u);
    // Its first line on the screen, inside the view window's frame.
    const Point first = terminal.find(c.trueSky ? "MISTO 40.7 s.s." : "CT  24/25.12.2026");
    EXPECT_EQ(first.x, 3);
    EXPECT_EQ(first.y, 3);
  }
}

// The chart follows the settings as the one-night report does: with the secondary minima on
// (Alt+V's box) it has their rows, marked "²", and under the true sky the distance from the Moon
// ("Místo pozorování") leaves out the minima near it; as the batch tool draws them.
TEST_F(ChartWindow, FollowsTheSettingsSecondaryMinimaAndMoonDistance) {
  const std::string newYork = " --site 40.7,-74,10 --zone America/New_York --twilight -15 --epochs bjd --config none";
  const struct {
    const char* name;
    bool trueSky;
    bool secondary;
    double moonDistance;
    std::string options;
  } cases[] = {
      {"classic, secondary", false, true, 0, " --secondary --config none"},
      {"New York, secondary", true, true, 0, " --secondary" + newYork},
      {"New York, secondary, Moon 40", true, true, 40, " --secondary --moon-distance 40" + newYork},
      {"New York, Moon 40", true, false, 40, " --moon-distance 40" + newYork},
  };
  // Enough stars for secondary minima and minima near the full Moon of Christmas 2026.
  UseCatalog(support::ReadFile(std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.reset();
    settings.nightDate = DateOf(24, 12, 2026);
    settings.visibilityMode = 0;
    settings.lasting.sky.model = c.trueSky ? settings::SkyModel::kTrue : settings::SkyModel::kClassic;
    settings.lasting.sky.site = {40.7, -74, 10};
    settings.lasting.sky.zone = *sky::ParseZone("America/New_York");
    settings.lasting.sky.twilightDegrees = -15;
    settings.lasting.sky.epochs = sky::EpochScale::kBjd;
    settings.lasting.reports.secondaryMinima = c.secondary;
    settings.lasting.reports.moonDistanceDegrees = c.moonDistance;
    PushCommand(cmNightChart);
    Run();
    const std::string chart = BatchChart("24.12.2026", 80, c.options);
    const std::string primary = BatchChart("24.12.2026", 80, c.trueSky ? newYork : " --config none");
    ASSERT_NE(chart, primary);
    // "²" after the mark of a row.
    EXPECT_EQ(chart.find("\xfd") != std::string::npos, c.secondary);
    ViewWindow* window = TopViewWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->editor->text(), chart);
  }
}

// Typing does not change the chart, and the commands that would are off; it can be copied.
TEST_F(ChartWindow, IsAViewOfItsText) {
  PushCommand(cmNightChart);
  terminal.pushText("xy");
  terminal.pushKey(kbEnter);
  terminal.pushKey(kbBack);
  terminal.pushKey(kbRight, kbShift);
  terminal.pushKey(kbRight, kbShift);
  terminal.pushKey(kbCtrlIns);
  Run();
  ViewWindow* window = TopViewWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->editor->text(), BatchChart("22.12.2026", 80));
  EXPECT_FALSE(app->commandEnabled(cmCut));
  EXPECT_FALSE(app->commandEnabled(cmPaste));
  EXPECT_EQ(editors.clipboard->text(), "UT");
}

// A night of more minima than a window holds: the out-of-memory box once, and the window keeps
// the chart's whole lines up to the limit.
TEST_F(ChartWindow, AChartLongerThanAWindowKeepsItsWholeLinesAndSaysSo) {
  UseCatalog(BusyCatalog(300));
  settings.visibilityMode = 0;
  PushCommand(cmNightChart);
  int boxes = 0;
  for (int i = 0; i < 2; ++i) {
    terminal.onEmpty([&] {
      if (terminal.find("Není dostatek paměti").x < 0) return;
      ++boxes;
      terminal.pushKey(kbEnter);
    });
  }
  Run();
  EXPECT_EQ(boxes, 1);
  const std::string full = BatchChart("22.12.2026", 80);
  ASSERT_GT(full.size(), editor::kMaxEditorSize);
  const std::string text = TopText();
  ASSERT_LE(text.size(), editor::kMaxEditorSize);
  ASSERT_GT(text.size(), editor::kMaxEditorSize - 100);
  EXPECT_EQ(full.substr(0, text.size()), text);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

}  // namespace
}  // namespace nokturn::app
