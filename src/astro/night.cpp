/*
 * Turns instants into hours of one noon-to-noon night and tests them against twilight limits that
 * mirror each other about midnight.
 */
#include "astro/night.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/evening_twilight_end.h"

namespace nokturn::astro {

Twilight TwilightLimits(DayValue eveningDate) {
  const CivilDate date = DateFromDay(eveningDate);
  Twilight limits;
  limits.evening = EveningTwilightEnd(date.day, date.month);
  limits.morning = MirroredMorning(limits.evening);
  return limits;
}

double ClockHour(DayValue instant, DayValue eveningDate) {
  const double days = instant - eveningDate;
  // Only the fraction of a day counts, so an instant 1.25 days after the evening date's midnight
  // gives 6, the next morning's hour.
  return 24 * (days - std::trunc(days));
}

double ToNightHour(double clockHour) { return clockHour < 12 ? clockHour + 24 : clockHour; }

bool InDarkNight(double clockHour, const Twilight& limits) {
  return clockHour > limits.evening || clockHour < limits.morning;
}

bool DarkThroughout(double fromNightHour, double toNightHour, double eveningTwilightEnd) {
  return fromNightHour > eveningTwilightEnd && toNightHour < MorningNightHour(eveningTwilightEnd);
}

}  // namespace nokturn::astro
