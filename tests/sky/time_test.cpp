// UTC instants and civil times, and TT and TDB from UTC across the leap-second table and beyond it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "astro/calendar.h"
#include "sky/instant.h"
#include "sky/time_scales.h"

namespace nokturn::sky {
namespace {

constexpr double kDayTolerance = 1e-9;     // days, 0.1 ms
constexpr double kSecondTolerance = 1e-5;  // seconds

TEST(Instant, CivilTimesAndTheirInstants) {
  const struct {
    CivilTime civil;
    // Days on a scale where midnight of 17 November 1858 is 0.5, so whole numbers fall on noons:
    // 51545.0 is 12:00 on 1 January 2000.
    double utcDay;
  } cases[] = {
      {{1995, 1, 1, 0, 0, 0}, 49718.5},
      {{2000, 1, 1, 12, 0, 0}, 51545.0},
      {{1858, 11, 17, 0, 0, 0}, 0.5},
      {{2026, 6, 21, 20, 57, 34.5}, 61212.5 + (20 * 3600 + 57 * 60 + 34.5) / 86400.0},
      {{1, 1, 1, 0, 0, 0}, kFirstUtcDay},
      {{1582, 10, 4, 0, 0, 0}, -100850.5},  // Gregorian also before the reform
      {{9999, 12, 31, 18, 0, 0}, kLastUtcDay - 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.civil.year << "-" << c.civil.month << "-" << c.civil.day);
    EXPECT_NEAR(UtcDayFromCivil(c.civil), c.utcDay, kDayTolerance);
    const CivilTime back = CivilFromUtcDay(c.utcDay);
    EXPECT_EQ(back.year, c.civil.year);
    EXPECT_EQ(back.month, c.civil.month);
    EXPECT_EQ(back.day, c.civil.day);
    EXPECT_EQ(back.hour, c.civil.hour);
    EXPECT_EQ(back.minute, c.civil.minute);
    EXPECT_NEAR(back.second, c.civil.second, 1e-5);
  }
}

TEST(Instant, MidnightsAgreeWithChronoAndTheCalendarFromYearOneTo9999) {
  using namespace std::chrono;
  // 97 shares no factor with the 146097 days of the Gregorian 400-year cycle, so the roughly 37650
  // dates visited all fall on different days of that cycle.
  for (sys_days d = year_month_day{year{1}, January, day{1}}; d <= year_month_day{year{9999}, December, day{31}};
       d += days{97}) {
    const year_month_day ymd{d};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // sys_days counts from 1 January 1970, which is 40587.5 here: 1 January 2000 is 10957 days
    // later, 51544.5.
    const double expected = static_cast<double>(d.time_since_epoch().count()) + 40587.5;
    ASSERT_NEAR(UtcDayFromCivil({y, m, dd, 0, 0, 0}), expected, kDayTolerance) << y << "-" << m << "-" << dd;
    ASSERT_NEAR(astro::DayFromDate(dd, m, y), expected, kDayTolerance) << y << "-" << m << "-" << dd;
  }
}

TEST(Instant, ALeapSecondDayIs86401SecondsLong) {
  // If this day were taken as 86400 seconds long, 23:59:60.5 would land half a second past
  // midnight and the comparison with 1 January 2017 would fail.
  const double lastSecond = UtcDayFromCivil({2016, 12, 31, 23, 59, 60.5});
  EXPECT_GT(lastSecond, UtcDayFromCivil({2016, 12, 31, 23, 59, 59.5}));
  EXPECT_LT(lastSecond, UtcDayFromCivil({2017, 1, 1, 0, 0, 0}));
  const CivilTime back = CivilFromUtcDay(lastSecond);
  EXPECT_EQ(back.minute, 59);
  EXPECT_NEAR(back.second, 60.5, 1e-5);
}

TEST(Instant, ValuesBeyondTheRangeGiveItsEnds) {
  EXPECT_EQ(UtcDayFromCivil({0, 12, 31, 0, 0, 0}), kFirstUtcDay);
  EXPECT_EQ(UtcDayFromCivil({10000, 1, 2, 0, 0, 0}), kLastUtcDay);
  // NaN compares false with both ends, so it needs a rule of its own: it counts as the start of
  // the range.
  for (const double v : {-1e300, std::nan(""), kFirstUtcDay - 1}) EXPECT_EQ(CivilFromUtcDay(v).year, 1) << v;
  // kLastUtcDay is the midnight that ends 31 December 9999, hence the year 10000. INFINITY is a
  // float; the braces make it a double, as the list needs one type.
  for (const double v : {1e300, double{INFINITY}, kLastUtcDay + 1}) EXPECT_EQ(CivilFromUtcDay(v).year, 10000) << v;
}

TEST(TimeScales, TtMinusUtcFollowsTheLeapSeconds) {
  const struct {
    CivilTime civil;
    // TT runs 32.184 s ahead of TAI, and the rest is TAI minus UTC: 42.184 is 32.184 + 10, and the
    // leap second at the end of 2016 takes 36 to 37.
    double seconds;
  } cases[] = {
      {{1972, 1, 1, 0, 0, 0}, 42.184},
      {{1999, 1, 1, 0, 0, 0}, 64.184},
      {{2016, 12, 31, 0, 0, 0}, 68.184},
      {{2017, 1, 1, 0, 0, 0}, 69.184},
      {{2026, 6, 1, 0, 0, 0}, 69.184},
      // After the table: the last value. Before 1960: the value of 1 January 1960.
      {{2100, 1, 1, 0, 0, 0}, 69.184},
      {{9999, 12, 31, 0, 0, 0}, 69.184},
      {{1959, 12, 31, 0, 0, 0}, 32.184 + 0.9434820},
      {{1960, 1, 1, 0, 0, 0}, 32.184 + 0.9434820},
      {{1, 1, 1, 0, 0, 0}, 32.184 + 0.9434820},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(TtMinusUtcSeconds(UtcDayFromCivil(c.civil)), c.seconds, kSecondTolerance) << c.civil.year;
  }
}

TEST(TimeScales, TdbStaysWithinTwoMillisecondsOfTt) {
  double largest = 0;
  // The step is 10/7 of a year, so successive samples move through seven phases of the yearly term
  // and come near enough to its peak for the lower bound below.
  for (double day = kFirstUtcDay; day <= kLastUtcDay; day += 3652.4 / 7) {
    const double tdbMinusTt = TdbMinusUtcSeconds(day) - TtMinusUtcSeconds(day);
    ASSERT_LT(std::fabs(tdbMinusTt), 0.002) << day;
    largest = std::max(largest, std::fabs(tdbMinusTt));
  }
  EXPECT_GT(largest, 0.0015);  // the yearly term is really there
  EXPECT_TRUE(std::isfinite(TdbMinusUtcSeconds(std::nan(""))));
}

}  // namespace
}  // namespace nokturn::sky
