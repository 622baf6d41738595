/*
 * Formats the status line's clock text and reads the local time, keeping the last reading in
 * function statics so that calls within the same second skip localtime_r.
 */
#include "app/clock.h"

#include <cstdio>
#include <ctime>

#include "text/code_page.h"

namespace nokturn::app {

using text::operator""_k;

const std::array<std::string_view, 7> ClockDayNames = {
    "NE"_k, "PO"_k, "ÚT"_k, "ST"_k, "ČT"_k, "PÁ"_k, "SO"_k,
};

std::string ClockText(const ClockReading& r) {
  // Any int gives an index from 0 to 6: -1 becomes -1 + 7 = 6, and 8 becomes 1.
  const int weekday = ((r.dayOfWeek % 7) + 7) % 7;
  char digits[64];
  std::snprintf(digits, sizeof digits, " %02d.%02d.%4d  %02d:%02d:%02d", r.day, r.month, r.year, r.hour, r.minute,
                r.second);
  return std::string(ClockDayNames[static_cast<std::size_t>(weekday)]) + digits;
}

ClockReading ReadSystemClock() {
  static std::time_t last = -1;
  static ClockReading reading;
  const std::time_t now = std::time(nullptr);
  if (now == last) return reading;
  std::tm local{};
  localtime_r(&now, &local);
  last = now;
  reading = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
             local.tm_hour,        local.tm_min,     local.tm_sec};
  return reading;
}

}  // namespace nokturn::app
