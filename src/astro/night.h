// The night of an evening date D (the day value of that date's midnight) on the report clock:
// the instants t with D + 0.5 <= t < D + 1.5, from noon to noon.
//
// TwilightLimits: D -> E, the clock hour at which evening twilight ends, and M = MirroredMorning(E),
//   at which morning twilight begins.
// MirroredMorning: E -> 24 - E. The morning limit is the evening one mirrored about midnight, not
//   computed from the next date: the reports have always placed it so.
// MorningNightHour: E -> 48 - E, the same limit on the night-hour axis.
// ClockHour: instant t and D -> 24 x Frac(t - D), in [0, 24) for t in the night of D.
// ToNightHour: clock hour h in [0, 24) -> night hour in [12, 36): h + 24 before noon.
//
// The dark part of the night lies strictly between its limits: a minimum at a limit itself is not
// in the dark, in the one-night report (the one-star report counts the limits as dark).
// InDarkNight: clock hour h and the limits -> whether h > E or h < M. On the night-hour axis this
//   is E < ToNightHour(h) < 48 - E, for E between 12 and 24; the clock hour is tested as it is, so
//   that no sum rounds it.
// DarkThroughout: night hours a and b and E -> whether a > E and b < 48 - E: for a <= b, whether
//   the whole span from a to b is dark.
#pragma once

#include "astro/day_value.h"

namespace nokturn::astro {

struct Twilight {
  double evening = 0;  // E, clock hours
  double morning = 0;  // M = 24 - E, clock hours
};

Twilight TwilightLimits(DayValue eveningDate);
inline double MirroredMorning(double eveningTwilightEnd) { return 24 - eveningTwilightEnd; }
inline double MorningNightHour(double eveningTwilightEnd) { return 48 - eveningTwilightEnd; }
double ClockHour(DayValue instant, DayValue eveningDate);
double ToNightHour(double clockHour);
bool InDarkNight(double clockHour, const Twilight& limits);
bool DarkThroughout(double fromNightHour, double toNightHour, double eveningTwilightEnd);

}  // namespace nokturn::astro
