#include "astro/visibility.h"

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
  if (begin > eveningTwilightEnd && end < 48 - eveningTwilightEnd && StarUpThroughout(begin, end, rise, set)) {
    return VisibilityMark::kWhole;
  }
  return VisibilityMark::kPlus;
}

bool PassesVisibilityMode(VisibilityMark mark, int visibilityMode) {
  switch (visibilityMode) {
    case 0: return true;
    case 1: return mark != VisibilityMark::kBlank;
    case 2: return mark == VisibilityMark::kWhole;
    default: return false;
  }
}

}  // namespace nokturn::astro
