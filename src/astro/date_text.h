// Date texts: day.month.year with dots, in three forms: unpadded "5.3.1995" (TodayText),
// zero-padded "05.03.1995" (NormaliseDateText, required by SplitDateText) and blank-padded
// " 5. 3.1995" (FormatDate).
//
// NormaliseDateText: puts a "0" before a one-digit day and month; the year part is never touched.
// SplitDateText: reads characters 1-2, 4-5 and 7 to the end as decimal numbers (leading blanks
//   skipped); a field that is not a number as a whole reads as 0.
// DayFromText: SplitDateText followed by DayFromDate.
// FormatDate: day and month rounded and right-aligned in 2 characters, the year in 4.
// TodayText: the local date of the system clock (or of `now`), unpadded, with its day name.
// CheckDateText: normalises the text in place and accepts it when the date it names converts to
//   a day value and back to the same day, month and year, in a year up to kLastCheckedYear.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "astro/calendar.h"

namespace nokturn::astro {

struct DateText {
  std::string text;     // "5.3.1995"
  std::string dayName;  // "NE"
};

inline constexpr double kLastCheckedYear = 999999999;

struct DateCheck {
  bool valid = false;
  DayValue dayValue = 0;
};

void NormaliseDateText(std::string& text);
CivilDate SplitDateText(std::string_view text);
DayValue DayFromText(std::string_view text);
std::string FormatDate(double day, double month, double year);
DateText TodayText();
DateText TodayText(std::time_t now);
DateCheck CheckDateText(std::string& text);

}  // namespace nokturn::astro
