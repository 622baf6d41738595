// The day of the year, approximated from the day and month alone (the year does not enter).
// The sky routines use two different approximations, one each, and each keeps its own: the
// reports have always been computed so, and a common formula would move their times.
//
// TwilightDayOfYear: (month - 1) x 30.3 + day, not truncated; EveningTwilightEnd takes the Sun's
//   declination from it.
// SiderealDayOfYear: INT((month - 1) x 30.6001) + day, truncated toward zero (1 January gives 1,
//   21 September 265); RiseSetAtAltitude takes the sidereal time from it.
#pragma once

#include <cmath>

namespace nokturn::astro {

inline double TwilightDayOfYear(double day, double month) { return (month - 1) * 30.3 + day; }

inline double SiderealDayOfYear(double day, double month) { return std::trunc((month - 1) * 30.6001) + day; }

}  // namespace nokturn::astro
