// The night of an evening date D (the day value of that date's midnight) on the report clock:
// the instants t with D + 0.5 <= t < D + 1.5, from noon to noon.
//
// TwilightLimits: D -> E, the clock hour at which evening twilight ends, and M = 24 - E, at which
//   morning twilight begins (mirrored about midnight, not computed from the next date).
// ClockHour: instant t and D -> 24 x Frac(t - D), in [0, 24) for t in the night of D.
// ToNightHour: clock hour h in [0, 24) -> night hour in [12, 36): h + 24 before noon.
// InDarkNight: night hour H and E -> whether H lies in the dark interval (E, 48 - E), strictly.
#pragma once

#include "astro/day_value.h"

namespace nokturn::astro {

struct Twilight {
  double evening = 0;  // E, clock hours
  double morning = 0;  // M = 24 - E, clock hours
};

Twilight TwilightLimits(DayValue eveningDate);
double ClockHour(DayValue instant, DayValue eveningDate);
double ToNightHour(double clockHour);
bool InDarkNight(double nightHour, double eveningTwilightEnd);

}  // namespace nokturn::astro
