// The night window: twilight limits, clock and night hours, the dark interval.
#include "astro/night.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"

namespace nokturn::astro {
namespace {

constexpr double kHourTolerance = 0.0006;

TEST(Night, TwilightLimitsOfWorkedEvenings) {
  const struct { double day, month, evening; } cases[] = {{21, 6, 21.939}, {22, 12, 17.387}, {12, 10, 18.593}};
  for (const auto& c : cases) {
    for (const double year : {1995.0, 2026.0}) {  // the year does not enter
      const Twilight limits = TwilightLimits(DayFromDate(c.day, c.month, year));
      EXPECT_NEAR(limits.evening, c.evening, kHourTolerance) << c.day << "." << c.month << "." << year;
      EXPECT_DOUBLE_EQ(limits.morning, 24 - limits.evening);
    }
  }
  EXPECT_EQ(TwilightLimits(DayFromDate(21, 6, 1995)).evening, TwilightLimits(DayFromDate(21, 6, 2026)).evening);
}

TEST(Night, ClockAndNightHours) {
  const DayValue d = DayFromDate(12, 10, 1995);
  EXPECT_EQ(ClockHour(d + 0.5, d), 12);
  EXPECT_EQ(ToNightHour(ClockHour(d + 0.5, d)), 12);  // noon opens the night
  EXPECT_EQ(ClockHour(d + 1.5, d + 1), 12);           // and the next noon opens the next one
  EXPECT_NEAR(ClockHour(d + 1.0625, d), 1.5, 1e-9);
  EXPECT_NEAR(ToNightHour(ClockHour(d + 1.0625, d)), 25.5, 1e-9);
  EXPECT_EQ(ToNightHour(11.99), 35.99);
  EXPECT_EQ(ToNightHour(0), 24);
}

TEST(Night, DarkIntervalIsOpenAtBothEnds) {
  const Twilight limits = TwilightLimits(DayFromDate(12, 10, 1995));
  const double e = limits.evening;
  const double m = limits.morning;
  EXPECT_FALSE(InDarkNight(e, limits));
  EXPECT_FALSE(InDarkNight(m, limits));
  EXPECT_TRUE(InDarkNight(std::nextafter(e, 99.0), limits));
  EXPECT_TRUE(InDarkNight(std::nextafter(m, 0.0), limits));
  EXPECT_TRUE(InDarkNight(0, limits));  // midnight
  EXPECT_FALSE(InDarkNight(12, limits));
  // A span is dark when it begins after E and ends before the morning limit, 48 - E on the
  // night-hour axis.
  EXPECT_EQ(MorningNightHour(e), 24 + m);
  EXPECT_TRUE(DarkThroughout(std::nextafter(e, 99.0), std::nextafter(48 - e, 0.0), e));
  EXPECT_FALSE(DarkThroughout(e, 24, e));
  EXPECT_FALSE(DarkThroughout(24, 48 - e, e));
}

}  // namespace
}  // namespace nokturn::astro
