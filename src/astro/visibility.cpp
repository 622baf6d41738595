#include "astro/visibility.h"

#include "astro/night.h"

namespace nokturn::astro {

namespace {
constexpr double kNeverRisesNightHour = 13;
}

bool StarUpAt(double x, double rise, double set) {
  if (rise == kNeverRisesNightHour && set == kNeverRisesNightHour) return false;
  if (rise < set) return rise <= x && x <= set;
  return x <= set || x >= rise;
}

bool StarUpThroughout(double a, double b, double rise, double set) {
  if (rise < set) return rise < a && b < set;
  return b < set || a > rise;
}

VisibilityMark ClassifyMinimum(double nightHour, double halfWidthHours, double eveningTwilightEnd, double rise,
                               double set) {
  if (!StarUpAt(nightHour, rise, set)) return VisibilityMark::kBlank;
  const double begin = nightHour - halfWidthHours;
  const double end = nightHour + halfWidthHours;
  if (DarkThroughout(begin, end, eveningTwilightEnd) && StarUpThroughout(begin, end, rise, set)) {
    return VisibilityMark::kWhole;
  }
  return VisibilityMark::kPlus;
}

bool PassesVisibilityMode(VisibilityMark mark, VisibilityMode mode) {
  switch (mode) {
    case VisibilityMode::kEveryMinimum: return true;
    case VisibilityMode::kStarUp: return mark != VisibilityMark::kBlank;
    case VisibilityMode::kWholeOnly: return mark == VisibilityMark::kWhole;
    default: return false;
  }
}

}  // namespace nokturn::astro
