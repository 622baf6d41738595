// UTC instants of the true sky. An instant is a UTC day value: the UTC Julian date minus
// 2 400 000, counted as ERFA and the IAU count it, so that a day with a leap second is 86 401 s
// long and its fraction runs a little slower (noon of 31 December 2016 is 57753.9999942).
// The Earth's rotation is taken from UTC as if it were UT1 (they differ by less than a second).
//
// UtcDayFromCivil: a UTC civil date and time (Gregorian calendar, also before 1582; years 1 to
//   9999; a second of 60 is the leap second where there is one) -> the instant.
// CivilFromUtcDay: an instant -> its civil date and time in UTC, the seconds rounded to the
//   microsecond.
// Both hold to the range from kFirstUtcDay to kLastUtcDay: a value beyond it (or not a number)
// gives the nearer end.
#pragma once

#include <limits>

namespace nokturn::sky {

struct CivilTime {
  int year = 2000;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  double second = 0;  // 0 up to 61 on a day with a leap second
};

double UtcDayFromCivil(const CivilTime& time);
CivilTime CivilFromUtcDay(double utcDay);

// The first and last instants of the years the true sky is made for.
inline constexpr double kFirstUtcDay = -678574.5;  // 1 January 1, 0 h
inline constexpr double kLastUtcDay = 2973484.5;   // 1 January 10000, 0 h

// An instant that does not occur: no crossing in the window asked about. Later than any instant.
inline constexpr double kNoInstant = std::numeric_limits<double>::infinity();

}  // namespace nokturn::sky
