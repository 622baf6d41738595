// The clock at the right end of the status line.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace nokturn::app {

// A reading of the system's local date and time.
struct ClockReading {
  int year = 0;
  int month = 0;      // 1-12
  int day = 0;        // 1-31
  int dayOfWeek = 0;  // 0 = Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const ClockReading&) const = default;
};

// Day names of the clock, with accents, indexed by the day of the week (0 = Sunday).
extern const std::array<std::string_view, 7> ClockDayNames;

// "ST 05.07.1995  21:03:09": day name, date with two-digit day and month and the year in four
// columns, two blanks, the time with two-digit fields. Kamenický bytes.
std::string ClockText(const ClockReading& reading);

// The local date and time now. Cheap within one second: the conversion to local time is made
// once a second, so that a long report may read the clock at every check for Esc.
ClockReading ReadSystemClock();

}  // namespace nokturn::app
