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

namespace {

// Whether the series still runs forward from cycle x to x + 1 by at least the shortest period.
bool RunsOnFrom(const CycleElements& elements, double cycle) {
  const double next = cycle + 1;
  return next > cycle && MinimumOfCycle(elements, next) - MinimumOfCycle(elements, cycle) >= kMinimumPeriodDays;
}

}  // namespace

double FirstCycleFrom(const CycleElements& elements, double phase, DayValue bound) {
  const double period = elements.periodDays;
  const double q = elements.quadraticDays;
  if (!UsablePeriod(period) || !std::isfinite(q)) return kNoCycle;
  // The cycle at the bound: the root of P x + Q x^2 = bound - epoch on the rising branch of the
  // parabola, written so that it tends to the linear quotient as Q goes to 0.
  const double u = bound - elements.epoch;
  const double discriminant = period * period + 4 * q * u;
  if (!(discriminant >= 0)) return kNoCycle;
  const double x = 2 * u / (period + std::sqrt(discriminant));
  if (!std::isfinite(x)) return kNoCycle;
  double cycle = std::floor(x - phase) + phase;
  // The root is a cycle or so off at most, unless precision is lost.
  constexpr int kMostSteps = 4;
  for (int steps = 0; MinimumOfCycle(elements, cycle) < bound; ++steps) {
    if (steps == kMostSteps) return kNoCycle;
    cycle += 1;
  }
  for (int steps = 0; MinimumOfCycle(elements, cycle - 1) >= bound; ++steps) {
    if (steps == kMostSteps) return kNoCycle;
    cycle -= 1;
  }
  return RunsOnFrom(elements, cycle - 1) ? cycle : kNoCycle;
}

double NextCycle(const CycleElements& elements, double cycle) {
  return RunsOnFrom(elements, cycle) ? cycle + 1 : kNoCycle;
}

double EffectiveDuration(const MinimumElements& star) {
  return star.durationHours != 0 ? star.durationHours : 12 * star.periodDays;
}

double StarReportDuration(const MinimumElements& star) {
  return star.durationHours != 0 ? star.durationHours : star.periodDays * 24 / 4;
}

}  // namespace nokturn::astro
