// EveningTwilightEnd: day 1-31 and month 1-12 of an evening -> the clock hour at which the Sun
// reaches 12 degrees below the horizon, about 17.4 h (late December) to 21.9 h (late June). The
// year does not enter; the day of the year is TwilightDayOfYear. The Sun's declination comes from
// the usual cosine approximation, -0.41 rad x cos(0.985 deg x N + 10 deg), and the hour from its
// hour angle at that altitude, as RiseSetAtAltitude finds a star's.
#pragma once

namespace nokturn::astro {

double EveningTwilightEnd(double day, double month);

}  // namespace nokturn::astro
