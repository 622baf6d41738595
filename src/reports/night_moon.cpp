#include "reports/night_moon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace nokturn::reports {

namespace {

constexpr double kHoursPerDay = 24;
// Refining a rise or set stops within this of the altitude (a second of the Moon's motion in
// altitude, which is at most about 15 degrees an hour) or after kMostRefinements steps.
constexpr double kAltitudeToleranceDegrees = 0.004;
constexpr int kMostRefinements = 16;

struct Sample {
  double hour = 0;    // night hours
  double height = 0;  // degrees above kMoonUpAltitudeDegrees
};

class MoonOfTheNight {
 public:
  MoonOfTheNight(const sky::NightSky& night, const sky::MoonNight& moon, double startUtcDay)
      : night_(night), moon_(moon), startUtcDay_(startUtcDay) {}

  sky::MoonPosition At(double nightHour) const { return sky::MoonAt(night_, moon_, UtcOf(nightHour)); }
  sky::MoonPosition PlaceAt(double nightHour) const { return sky::MoonPlaceAt(night_, moon_, UtcOf(nightHour)); }

  // The night hour between a and b (heights of opposite signs) at which the Moon crosses the
  // altitude: false position, the side that stays twice in a row halved (the Illinois rule).
  double Crossing(Sample a, Sample b) const {
    int replaced = 0;  // which end the last step replaced: -1 b, 1 a
    double hour = a.hour;
    for (int step = 0; step < kMostRefinements; ++step) {
      hour = a.hour + (b.hour - a.hour) * a.height / (a.height - b.height);
      const Sample c{hour, PlaceAt(hour).altitudeDegrees - kMoonUpAltitudeDegrees};
      if (std::fabs(c.height) < kAltitudeToleranceDegrees) break;
      if ((c.height > 0) == (a.height > 0)) {
        a = c;
        if (replaced == 1) b.height /= 2;
        replaced = 1;
      } else {
        b = c;
        if (replaced == -1) a.height /= 2;
        replaced = -1;
      }
    }
    return hour;
  }

 private:
  double UtcOf(double nightHour) const { return startUtcDay_ + (nightHour - 12) / kHoursPerDay; }

  const sky::NightSky& night_;
  const sky::MoonNight& moon_;
  double startUtcDay_;
};

}  // namespace

NightMoon NightMoonOf(const sky::NightSky& night, const sky::MoonNight& moonOfNight, double startUtcDay,
                      double darkFrom, double darkTo) {
  const MoonOfTheNight of(night, moonOfNight, startUtcDay);
  NightMoon moon;
  moon.known = true;
  if (!(darkFrom < darkTo)) {
    moon.illuminatedFraction = of.At(12 + (night.middleUtcDay - startUtcDay) * kHoursPerDay).illuminatedFraction;
    return moon;
  }
  // An even number of steps, so that the middle of the dark part is one of the instants; longer
  // ones on the night a zone skips or repeats a day.
  const int steps =
      std::min(2 * static_cast<int>(std::ceil((darkTo - darkFrom) / (2 * kMoonStepHours))), kMostMoonSamples - 1);
  moon.sampleCount = steps + 1;
  moon.firstSampleHour = darkFrom;
  moon.sampleStepHours = (darkTo - darkFrom) / steps;

  Sample before;
  for (int k = 0; k <= steps; ++k) {
    const double hour = k == steps ? darkTo : darkFrom + k * moon.sampleStepHours;
    // The fraction lit at the middle alone: it changes by at most 0.13 a day.
    const sky::MoonPosition p = k == steps / 2 ? of.At(hour) : of.PlaceAt(hour);
    moon.direction[static_cast<std::size_t>(k)] = p.direction;
    if (k == steps / 2) moon.illuminatedFraction = p.illuminatedFraction;
    const Sample now{hour, p.altitudeDegrees - kMoonUpAltitudeDegrees};
    const bool up = now.height > 0;
    const bool wasUp = k > 0 && before.height > 0;
    if (up && !wasUp) {
      // Up at the dark part's start, or risen since the instant before.
      const double from = k == 0 ? darkFrom : of.Crossing(before, now);
      if (moon.spanCount < kMostMoonSpans) {
        moon.span[static_cast<std::size_t>(moon.spanCount++)] = {from, darkTo};
      } else {
        moon.span[static_cast<std::size_t>(moon.spanCount - 1)].to = darkTo;
      }
    } else if (!up && wasUp) {
      moon.span[static_cast<std::size_t>(moon.spanCount - 1)].to = of.Crossing(before, now);
    }
    before = now;
  }
  return moon;
}

}  // namespace nokturn::reports
