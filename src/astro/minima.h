// The series of primary minima of an eclipsing binary on the report clock:
// epoch + kZoneOffset + k x period for every whole k.
//
// UsablePeriod: whether a period (days) gives a series the predictions can step through: a finite
//   value of at least kMinimumPeriodDays. Shorter periods would all but hang a night's walk, and
//   no eclipsing binary is that fast.
// FirstMinimumFrom: elements, reference instant r and lower bound s >= r (clock day values) ->
//   the first instant of the series not earlier than s, from the cycle Floor((r - epoch) / period)
//   on. kNoMinimum when the period is not usable or the epoch lies so far off that the series
//   cannot be placed near s.
// EffectiveDuration: the length of a minimum in hours for the one-night report: the catalog
//   duration, or 12 x period (half the period) when it is 0.
// StarReportDuration: the same for the one-star report, which takes period x 24 / 4 (a quarter
//   of the period) when the catalog gives none. The two reports have always assumed different
//   lengths for a star without a duration, and each keeps its own.
#pragma once

#include <limits>

#include "astro/day_value.h"

namespace nokturn::astro {

struct MinimumElements {
  DayValue epoch = 0;        // UT day value of one primary minimum
  double periodDays = 0;     // days
  double durationHours = 0;  // full length of the minimum; 0 when not given
};

inline constexpr double kMinimumPeriodDays = 0.001;
inline constexpr DayValue kNoMinimum = std::numeric_limits<double>::infinity();

bool UsablePeriod(double periodDays);
DayValue FirstMinimumFrom(const MinimumElements& star, DayValue reference, DayValue lowerBound);
double EffectiveDuration(const MinimumElements& star);
double StarReportDuration(const MinimumElements& star);

}  // namespace nokturn::astro
