// EveningTwilightEnd: day 1-31 and month 1-12 of an evening -> the clock hour at which the Sun
// reaches 12 degrees below the horizon, about 17.4 h (late December) to 21.9 h (late June). The
// year does not enter; the day of the year is (month - 1) x 30.3 + day.
#pragma once

namespace nokturn::astro {

double EveningTwilightEnd(double day, double month);

}  // namespace nokturn::astro
