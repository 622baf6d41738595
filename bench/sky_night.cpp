// The true sky's work per night, before any star: the night's sky (the Earth's motion, the
// rotation into the intermediate system, the site) with the twilight limits, walked through the
// nights of 2027 at Prague as a report walks them; and the Moon of a night, sampled every hour.
#include <benchmark/benchmark.h>

#include "sky/instant.h"
#include "sky/moon.h"
#include "sky/night_sky.h"
#include "sky/twilight.h"
#include "sky/zone.h"

namespace nokturn::bench {
namespace {

constexpr int kNights = 365;
const sky::Site kPrague{50.1, 14.4, 250};

sky::Zone Prague() { return sky::ParseZone("Europe/Prague").value_or(sky::Zone{}); }
double FirstEvening() { return sky::UtcDayFromCivil({2027, 1, 1, 0, 0, 0}); }

void TwilightOfANight(benchmark::State& state) {
  const sky::Zone zone = Prague();
  const sky::Ephemeris ephemeris;
  int night = 0;
  for (auto _ : state) {
    const sky::NightSky sky = sky::MakeNightSky(ephemeris, kPrague, sky::NightOf(zone, FirstEvening() + night));
    benchmark::DoNotOptimize(sky::TwilightOfNight(sky, -12));
    night = (night + 1) % kNights;
  }
}
BENCHMARK(TwilightOfANight)->Unit(benchmark::kMicrosecond);

void MoonOfANightHourly(benchmark::State& state) {
  const sky::Zone zone = Prague();
  const sky::Ephemeris ephemeris;
  int night = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const sky::NightSky sky = sky::MakeNightSky(ephemeris, kPrague, sky::NightOf(zone, FirstEvening() + night));
    state.ResumeTiming();
    const sky::MoonNight moon = sky::MoonOfNight(sky);
    for (double t = sky.window.startUtcDay; t < sky.window.endUtcDay; t += 1.0 / 24) {
      benchmark::DoNotOptimize(sky::MoonAt(sky, moon, t));
    }
    night = (night + 1) % kNights;
  }
}
BENCHMARK(MoonOfANightHourly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nokturn::bench

BENCHMARK_MAIN();
