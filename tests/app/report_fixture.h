// The program over a MemoryTerminal with the real report launchers, a catalog written to a
// temporary program directory, and the batch tool as the oracle for what a report window holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "app/minima_app.h"
#include "app/settings.h"
#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "catalog/star_table.h"
#include "editor/editor_context.h"
#include "editor/editor_window.h"
#include "support/catalog_lines.h"
#include "support/files.h"
#include "support/process.h"
#include "toolkit/terminal/memory_terminal.h"

namespace nokturn::app {

inline const std::string kReportCatalog = support::kThreeStars + support::kTwDraRow;

// `count` circumpolar stars with a minimum every 0.1 day: in visibility mode 0 a December night
// lists several minima of each.
inline std::string BusyCatalog(int count) {
  std::string text;
  char line[96];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, "V%-8d  8.10  9.20 52500.%04d  0.1000   1.2  %4.2f  80 1\r\n", i, (i * 37) % 10000,
                  (i % 24) * 1.0);
    text += line;
  }
  return text;
}

inline DateSetting DateOf(int day, int month, int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
  const double value = astro::DayFromDate(day, month, year);
  return DateSetting{text, std::string(astro::DayName(value)), value};
}

class ReportTest : public ::testing::Test {
 protected:
  ReportTest() {
    dir_ = support::FreshTestDirectory().string() + "/";
    settings = StartUpSettings(dir_, "katal.dat", false, "22.12.2026", "UT");  // a Tuesday
    UseCatalog(kReportCatalog);
  }
  ~ReportTest() override { app.reset(); }

  void UseCatalog(std::string_view bytes) {
    support::WriteFile(dir_ + "katal.dat", std::string(bytes));
    catalog::LoadCatalogBytes(stars, bytes);
  }

  std::unique_ptr<MinimaApp> MakeApp() {
    auto clock = [] { return ClockReading{2026, 12, 22, 2, 21, 0, 0}; };
    auto time = [] { return std::time_t{1797969600}; };  // the same instant: 22.12.2026 20:00 UTC
    return std::make_unique<MinimaApp>(terminal, AppContext{settings, stars, editors, clock, time});
  }
  // Makes the application (once) and runs it until the pushed input and steps run out.
  void Run() {
    if (!app) app = MakeApp();
    app->run();
  }
  void PushCommand(std::uint16_t command) {
    toolkit::Event event;
    event.what = toolkit::evCommand;
    event.message.command = command;
    terminal.pushEvent(event);
  }

  // Runs the program on `command`, which should show a box holding `text`; Enter closes the box.
  // Whether the box was shown.
  bool RunToBox(std::uint16_t command, const std::string& text) {
    bool shown = false;
    PushCommand(command);
    terminal.onEmpty([&] {
      shown = terminal.find(text).x >= 0;
      terminal.pushKey(toolkit::kbEnter);
    });
    Run();
    return shown;
  }

  // The focused window of the desktop as an editor window, or nullptr.
  editor::EditorWindow* TopEditorWindow() { return dynamic_cast<editor::EditorWindow*>(app->desktop()->topWindow()); }
  std::string TopText() {
    editor::EditorWindow* window = TopEditorWindow();
    return window != nullptr ? window->editor->text() : std::string("<no window>");
  }
  int VisibleWindows() {
    int count = 0;
    app->desktop()->forEach([&](toolkit::View* v) {
      if (dynamic_cast<toolkit::Window*>(v) != nullptr && (v->state & toolkit::sfVisible)) ++count;
    });
    return count;
  }

  // The batch tool's raw output for the same catalog and settings.
  std::string BatchNight(const std::string& from, const std::string& to) {
    return support::RunCommand(Tool() + " night --catalog " + dir_ + "katal.dat --from '" + from + "' --to '" + to +
                               "'" + " --altitude " + settings.altitudeText + " --visibility " +
                               std::to_string(settings.visibilityMode) + " --columns " +
                               std::to_string(settings.columnMode) +
                               (settings.lasting.reports.secondaryMinima ? " --secondary" : "") + " --raw")
        .out;
  }
  std::string BatchStar(const std::string& name, bool all) {
    return support::RunCommand(Tool() + " star '" + name + "' --catalog " + dir_ + "katal.dat --from '" +
                               settings.starFrom.text + "' --to '" + settings.starTo.text + "' --altitude " +
                               settings.altitudeText + (all ? " --all" : "") + " --raw")
        .out;
  }

  static std::string Tool() { return std::string(NOKTURN_BUILD_DIR) + "nokturn-report"; }

  std::string dir_;
  catalog::StarTable stars;
  Settings settings;
  editor::EditorContext editors;
  toolkit::MemoryTerminal terminal{80, 25};
  std::unique_ptr<MinimaApp> app;
};

}  // namespace nokturn::app
