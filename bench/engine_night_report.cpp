// The one-night report of 1000 stars over 365 nights, written into memory, against the same walk
// through the nights without writing any text: the prediction and classification alone; each
// under the classic sky and under the true sky at its default site and clock (the classic sky's
// place, a fixed +01:00, twilight at -12 degrees, HJD epochs), where the report also works out
// the Moon of every night and marks the minima near it. The arguments are the visibility mode
// (1, the default; 0, which lists every minimum in the dark; 3, which adds the minima seen in
// part) and whether the secondary minima are listed too (1) or not (0, the default).
#include <benchmark/benchmark.h>

#include "astro/calendar.h"
#include "astro/night.h"
#include "bench_catalog.h"
#include "catalog/catalog_reader.h"
#include "reports/night_report.h"
#include "reports/true_sky.h"
#include "sky/zone.h"

namespace nokturn::bench {
namespace {

constexpr int kStars = 1000;
constexpr int kNights = 365;

struct Fixture {
  catalog::StarTable table;
  astro::DayValue first = astro::DayFromDate(1, 1, 2027);
  reports::NightSettings settings;  // the defaults: 20 degrees, visibility 1, rise and set columns
  reports::TrueSkySettings trueSky{sky::kClassicSite, sky::ParseZone("+01:00").value(), -12, sky::EpochScale::kHjd};

  Fixture() { LoadBenchmarkCatalog(table, kStars); }
};

const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

reports::NightSettings SettingsOf(const benchmark::State& state) {
  reports::NightSettings settings = TheFixture().settings;
  settings.visibilityMode = static_cast<astro::VisibilityMode>(state.range(0));
  settings.secondaryMinima = state.range(1) != 0;
  return settings;
}

void SetStarNightCounters(benchmark::State& state) {
  const double starNights = static_cast<double>(kStars) * kNights;
  state.counters["star_nights"] = starNights;
  state.counters["per_star_night"] =
      benchmark::Counter(starNights, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void NightReportIntoMemory(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const reports::NightSettings settings = SettingsOf(state);
  BufferPort port(16 << 20);
  for (auto _ : state) {
    port.Clear();
    reports::NightRangeReport(port, f.table, f.first, f.first + kNights - 1, settings);
    benchmark::DoNotOptimize(port.text().data());
  }
  SetStarNightCounters(state);
  state.counters["report_bytes"] = static_cast<double>(port.text().size());
  state.counters["chunks"] = static_cast<double>(port.chunks());
}
BENCHMARK(NightReportIntoMemory)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({3, 1})->Unit(benchmark::kMillisecond);

// The report's own walk with the text taken out: the stars' terms of rise and set once, for
// every night its twilight and sidereal angle, for every star its minima in the night, the
// dark-interval test, rise and set, the mark and the visibility mode.
long WalkWithoutText(const Fixture& f, const reports::NightSettings& settings) {
  long listed = 0;
  reports::ClassicSky sky(f.table, settings.minAltitude);
  for (int n = 0; n < kNights; ++n) {
    reports::WalkNightMinima(sky, f.table, sky.NightOf(f.first + n),
                             {settings.visibilityMode, settings.secondaryMinima},
                             [&listed](const reports::NightMinimum&) { ++listed; });
  }
  return listed;
}

void NightWalkWithoutText(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const reports::NightSettings settings = SettingsOf(state);
  long listed = 0;
  for (auto _ : state) {
    listed = WalkWithoutText(f, settings);
    benchmark::DoNotOptimize(listed);
  }
  SetStarNightCounters(state);
  state.counters["listed_minima"] = static_cast<double>(listed);
}
BENCHMARK(NightWalkWithoutText)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({3, 1})->Unit(benchmark::kMillisecond);

void TrueSkyNightReportIntoMemory(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const reports::NightSettings settings = SettingsOf(state);
  BufferPort port(16 << 20);
  for (auto _ : state) {
    port.Clear();
    reports::NightRangeReport(port, f.table, f.first, f.first + kNights - 1, settings, f.trueSky);
    benchmark::DoNotOptimize(port.text().data());
  }
  SetStarNightCounters(state);
  state.counters["report_bytes"] = static_cast<double>(port.text().size());
  state.counters["chunks"] = static_cast<double>(port.chunks());
}
BENCHMARK(TrueSkyNightReportIntoMemory)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond);

// The same walk under the true sky: for every night the Sun's twilight, the light-time terms and
// the clock, for every star the place once per stretch of nights, the light time of each
// minimum, rise and set; with the third argument 1, as in the report, also the Moon of every
// night and whether each minimum listed is near it.
void TrueSkyNightWalkWithoutText(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const reports::NightSettings settings = SettingsOf(state);
  long listed = 0;
  for (auto _ : state) {
    listed = 0;
    reports::TrueSky sky(f.table, settings.minAltitude, f.trueSky);
    if (state.range(2) != 0) sky.WatchMoon(reports::kMoonMarkDegrees, false);
    for (int n = 0; n < kNights; ++n) {
      reports::WalkNightMinima(sky, f.table, sky.NightOf(f.first + n),
                               {settings.visibilityMode, settings.secondaryMinima},
                               [&listed](const reports::NightMinimum&) { ++listed; });
    }
    benchmark::DoNotOptimize(listed);
  }
  SetStarNightCounters(state);
  state.counters["listed_minima"] = static_cast<double>(listed);
}
BENCHMARK(TrueSkyNightWalkWithoutText)
    ->Args({1, 0, 1})
    ->Args({1, 0, 0})
    ->Args({0, 0, 1})
    ->Args({1, 1, 1})
    ->Args({3, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nokturn::bench

BENCHMARK_MAIN();
