// Typed date texts over the whole range of four-digit years, as the date dialog and the batch
// tool check them. A text names a date of the Gregorian calendar; its day value converts back
// through the Julian calendar before 15 October 1582, so an earlier date is accepted exactly on
// the days where the two calendars agree. <chrono> gives the Gregorian days and a Julian day
// count formula the Julian ones.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "astro/calendar.h"
#include "astro/date_text.h"

namespace nokturn::astro {
namespace {

using namespace std::chrono;

constexpr long kReformDay = 2299161;  // Julian day number of 15 October 1582

long GregorianDayNumber(const year_month_day& date) { return sys_days(date).time_since_epoch().count() + 2440588L; }

// The Julian day number of a date of the Julian calendar.
long JulianCalendarDayNumber(long y, long m, long d) {
  const long a = (14 - m) / 12;
  const long y2 = y + 4800 - a;
  const long m2 = m + 12 * a - 3;
  return d + (153 * m2 + 2) / 5 + 365 * y2 + y2 / 4 - 32083;
}

std::string Typed(long d, long m, long y) {
  return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
}

TEST(DateTextYears, EveryYearFromOneTo9999) {
  const sys_days last = year_month_day{year{9999}, December, day{31}};
  int acceptedBeforeReform = 0;
  for (sys_days date = year_month_day{year{1}, January, day{1}}; date <= last;) {
    const year_month_day ymd{date};
    const long y = static_cast<int>(ymd.year());
    const long m = static_cast<unsigned>(ymd.month());
    const long d = static_cast<unsigned>(ymd.day());
    const long number = GregorianDayNumber(ymd);
    const bool expected = number >= kReformDay || JulianCalendarDayNumber(y, m, d) == number;
    std::string text = Typed(d, m, y);
    const DateCheck check = CheckDateText(text);
    ASSERT_EQ(check.valid, expected) << text;
    if (check.valid) {
      ASSERT_EQ(check.dayValue, static_cast<double>(number) - 2400000.5) << text;
      ASSERT_EQ(DayName(check.dayValue), kDayNames[weekday{date}.iso_encoding()]) << text;
      const CivilDate split =
          SplitDateText(FormatDate(static_cast<double>(d), static_cast<double>(m), static_cast<double>(y)));
      ASSERT_EQ(DayFromDate(split.day, split.month, split.year), check.dayValue) << text;
      if (number < kReformDay) ++acceptedBeforeReform;
    }
    // Every day where the calendars meet or part, a sparser walk elsewhere.
    date += days{(y >= 199 && y <= 301) || (y >= 1582 && y <= 1583) ? 1 : 29};
  }
  // The two calendars agree from 1 March 200 to 28 February 300: 36 524 days.
  EXPECT_EQ(acceptedBeforeReform, 36524);
}

TEST(DateTextYears, DaysThatDoNotExistAreRefused) {
  for (long y = 1583; y <= 9999; ++y) {
    std::string leapDay = Typed(29, 2, y);
    EXPECT_EQ(CheckDateText(leapDay).valid, year{static_cast<int>(y)}.is_leap()) << leapDay;
    for (const std::string& typed :
         {Typed(31, 4, y), Typed(0, 1, y), Typed(1, 13, y), Typed(1, 0, y), Typed(32, 12, y)}) {
      std::string text = typed;
      EXPECT_FALSE(CheckDateText(text).valid) << typed;
    }
  }
}

TEST(DateTextYears, TheDayAfter9999) {
  std::string text = "1.1.10000";
  const DateCheck check = CheckDateText(text);
  EXPECT_TRUE(check.valid);
  EXPECT_EQ(text, "01.01.10000");
  EXPECT_EQ(check.dayValue, DayFromDate(31, 12, 9999) + 1);
}

// Beyond nine-digit years the day value cannot hold whole days, and texts that are no date at
// all used to come back equal from the round trip.
TEST(DateTextYears, YearsTooLargeForWholeDaysAreRefused) {
  for (const char* typed : {"0).-1.744.1E21", "4.1.99599549350748", "1.1.1000000000"}) {
    std::string text = typed;
    EXPECT_FALSE(CheckDateText(text).valid) << typed;
  }
  std::string largest = "31.12.999999999";
  EXPECT_TRUE(CheckDateText(largest).valid);
}

}  // namespace
}  // namespace nokturn::astro
