// Civil dates and day values, by the standard Julian-day algorithms of J. Meeus, Astronomical
// Algorithms (2nd ed., Willmann-Bell 1998), chapter 7.
//
// DayFromDate: day (may carry a fraction), month 1-12, year (taken literally: 95 is the year 95)
//   -> the day value of the date's midnight plus the day's fraction; Gregorian calendar for every
//   date. Accepts any value. Meeus's JD = INT(365.25 (Y + 4716)) + INT(30.6001 (M + 1)) + D + B
//   - 1524.5 with the Gregorian B = 2 - A + INT(A / 4), A = INT(Y / 100), and the 4716 years
//   taken into the constant (which holds for Y >= 0), as P. Duffett-Smith writes it (Practical
//   Astronomy with your Calculator, JD = B + INT(365.25 Y) + INT(30.6001 (M + 1)) + D + 1720994.5).
// DateFromDay: day value -> (day with the fraction of the day, month, year); Julian calendar before
//   15 October 1582, Gregorian from then on: Meeus's calendar date from the JD, step by step.
//   Accepts any value.
// DayName: day value -> the two-letter name ("PO" ... "NE") of the civil day on which the
//   instant falls, Meeus's (JD + 1.5) mod 7 counted from a Wednesday. A value that is not a finite
//   number gets the name of day 0.
#pragma once

#include <array>
#include <string_view>

#include "astro/day_value.h"

namespace nokturn::astro {

struct CivilDate {
  double day = 0;    // with the fraction of the day
  double month = 0;  // 1-12
  double year = 0;
};

// Index 0 is the system's day of the week (0 = Sunday); 1-7 are Monday to Sunday.
inline constexpr std::array<std::string_view, 8> kDayNames = {"NE", "PO", "UT", "ST", "CT", "PA", "SO", "NE"};

DayValue DayFromDate(double day, double month, double year);
CivilDate DateFromDay(DayValue value);
std::string_view DayName(DayValue value);

}  // namespace nokturn::astro
