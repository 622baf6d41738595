// The program over a MemoryTerminal with the real report launchers, a catalog written to a
// temporary program directory, and the batch tool as the oracle for what a report window holds.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
#include "toolkit/terminal/memory_terminal.h"

namespace nokturn::app {

inline constexpr std::string_view kReportCatalog =
    "BETA Per  2.12  3.39 45641.5135  2.8673   9.6  3.13  41 1\r\n"
    "RZ   Cas  6.18  7.72 43200.3063  1.1953   4.8  2.81  70 1\r\n"
    "AB   And  9.49 10.41 52500.3986  0.3319   1.6 23.19  37 1\r\n"
    "TW   Dra  7.35  9.45 44101.1120  2.8069   8.0 15.56  64 2\r\n";

// `count` circumpolar stars with a minimum every 0.1 day: in visibility mode 0 a December night
// lists several minima of each.
inline std::string BusyCatalog(int count) {
  std::string text;
  char line[96];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, "V%-8d  8.10  9.20 52500.%04d  0.1000   1.2  %4.2f  80 1\r\n", i,
                  (i * 37) % 10000, (i % 24) * 1.0);
    text += line;
  }
  return text;
}

// Runs a shell command; its standard output as bytes.
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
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
    char pattern[] = "/tmp/nokturn-report-test-XXXXXX";
    dir_ = mkdtemp(pattern) != nullptr ? std::string(pattern) + "/" : std::string("/tmp/");
    settings = StartUpSettings(dir_, "katal.dat", false, "22.12.2026", "UT");  // a Tuesday
    UseCatalog(kReportCatalog);
  }
  ~ReportTest() override {
    app.reset();
    std::filesystem::remove_all(dir_);
  }

  void UseCatalog(std::string_view bytes) {
    std::ofstream(dir_ + "katal.dat", std::ios::binary) << bytes;
    catalog::LoadCatalogBytes(stars, bytes);
  }

  std::unique_ptr<MinimaApp> MakeApp() {
    auto clock = [] { return ClockReading{2026, 12, 22, 2, 21, 0, 0}; };
    return std::make_unique<MinimaApp>(terminal, AppContext{settings, stars, editors, clock});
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

  // The focused window of the desktop as an editor window, or nullptr.
  editor::EditorWindow* TopEditorWindow() {
    return dynamic_cast<editor::EditorWindow*>(app->desktop()->topWindow());
  }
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
    return CommandOutput(Tool() + " night --catalog " + dir_ + "katal.dat --from '" + from + "' --to '" + to + "'" +
                         " --altitude " + settings.altitudeText + " --visibility " +
                         std::to_string(settings.visibilityMode) + " --columns " +
                         std::to_string(settings.columnMode) + " --raw");
  }
  std::string BatchStar(const std::string& name, bool all) {
    return CommandOutput(Tool() + " star '" + name + "' --catalog " + dir_ + "katal.dat --from '" +
                         settings.starFrom.text + "' --to '" + settings.starTo.text + "' --altitude " +
                         settings.altitudeText + (all ? " --all" : "") + " --raw");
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
