// Loading a catalog of 1000 lines, from a byte buffer and from a file.
#include <benchmark/benchmark.h>

#include "bench_catalog.h"
#include "catalog/catalog_reader.h"

namespace nokturn::bench {
namespace {

constexpr int kLines = 1000;

// The rate flag multiplies kLines by the iterations and divides by the elapsed time, and kInvert
// turns that into seconds per line: loads of 500 microseconds give 0.5 microseconds a line.
void SetLoadCounters(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  state.counters["per_line"] =
      benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LoadCatalogFromBytes(benchmark::State& state) {
  const std::string text = CatalogText(kLines);
  catalog::StarTable table;
  for (auto _ : state) {
    catalog::LoadCatalogBytes(table, text);
    benchmark::DoNotOptimize(table.starCount());
  }
  // Tested after the loop, so that the check stays out of the timing. It sees the table as the
  // last load left it, since all iterations share one table.
  if (table.starCount() != kLines) state.SkipWithError("the catalog did not load whole");
  SetLoadCounters(state, text.size());
}
BENCHMARK(LoadCatalogFromBytes)->Unit(benchmark::kMicrosecond);

void LoadCatalogFromFile(benchmark::State& state) {
  const std::string text = CatalogText(kLines);
  // Written before the loop, so the timing covers loading the file but not making it. The object
  // must outlive the loop, because its destructor removes the file.
  const TemporaryFile file(text);
  if (file.path().empty()) {
    state.SkipWithError("cannot make a temporary file");
    return;
  }
  catalog::StarTable table;
  for (auto _ : state) {
    catalog::LoadCatalogFile(table, file.path());
    benchmark::DoNotOptimize(table.starCount());
  }
  if (table.starCount() != kLines) state.SkipWithError("the catalog did not load whole");
  SetLoadCounters(state, text.size());
}
BENCHMARK(LoadCatalogFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nokturn::bench

BENCHMARK_MAIN();
