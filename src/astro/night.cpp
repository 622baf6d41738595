#include "astro/night.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/evening_twilight_end.h"

namespace nokturn::astro {

Twilight TwilightLimits(DayValue eveningDate) {
  const CivilDate date = DateFromDay(eveningDate);
  Twilight limits;
  limits.evening = EveningTwilightEnd(date.day, date.month);
  limits.morning = 24 - limits.evening;
  return limits;
}

double ClockHour(DayValue instant, DayValue eveningDate) {
  const double days = instant - eveningDate;
  return 24 * (days - std::trunc(days));
}

double ToNightHour(double clockHour) { return clockHour < 12 ? clockHour + 24 : clockHour; }

bool InDarkNight(double nightHour, double eveningTwilightEnd) {
  return eveningTwilightEnd < nightHour && nightHour < 48 - eveningTwilightEnd;
}

}  // namespace nokturn::astro
