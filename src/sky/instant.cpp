/*
 * Converts between civil dates and UTC day values through ERFA's two-part Julian dates, taking the
 * shared origin off or putting it back, and brings out-of-range input to an end of the supported
 * range.
 */
#include "sky/instant.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

namespace nokturn::sky {

namespace {
constexpr double kDayValueOrigin = 2400000.0;  // Julian date of day value 0
}

double UtcDayFromCivil(const CivilTime& time) {
  if (time.year < 1) return kFirstUtcDay;
  if (time.year > 9999) return kLastUtcDay;
  double d1 = 0;
  double d2 = 0;
  // Years before 1960 draw a "dubious year" warning (status 1); the day counts all the same.
  if (eraDtf2d("UTC", time.year, time.month, time.day, time.hour, time.minute, time.second, &d1, &d2) < 0) {
    return kFirstUtcDay;
  }
  // The large origin is subtracted first so that the fraction keeps its digits: noon of 1 January
  // 2000 gives (2451544.5 - 2400000) + 0.5 = 51545.
  return (d1 - kDayValueOrigin) + d2;
}

CivilTime CivilFromUtcDay(double utcDay) {
  // std::clamp would pass a NaN through, so it is caught first.
  const double day = std::isnan(utcDay) ? kFirstUtcDay : std::clamp(utcDay, kFirstUtcDay, kLastUtcDay);
  int year = 0;
  int month = 0;
  int dayOfMonth = 0;
  int hmsf[4] = {};
  if (eraD2dtf("UTC", 6, kDayValueOrigin + 0.5, day - 0.5, &year, &month, &dayOfMonth, hmsf) < 0) return {};
  CivilTime time;
  time.year = year;
  time.month = month;
  time.day = dayOfMonth;
  time.hour = hmsf[0];
  time.minute = hmsf[1];
  time.second = hmsf[2] + hmsf[3] * 1e-6;
  return time;
}

}  // namespace nokturn::sky
