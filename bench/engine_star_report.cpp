// The one-star report of a star with a period of 0.3 days over 100 years, every minimum listed,
// under the classic sky and under the true sky at its default site and clock (the classic sky's
// place, a fixed +01:00, twilight at -12 degrees, HJD epochs), where every night of the century
// has minima, so that the Sun's twilight is worked out for each.
#include <benchmark/benchmark.h>

#include "astro/calendar.h"
#include "bench_catalog.h"
#include "catalog/catalog_reader.h"
#include "reports/star_report.h"
#include "reports/true_sky.h"
#include "sky/zone.h"

namespace nokturn::bench {
namespace {

const reports::TrueSkySettings kDefaultTrueSky{sky::kClassicSite, sky::ParseZone("+01:00").value(), -12,
                                               sky::EpochScale::kHjd};

void StarReportOverACentury(benchmark::State& state) {
  const bool trueSky = state.range(0) != 0;
  catalog::StarTable table;
  catalog::LoadCatalogBytes(table, CatalogText(322) + "SHRT Leo   9.45  9.93 45074.4906    0.3    0.0 10.03  17 3\r\n");
  const astro::DayValue first = astro::DayFromDate(1, 1, 2000);
  const astro::DayValue last = astro::DayFromDate(1, 1, 2100);
  BufferPort port(8 << 20);
  for (auto _ : state) {
    port.Clear();
    const bool found = trueSky ? reports::StarReport(port, table, first, last, "SHRT Leo", true, 20, kDefaultTrueSky)
                               : reports::StarReport(port, table, first, last, "SHRT Leo", true, 20);
    if (!found) {
      state.SkipWithError("the star is not in the table");
      return;
    }
    benchmark::DoNotOptimize(port.text().data());
  }
  const double minima = static_cast<double>(port.chunks() - 2);  // less the header and the closing chunk
  state.counters["minima"] = minima;
  state.counters["per_minimum"] =
      benchmark::Counter(minima, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(StarReportOverACentury)->ArgName("true_sky")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nokturn::bench

BENCHMARK_MAIN();
