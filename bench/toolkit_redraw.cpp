// One pass of the toolkit's drawing: the whole view tree (menu bar, status line, desktop and nine
// overlapping windows) drawn into the screen buffer and flushed to a terminal that keeps it.
#include <benchmark/benchmark.h>

#include "toolkit/terminal/memory_terminal.h"
#include "toolkit/views/program.h"

namespace {

using namespace nokturn::toolkit;

void BM_RedrawNineWindows(benchmark::State& state) {
  MemoryTerminal term(80, 25);
  Program app(term);
  for (int i = 1; i <= 9; ++i) app.insertWindow(new Window(Rect(i * 2, i, i * 2 + 50, i + 12), "Title", i));
  app.drawScreen();
  for (auto _ : state) app.drawScreen();
  state.counters["cells_changed"] = static_cast<double>(term.cellsWritten() - 80 * 25);
}
BENCHMARK(BM_RedrawNineWindows);

}  // namespace

BENCHMARK_MAIN();
