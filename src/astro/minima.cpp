#include "astro/minima.h"

#include <cmath>

namespace nokturn::astro {

bool UsablePeriod(double periodDays) { return std::isfinite(periodDays) && periodDays >= kMinimumPeriodDays; }

DayValue FirstMinimumFrom(const MinimumElements& star, DayValue reference, DayValue lowerBound) {
  if (!UsablePeriod(star.periodDays)) return kNoMinimum;
  const double cycles = std::floor((reference - star.epoch) / star.periodDays);
  DayValue t = (star.epoch + kZoneOffset) + cycles * star.periodDays;
  // From that cycle the series reaches the bound within this many steps, unless the sum above
  // has lost all precision.
  const double stepLimit = (lowerBound - reference) / star.periodDays + 3;
  for (double steps = 0; t < lowerBound; ++steps) {
    if (!(steps <= stepLimit)) return kNoMinimum;
    t += star.periodDays;
  }
  return t;
}

double EffectiveDuration(const MinimumElements& star) {
  return star.durationHours != 0 ? star.durationHours : 12 * star.periodDays;
}

double StarReportDuration(const MinimumElements& star) {
  return star.durationHours != 0 ? star.durationHours : star.periodDays * 24 / 4;
}

}  // namespace nokturn::astro
