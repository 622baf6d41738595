// The true sky's work per star: the apparent place (once per star and month), the rise and set
// at 20 degrees in a night (once per star and night), and the light time of an HJD epoch (once
// per minimum), for 1000 stars spread over the sky, at Prague in a night of 2027.
#include <benchmark/benchmark.h>

#include <vector>

#include "sky/instant.h"
#include "sky/light_time.h"
#include "sky/night_sky.h"
#include "sky/star_place.h"
#include "sky/star_rise_set.h"
#include "sky/zone.h"

namespace nokturn::bench {
namespace {

constexpr int kStars = 1000;
const sky::Site kPrague{50.1, 14.4, 250};

struct Fixture {
  sky::Ephemeris ephemeris;
  sky::NightSky night;
  std::vector<sky::Vector3> directions;
  std::vector<sky::StarArc> arcs;

  Fixture() {
    const sky::Zone zone = sky::ParseZone("Europe/Prague").value_or(sky::Zone{});
    night = sky::MakeNightSky(ephemeris, kPrague, sky::NightOf(zone, sky::UtcDayFromCivil({2027, 3, 1, 0, 0, 0})));
    for (int i = 0; i < kStars; ++i) {
      // A spiral over the sphere: right ascension by the golden angle, declination -80 to 85.
      directions.push_back(sky::StarDirectionOf(i * 137.50776 - 360.0 * static_cast<int>(i * 137.50776 / 360),
                                                -80 + 165.0 * i / kStars));
      arcs.push_back(sky::StarArcOf(sky::ApparentPlace(night, directions.back()), kPrague.latitudeDegrees, 20));
    }
  }
};

const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

void PerStar(benchmark::State& state) {
  state.counters["per_star"] =
      benchmark::Counter(kStars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void StarPlaceAndArc(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    for (const sky::Vector3& d : f.directions) {
      benchmark::DoNotOptimize(sky::StarArcOf(sky::ApparentPlace(f.night, d), kPrague.latitudeDegrees, 20));
    }
  }
  PerStar(state);
}
BENCHMARK(StarPlaceAndArc)->Unit(benchmark::kMicrosecond);

void StarRiseSetOfANight(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    for (const sky::StarArc& arc : f.arcs) benchmark::DoNotOptimize(sky::StarRiseSet(f.night, arc));
  }
  PerStar(state);
}
BENCHMARK(StarRiseSetOfANight)->Unit(benchmark::kMicrosecond);

void LightTimeOfAMinimum(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const sky::LightTimeTerms terms = sky::LightTimeTermsOf(f.night);
  const double epoch = f.night.middleUtcDay + 0.1;
  for (auto _ : state) {
    for (const sky::Vector3& d : f.directions) {
      benchmark::DoNotOptimize(sky::GeocentricUtcOfMinimum(terms, sky::EpochScale::kHjd, d, epoch));
    }
  }
  PerStar(state);
}
BENCHMARK(LightTimeOfAMinimum)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nokturn::bench

BENCHMARK_MAIN();
