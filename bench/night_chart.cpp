// The chart of one night of about 100 minima (the benchmark catalog's first 550 stars, the
// default altitude and visibility, 1 January 2027), drawn from the catalog: as text 80 and 200
// columns wide and as the SVG picture, each under the classic sky and under the true sky at its
// default site and clock (the classic sky's place, a fixed +01:00, twilight at -12 degrees, HJD
// epochs). The minima counter is the picture's rows, one a minimum, as the text chart's.
#include "reports/night_chart.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "astro/calendar.h"
#include "bench_catalog.h"
#include "catalog/catalog_reader.h"
#include "reports/chart_svg.h"
#include "reports/true_sky.h"
#include "sky/zone.h"

namespace nokturn::bench {
namespace {

constexpr int kStars = 550;

struct Fixture {
  catalog::StarTable table;
  astro::DayValue night = astro::DayFromDate(1, 1, 2027);
  reports::NightSettings settings{20, astro::VisibilityMode::kStarUp, reports::ColumnMode::kNone};
  reports::TrueSkySettings trueSky{sky::kClassicSite, sky::ParseZone("+01:00").value(), -12, sky::EpochScale::kHjd};

  Fixture() { LoadBenchmarkCatalog(table, kStars); }
};

const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

void ChartText(benchmark::State& state, bool trueSky) {
  const Fixture& f = TheFixture();
  const int width = static_cast<int>(state.range(0));
  BufferPort port(1 << 20);
  for (auto _ : state) {
    port.Clear();
    if (trueSky) {
      reports::NightChart(port, f.table, f.night, f.night, f.settings, width, f.trueSky);
    } else {
      reports::NightChart(port, f.table, f.night, f.night, f.settings, width);
    }
    benchmark::DoNotOptimize(port.text().data());
  }
  state.counters["bytes"] = static_cast<double>(port.text().size());
  state.counters["lines"] = static_cast<double>(std::count(port.text().begin(), port.text().end(), '\r'));
}

void NightChartText(benchmark::State& state) { ChartText(state, false); }
void NightChartTextTrueSky(benchmark::State& state) { ChartText(state, true); }
BENCHMARK(NightChartText)->Arg(80)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(NightChartTextTrueSky)->Arg(80)->Arg(200)->Unit(benchmark::kMillisecond);

void ChartSvg(benchmark::State& state, bool trueSky) {
  const Fixture& f = TheFixture();
  std::string svg;
  for (auto _ : state) {
    svg = trueSky ? reports::NightChartSvg(f.table, f.night, f.night, f.settings, f.trueSky)
                  : reports::NightChartSvg(f.table, f.night, f.night, f.settings);
    benchmark::DoNotOptimize(svg.data());
  }
  double rows = 0;
  for (std::size_t at = 0; (at = svg.find("<g class=\"row\">", at)) != std::string::npos; ++at) ++rows;
  state.counters["minima"] = rows;
  state.counters["bytes"] = static_cast<double>(svg.size());
}

void NightChartSvg(benchmark::State& state) { ChartSvg(state, false); }
void NightChartSvgTrueSky(benchmark::State& state) { ChartSvg(state, true); }
BENCHMARK(NightChartSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(NightChartSvgTrueSky)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nokturn::bench

BENCHMARK_MAIN();
