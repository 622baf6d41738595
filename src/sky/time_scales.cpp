/*
 * Finds how far TT and TDB run ahead of UTC, in seconds, by chaining ERFA's leap-second table, the
 * fixed TT - TAI offset and the small periodic TDB term.
 */
#include "sky/time_scales.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "sky/instant.h"

namespace nokturn::sky {

namespace {

constexpr double kTtMinusTaiSeconds = 32.184;
constexpr double kFirstUtcTableDay = 36934.5;  // 1 January 1960, 0 h

double TaiMinusUtcSeconds(double utcDay) {
  // ERFA returns zero before its table begins, so the table's first value is held instead; the
  // negated test sends NaN here too.
  if (!(utcDay >= kFirstUtcTableDay)) {
    double first = 0;
    eraDat(1960, 1, 1, 0.0, &first);
    return first;
  }
  const double day = std::min(utcDay, kLastUtcDay);
  double tai1 = 0;
  double tai2 = 0;
  // Beyond the table ERFA warns (status 1) and keeps its last value, which is what is wanted.
  eraUtctai(ERFA_DJM0, day - 0.5, &tai1, &tai2);
  // On a leap-second day the result slides rather than jumps, from 36 to 37 s over 31 December
  // 2016, because the day value stretches over 86401 s.
  return ((tai1 - ERFA_DJM0) + tai2 - (day - 0.5)) * ERFA_DAYSEC;
}

}  // namespace

double TtMinusUtcSeconds(double utcDay) { return kTtMinusTaiSeconds + TaiMinusUtcSeconds(utcDay); }

double TdbMinusUtcSeconds(double utcDay) {
  if (std::isnan(utcDay)) utcDay = kFirstUtcDay;
  utcDay = std::clamp(utcDay, kFirstUtcDay, kLastUtcDay);
  const double tt = TtMinusUtcSeconds(utcDay);
  const double ttDay = utcDay + tt / ERFA_DAYSEC;
  const double ut = utcDay - 0.5;
  // Day values turn over at noon, so ut is shifted to count from 0 h: 51545.0 gives a fraction of
  // 0.5. The zeros place the observer at the Earth's centre.
  return tt + eraDtdb(ERFA_DJM0, ttDay - 0.5, ut - std::floor(ut), 0.0, 0.0, 0.0);
}

}  // namespace nokturn::sky
