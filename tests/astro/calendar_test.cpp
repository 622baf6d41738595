// Calendar and date texts: the worked dates, and <chrono> civil dates as an independent oracle.
#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "astro/date_text.h"

namespace nokturn::astro {
namespace {

constexpr double kDayTolerance = 1e-9;  // days

// The day value of the midnight that opens a proleptic Gregorian date.
double ChronoMidnight(const std::chrono::year_month_day& date) {
  // sys_days counts from 1 January 1970, whose midnight has the day value 40587.5. For 1 January
  // 2000 the count is 10957, which gives 51544.5, as in the worked dates below.
  return static_cast<double>(std::chrono::sys_days(date).time_since_epoch().count()) + 40587.5;
}

struct DateCase {
  // The day may carry a fraction: 1.25 January is six in the morning and adds 0.25 to the
  // midnight's value.
  double day, month, year;
  double dayValue;
  const char* dayName;
};

TEST(Calendar, WorkedDatesGiveTheirDayValuesAndNames) {
  const DateCase cases[] = {
      {1, 1, 1995, 49718.5, "NE"},     {1, 1, 2000, 51544.5, "SO"},     {17, 11, 1858, 0.5, "ST"},
      {16, 11, 1858, -0.5, "UT"},      {1, 1, 1800, -21503.5, "ST"},    {29, 2, 1996, 50142.5, "CT"},
      {15, 10, 1582, -100839.5, "PA"}, {1.25, 1, 1995, 49718.75, "NE"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
    EXPECT_NEAR(DayFromDate(c.day, c.month, c.year), c.dayValue, kDayTolerance);
    EXPECT_EQ(DayName(c.dayValue), c.dayName);
    // The way back starts from the table's value, not from the result of DayFromDate, so opposite
    // errors in the two functions cannot cancel out.
    const CivilDate back = DateFromDay(c.dayValue);
    EXPECT_NEAR(back.day, c.day, kDayTolerance);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.year, c.year);
  }
}

TEST(Calendar, DatesAroundTheEpochAndTheReform) {
  EXPECT_EQ(DayName(0.0), "UT");  // noon of 16 November 1858
  const CivilDate later = DateFromDay(49718.5 + 28);
  EXPECT_EQ(later.day, 29);
  EXPECT_EQ(later.month, 1);
  // The reform day, 15 October 1582, is -100839.5. One day less is 4 October, because DateFromDay
  // gives Julian calendar dates before the reform.
  const CivilDate julian = DateFromDay(-100840.5);  // the day before the Gregorian reform
  EXPECT_EQ(julian.day, 4);
  EXPECT_EQ(julian.month, 10);
  EXPECT_EQ(julian.year, 1582);
}

TEST(Calendar, AgreesWithChronoOverTheCenturies) {
  using namespace std::chrono;
  const sys_days reform = year_month_day{year{1582}, month{10}, day{15}};
  // A step of 3 shares no factor with 7, so the walk of about 1.2 million dates meets each weekday
  // in turn.
  for (sys_days d = sys_days(year_month_day{year{1}, January, day{1}});
       d <= sys_days(year_month_day{year{9999}, December, day{31}}); d += days{3}) {
    const year_month_day ymd{d};
    const double expected = ChronoMidnight(ymd);
    const double y = static_cast<int>(ymd.year());
    const double m = static_cast<unsigned>(ymd.month());
    const double dd = static_cast<unsigned>(ymd.day());
    const double got = DayFromDate(dd, m, y);
    ASSERT_NEAR(got, expected, kDayTolerance) << dd << "." << m << "." << y;
    const unsigned isoWeekday = weekday{d}.iso_encoding();  // 1 Monday .. 7 Sunday
    // A quarter of a day past midnight lies inside the date, so the name does not hang on rounding
    // at the day's edge.
    ASSERT_EQ(DayName(got + 0.25), kDayNames[isoWeekday]) << dd << "." << m << "." << y;
    // DayFromDate takes its dates as Gregorian even before the reform, but DateFromDay does not,
    // so the round trip is compared only from here on.
    if (d >= reform) {
      const CivilDate back = DateFromDay(expected + 0.75);
      ASSERT_NEAR(back.day, dd + 0.75, 1e-6) << dd << "." << m << "." << y;  // the day keeps its fraction
      ASSERT_EQ(back.month, m);
      ASSERT_EQ(back.year, y);
    }
  }
}

TEST(Calendar, DayNameOfAnythingIsAName) {
  // None of these has a meaningful weekday, and converting them straight to an integer is
  // undefined behaviour in C++. Only a two-letter result is asked for.
  for (const double v : {std::nan(""), double{INFINITY}, -double{INFINITY}, 1e300, -1e300}) {
    EXPECT_EQ(DayName(v).size(), 2u) << v;
  }
}

TEST(DateText, NormaliseAndCheck) {
  struct Case {
    const char* typed;
    const char* normalised;
    bool valid;
  };
  const Case cases[] = {
      {"5.3.1995", "05.03.1995", true},
      {"15.3.1995", "15.03.1995", true},
      {"5.11.1995", "05.11.1995", true},
      {"05.03.1995", "05.03.1995", true},
      {"29.2.1996", "29.02.1996", true},
      {"31.2.1995", "31.02.1995", false},
      {"29.2.1995", "29.02.1995", false},
      {"5.3.95", "05.03.95", false},
      {"aa.03.1995", "aa.03.1995", false},
      {"", ".", false},
      {"1", "1.", false},
      {"1.1.1", "01.01.1", false},
      {"01.01.1600", "01.01.1600", true},
      {"31.12.9999", "31.12.9999", true},
      {"05.03.1995x", "05.03.1995x", false},
  };
  for (const Case& c : cases) {
    // CheckDateText rewrites its argument in place, and does so for refused texts too: "31.2.1995"
    // becomes "31.02.1995" and is still invalid.
    std::string text = c.typed;
    const DateCheck check = CheckDateText(text);
    EXPECT_EQ(text, c.normalised) << "typed " << c.typed;
    EXPECT_EQ(check.valid, c.valid) << "typed " << c.typed;
  }
  std::string text = "5.3.1995";
  EXPECT_NEAR(CheckDateText(text).dayValue, DayFromDate(5, 3, 1995), kDayTolerance);
}

TEST(DateText, FormatSplitAndToday) {
  // FormatDate pads with blanks where CheckDateText pads with zeros; SplitDateText below must read
  // the blanks.
  EXPECT_EQ(FormatDate(5, 3, 1995), " 5. 3.1995");
  EXPECT_EQ(FormatDate(28.5, 12, 2026), "29.12.2026");  // rounded, not cut
  const CivilDate split = SplitDateText(" 5. 3.1995");
  EXPECT_EQ(split.day, 5);
  EXPECT_EQ(split.month, 3);
  EXPECT_EQ(split.year, 1995);
  EXPECT_NEAR(DayFromText("05.03.1995"), DayFromDate(5, 3, 1995), kDayTolerance);

  // std::tm counts years from 1900 and months from 0, so 95 and 2 mean March 1995. The -1 lets
  // mktime decide on daylight saving time.
  std::tm noon{};
  noon.tm_year = 95;
  noon.tm_mon = 2;
  noon.tm_mday = 5;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const DateText today = TodayText(std::mktime(&noon));
  EXPECT_EQ(today.text, "5.3.1995");
  EXPECT_EQ(today.dayName, "NE");
}

}  // namespace
}  // namespace nokturn::astro
