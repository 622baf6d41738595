// A one-night report that nearly fills its window (about 65 000 bytes, 834 lines) written into
// the report window of the full-screen program over an 80 by 25 memory terminal: every chunk
// through the clipboard into the window, the screen shown while it grows, as the user sees it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/app_commands.h"
#include "app/minima_app.h"
#include "app/settings.h"
#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "catalog/star_table.h"
#include "editor/editor_context.h"
#include "toolkit/terminal/memory_terminal.h"

namespace {

using namespace nokturn;

// 150 circumpolar stars with a minimum every 0.1 day: five or six minima each in a December night.
std::string BusyCatalog() {
  std::string text;
  char line[96];
  for (int i = 1; i <= 150; ++i) {
    std::snprintf(line, sizeof line, "V%-8d  8.10  9.20 52500.%04d  0.1000   1.2  %4.2f  80 1\r\n", i, (i * 37) % 10000,
                  (i % 24) * 1.0);
    text += line;
  }
  return text;
}

void BM_FullWindowNightReport(benchmark::State& state) {
  catalog::StarTable stars;
  editor::EditorContext editors;
  catalog::LoadCatalogBytes(stars, BusyCatalog());
  app::Settings settings = app::StartUpSettings("/nowhere/", "katal.dat", false, "22.12.2026", "UT");
  long cells = 0;
  for (auto _ : state) {
    toolkit::MemoryTerminal terminal(80, 25);
    app::MinimaApp program(terminal, app::AppContext{settings, stars, editors, [] { return app::ClockReading{}; }});
    toolkit::Event event;
    event.what = toolkit::evCommand;
    event.message.command = app::cmNightToday;
    terminal.pushEvent(event);
    program.run();
    cells = terminal.cellsWritten();
  }
  state.counters["cells_flushed"] = static_cast<double>(cells);
}
BENCHMARK(BM_FullWindowNightReport)->Unit(benchmark::kMillisecond);

// A one-star report of the visible minima of a star whose minima all fall at noon, over the
// 36 525 days of 2027 to 2126: no line is listed, but Esc is asked for (and the clock read)
// after each minimum, with the system's own clock.
app::DateSetting NewYear(int year) {
  const double day = astro::DayFromDate(1, 1, year);
  return {"01.01." + std::to_string(year), std::string(astro::DayName(day)), day};
}

void BM_StarReportOfNoVisibleMinima(benchmark::State& state) {
  catalog::StarTable stars;
  editor::EditorContext editors;
  catalog::LoadCatalogBytes(stars, "NOON Tst   8.00  9.00 52500.0000  1.0000   1.0  3.00  40 1\r\n");
  app::Settings settings = app::StartUpSettings("/nowhere/", "katal.dat", false, "22.12.2026", "UT");
  settings.starName = "NOON Tst";
  settings.starFrom = NewYear(2027);
  settings.starTo = NewYear(2127);
  for (auto _ : state) {
    toolkit::MemoryTerminal terminal(80, 25);
    app::MinimaApp program(terminal, app::AppContext{settings, stars, editors, app::ReadSystemClock});
    toolkit::Event event;
    event.what = toolkit::evCommand;
    event.message.command = app::cmStarVisible;
    terminal.pushEvent(event);
    program.run();
  }
  state.SetItemsProcessed(state.iterations() * 36525);
}
BENCHMARK(BM_StarReportOfNoVisibleMinima)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
