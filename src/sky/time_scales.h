// The dynamical time scales at a UTC instant (day value, see instant.h), in seconds.
//
// TtMinusUtcSeconds: TT - UTC = 32.184 s + TAI - UTC, with TAI - UTC from ERFA's table of leap
//   seconds (and the drifting offsets of 1960 to 1972). No later leap second can be foreseen, so
//   after the table's last entry the last value holds. Before 1960, when there was no UTC, the
//   value of 1 January 1960 holds: civil times of earlier years are taken as if on that clock,
//   with no model of the Earth's slowing rotation. So every year from 1 to 9999 gets a finite
//   value that changes only by whole leap seconds, and a Sun about 0.1 degree and a Moon about
//   1.5 degrees off their historical places in year 1 (TT - UT1 was about 3 h then).
// TdbMinusUtcSeconds: TDB - UTC, that plus ERFA's TDB - TT at the geocentre (under 2 ms).
// Both are differences of day values in seconds, so on a day that ends with a leap second, whose
// UTC day value runs slower (instant.h), they grow by that second through the day.
#pragma once

namespace nokturn::sky {

double TtMinusUtcSeconds(double utcDay);
double TdbMinusUtcSeconds(double utcDay);

}  // namespace nokturn::sky
