// Civil dates and day values.
//
// DayFromDate: day (may carry a fraction), month 1-12, year (taken literally: 95 is the year 95)
//   -> the day value of the date's midnight plus the day's fraction; Gregorian calendar for every
//   date. Accepts any value.
// DateFromDay: day value -> (day with the fraction of the day, month, year); Julian calendar before
//   15 October 1582, Gregorian from then on. Accepts any value.
// DayName: day value -> the two-letter name ("PO" ... "NE") of the civil day on which the
//   instant falls. A value that is not a finite number gets the name of day 0.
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
