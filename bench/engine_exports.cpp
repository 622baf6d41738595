// The exports of the one-night report of 1000 stars over the 365 nights of 2027 (the defaults:
// 20 degrees, visibility 1, the classic sky), each into memory, against the text report in the
// same run. The argument is the format: 0 the text report, 1 CSV, 2 JSON, 3 iCalendar.
#include <benchmark/benchmark.h>

#include "astro/calendar.h"
#include "bench_catalog.h"
#include "catalog/catalog_reader.h"
#include "exports/export.h"
#include "reports/night_report.h"

namespace nokturn::bench {
namespace {

constexpr int kStars = 1000;
constexpr int kNights = 365;

struct Fixture {
  catalog::StarTable table;
  astro::DayValue first = astro::DayFromDate(1, 1, 2027);

  Fixture() { LoadBenchmarkCatalog(table, kStars); }
};

const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

void NightReportAs(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const astro::DayValue last = f.first + kNights - 1;
  BufferPort port(64 << 20);
  exports::StringExportSink sink;
  exports::ExportRequest request;
  request.first = f.first;
  request.last = last;
  request.format = static_cast<exports::ExportFormat>(state.range(0) - 1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      port.Clear();
      reports::NightRangeReport(port, f.table, f.first, last, reports::NightSettings{});
      bytes = port.text().size();
    } else {
      sink.Clear();
      exports::ExportNights(sink, f.table, request);
      bytes = sink.text().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(NightReportAs)->ArgName("format")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nokturn::bench

BENCHMARK_MAIN();
