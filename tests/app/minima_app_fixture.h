// A MinimaApp over a MemoryTerminal, with a fixed today, a fixed clock, three stars, and the
// report launchers recorded instead of run.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/minima_app.h"
#include "app/settings.h"
#include "catalog/catalog_reader.h"
#include "catalog/star_table.h"
#include "editor/editor_context.h"
#include "support/catalog_lines.h"
#include "text/code_page.h"
#include "toolkit/terminal/memory_terminal.h"

namespace nokturn::app {

struct NightCall {
  double firstNight;
  double lastNight;
};

struct StarCall {
  double from;
  double to;
  std::string starName;
  bool allMinima;
};

class RecordingApp : public MinimaApp {
 public:
  RecordingApp(toolkit::Terminal& terminal, AppContext context, std::vector<NightCall>& nights,
               std::vector<StarCall>& starCalls)
      : MinimaApp(terminal, std::move(context)), nights_(nights), stars_(starCalls) {}

 protected:
  void RunNightReport(double firstNight, double lastNight) override { nights_.push_back({firstNight, lastNight}); }
  void RunStarReport(double from, double to, const std::string& name, bool allMinima) override {
    stars_.push_back({from, to, name, allMinima});
  }

 private:
  std::vector<NightCall>& nights_;
  std::vector<StarCall>& stars_;
};

using support::kThreeStars;

class MinimaAppTest : public ::testing::Test {
 protected:
  MinimaAppTest() { catalog::LoadCatalogBytes(stars, kThreeStars); }

  // Runs the program (again after "Zavři všechny") until the pushed input and steps run out.
  void Run() {
    RunMinimaApp([this] {
      ++constructions;
      auto made = std::make_unique<RecordingApp>(
          terminal, AppContext{settings, stars, editors, [this] { return clock; }, [this] { return now; }}, nights,
          starCalls);
      app = made.get();
      if (atStart) atStart(*made);
      atStart = nullptr;
      return made;
    });
    app = nullptr;
  }

  // The screen as UTF-8 rows.
  std::string Row(int y) const { return terminal.row(y); }
  bool OnScreen(std::string_view utf8) const { return terminal.find(utf8).x >= 0; }

  Settings settings = StartUpSettings("/nowhere/", "katal.dat", false, "22.12.2026", "UT");  // a Tuesday
  catalog::StarTable stars;
  editor::EditorContext editors;
  ClockReading clock{2026, 12, 22, 2, 21, 0, 0};
  std::time_t now = 1797969600;             // the same instant: 22.12.2026 20:00 UTC
  std::function<void(MinimaApp&)> atStart;  // run on the first application made, as start-up does
  toolkit::MemoryTerminal terminal{80, 25};
  std::vector<NightCall> nights;
  std::vector<StarCall> starCalls;
  MinimaApp* app = nullptr;
  int constructions = 0;
};

}  // namespace nokturn::app
