#include "astro/calendar.h"

#include <cmath>

namespace nokturn::astro {

namespace {
constexpr double kFirstGregorianDay = 2299161;  // Julian day number of 15 October 1582
}

DayValue DayFromDate(double day, double month, double year) {
  double y = year;
  double m = month;
  if (month <= 2) {
    y = year - 1;
    m = month + 12;
  }
  const double a = std::trunc(y / 100);
  // 679003.5 = 2 400 000 - 1 720 996.5: the Julian date less the day value's 2 400 000.
  return std::trunc(365.25 * y) + std::trunc(30.6001 * (m + 1)) + day - 679003.5 - a + std::trunc(a / 4);
}

CivilDate DateFromDay(DayValue value) {
  const double julian = value + 2400000.5;
  const double z = std::trunc(julian);
  const double f = julian - z;
  double a = z;
  if (z >= kFirstGregorianDay) {
    const double alpha = std::trunc((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - std::trunc(alpha / 4);
  }
  const double b = a + 1524;
  const double c = std::trunc((b - 122.1) / 365.25);
  const double d = std::trunc(365.25 * c);
  const double e = std::trunc((b - d) / 30.6001);
  CivilDate date;
  date.day = b - d - std::trunc(30.6001 * e) + f;
  date.month = e <= 13 ? e - 1 : e - 13;
  date.year = date.month >= 3 ? c - 4716 : c - 4715;
  return date;
}

std::string_view DayName(DayValue value) {
  const double x = value - 0.5;  // days since 17 November 1858, 0 h, a Wednesday
  const double whole = std::floor(x);
  double r = whole - 7 * std::floor(whole / 7);
  if (!(r >= 0 && r < 7)) r = 0;  // not a finite number, or too large to count days in
  int k = static_cast<int>(r) + 3;
  if (k > 7) k -= 7;
  return kDayNames[static_cast<std::size_t>(k)];
}

}  // namespace nokturn::astro
