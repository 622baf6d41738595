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
//
// Minima counted by cycles, for elements with a quadratic term and for secondary minima: the
// minimum of cycle x falls at epoch + P x + Q x^2, x a whole number for primary minima and a whole
// number plus the secondary's phase for secondary ones.
// MinimumOfCycle: elements and x -> that instant.
// FirstCycleFrom: elements, phase (0 <= phase < 1) and a bound -> the first cycle n + phase whose
//   minimum is not earlier than the bound, among those where the series still runs forward (P +
//   2 Q x of at least kMinimumPeriodDays); kNoCycle when there is none near the bound: the period
//   is not usable, a quadratic term has turned the series round before it reaches the bound, or
//   the bound lies so far off that the cycles cannot be told apart.
// NextCycle: x -> x + 1, or kNoCycle where the next minimum would not come at least
//   kMinimumPeriodDays later (the series turning round, or precision lost).
#pragma once

#include <limits>

#include "astro/day_value.h"

namespace nokturn::astro {

struct MinimumElements {
  DayValue epoch = 0;        // UT day value of one primary minimum
  double periodDays = 0;     // days
  double durationHours = 0;  // full length of the minimum; 0 when not given
};

struct CycleElements {
  DayValue epoch = 0;
  double periodDays = 0;
  double quadraticDays = 0;  // Q
};

inline constexpr double kMinimumPeriodDays = 0.001;
inline constexpr DayValue kNoMinimum = std::numeric_limits<double>::infinity();
inline constexpr double kNoCycle = std::numeric_limits<double>::infinity();

bool UsablePeriod(double periodDays);
DayValue FirstMinimumFrom(const MinimumElements& star, DayValue reference, DayValue lowerBound);
double EffectiveDuration(const MinimumElements& star);
double StarReportDuration(const MinimumElements& star);

// Inline: the walks ask it of every minimum of a star with such elements.
inline DayValue MinimumOfCycle(const CycleElements& elements, double cycle) {
  return elements.epoch + (elements.periodDays + elements.quadraticDays * cycle) * cycle;
}
double FirstCycleFrom(const CycleElements& elements, double phase, DayValue bound);
double NextCycle(const CycleElements& elements, double cycle);

}  // namespace nokturn::astro
