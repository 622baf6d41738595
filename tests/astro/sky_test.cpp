// Arc cosine, twilight and rising and setting against the worked figures.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/arc_cos.h"
#include "astro/day_value.h"
#include "astro/evening_twilight_end.h"
#include "astro/rise_set_at_altitude.h"

namespace nokturn::astro {
namespace {

constexpr double kRadianTolerance = 1e-9;
// Rounding to three decimals is off by up to 0.0005 hours, so the tolerance, about two seconds,
// leaves only a little more than that.
constexpr double kHourTolerance = 0.0006;  // the worked hours are given to three decimals

// The distance between two clock hours, around the clock.
double HourDistance(double a, double b) {
  // The remainder handles hours more than a day apart, and the shorter way round is then taken:
  // 23.9999 and 0.0001 differ by 23.9998, which gives 0.0002.
  const double d = std::fmod(std::abs(a - b), 24.0);
  return std::min(d, 24 - d);
}

TEST(Sky, ArcCos) {
  // The ends of the domain, 1 and -1, are included, and negative arguments must give angles beyond
  // a right angle: -0.5 gives 2 pi / 3, not -pi / 3.
  const struct { double x, expected; } cases[] = {{0, kPi / 2}, {1, 0}, {-1, kPi}, {0.5, kPi / 3}, {-0.5, 2 * kPi / 3}};
  for (const auto& c : cases) EXPECT_NEAR(ArcCos(c.x), c.expected, kRadianTolerance) << "x = " << c.x;
}

TEST(Sky, EveningTwilightEnd) {
  const struct {
    double day, month, hours;
  } cases[] = {{21, 6, 21.939}, {21, 12, 17.387}, {21, 3, 19.258}, {1, 1, 17.423}};
  for (const auto& c : cases) {
    EXPECT_NEAR(EveningTwilightEnd(c.day, c.month), c.hours, kHourTolerance) << c.day << "." << c.month << ".";
  }
}

TEST(Sky, RiseAndSetAtAltitude) {
  const struct {
    double day, month, rightAscension, declination, altitude, rise, set;
  } cases[] = {
      {21, 9, 0, 0, 0, 18.016, 5.984},
      {21, 9, 6, 0, 0, 0.0, 11.967},
      {1, 1, 3.13, 41, 20, 13.197, 3.646},
      {15, 7, 18.6, 39, 20, 15.913, 5.967},
  };
  for (const auto& c : cases) {
    const RiseSet got = RiseSetAtAltitude(c.day, c.month, c.rightAscension, c.declination, c.altitude);
    SCOPED_TRACE(testing::Message() << c.day << "." << c.month << ". ra " << c.rightAscension << " dec "
                                    << c.declination << " alt " << c.altitude << ": got " << got.rise << ", "
                                    << got.set);
    // The distance is taken around the clock because a rise expected at 0.0 may come out just
    // below 24.
    EXPECT_LT(HourDistance(got.rise, c.rise), kHourTolerance);
    EXPECT_LT(HourDistance(got.set, c.set), kHourTolerance);
  }
}

// The altitude on the same sky crosses the asked altitude at the rise and the set, and stands
// 90 degrees less the distance from the zenith's declination (49.5) at the culmination between.
TEST(Sky, AltitudeOnReachesTheAltitudeAtRiseAndSetAndCulminatesBetween) {
  // This can be far tighter than the hour tolerance, since the functions are checked against each
  // other and not against figures rounded to three decimals.
  constexpr double kDegreeTolerance = 1e-6;
  const struct {
    double day, month, rightAscension, declination, altitude;
  } cases[] = {{21, 9, 0, 0, 0}, {1, 1, 3.13, 41, 20}, {15, 7, 18.6, 39, 20}, {24, 12, 2.1, -10, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << "." << c.month << ". ra " << c.rightAscension << " dec "
                                    << c.declination << " alt " << c.altitude);
    const double theta = MidnightSiderealAngle(c.day, c.month);
    const RiseSet r = RiseSetAtAltitude(c.day, c.month, c.rightAscension, c.declination, c.altitude);
    EXPECT_NEAR(AltitudeOn(c.rightAscension, c.declination, theta, r.rise), c.altitude, kDegreeTolerance);
    EXPECT_NEAR(AltitudeOn(c.rightAscension, c.declination, theta, r.set), c.altitude, kDegreeTolerance);
    // Adding 24 before the remainder keeps the time above the altitude positive when the set is
    // past midnight. With 18.016 and 5.984 it is 11.968 hours, so the culmination is at 24.0; the
    // result is not brought back below 24.
    const double culmination = r.rise + std::fmod(r.set - r.rise + 24, 24) / 2;
    EXPECT_NEAR(AltitudeOn(c.rightAscension, c.declination, theta, culmination), 90 - std::abs(49.5 - c.declination),
                1e-4);
  }
}

TEST(Sky, SentinelPairsForStarsThatNeverCrossTheAltitude) {
  // At latitude 49.5 a star of declination 41 sinks no lower than 41 + 49.5 - 90 = 0.5 degrees, so
  // it never sets at altitude 0, though it does at 20. Declination 80 stays above 39.5, and -50
  // climbs no higher than -9.5.
  EXPECT_EQ(RiseSetAtAltitude(1, 1, 3.13, 41, 0), kNeverSets);
  EXPECT_EQ(RiseSetAtAltitude(1, 1, 3.13, 80, 20), kNeverSets);
  EXPECT_EQ(RiseSetAtAltitude(1, 1, 3.13, -50, 20), kNeverRises);
}

TEST(Sky, EveryOtherResultIsAnHourOfTheDay) {
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; day += 3) {
      // The right ascension runs from below zero past two full turns in steps of 1.7, then grows
      // tenfold from about 482 to 482 000, so the reduction to one day is tried on negative and
      // very large values.
      for (double ra = -30; ra <= 1e6; ra = ra < 48 ? ra + 1.7 : ra * 10) {
        for (int dec = -90; dec <= 90; dec += 7) {
          const RiseSet got = RiseSetAtAltitude(day, month, ra, dec, 20);
          // The sentinel pairs are markers to be compared as a whole, so the range of an hour is
          // not asked of them.
          if (got == kNeverRises || got == kNeverSets) continue;
          // The range is half open: midnight must come out as 0, not 24.
          ASSERT_TRUE(got.rise >= 0 && got.rise < 24 && got.set >= 0 && got.set < 24)
              << day << "." << month << ". ra " << ra << " dec " << dec << ": " << got.rise << ", " << got.set;
        }
      }
    }
  }
}

// The morning hours past 24 of a night read the same sky as the evening's: the altitude asked
// for a day after the rise; half a day from the culmination the star is below it.
TEST(Sky, AltitudeOnInTheMorningHoursAndAwayFromTheCulmination) {
  const struct {
    double day, month, rightAscension, declination, altitude;
  } cases[] = {
      {24, 12, 23.19, 37, 20},
      {1, 6, 5.5, 10, 0},
      {15, 9, 18.6, -20, 5},
      {3, 3, 2.0, 60, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rightAscension << " h, " << c.declination << " deg");
    const double theta = MidnightSiderealAngle(c.day, c.month);
    const RiseSet rs = RiseSetAtAltitude(c.day, c.month, c.rightAscension, c.declination, c.altitude);
    // A sentinel pair holds no crossing times, so the altitudes below would mean nothing; the test
    // stops here instead.
    ASSERT_NE(rs, kNeverRises);
    ASSERT_NE(rs, kNeverSets);
    // An hour and the same hour plus 24 must give the same altitude. Letting the sky turn on for a
    // whole day would shift the star by about one degree, far beyond the tolerance.
    EXPECT_NEAR(AltitudeOn(c.rightAscension, c.declination, theta, rs.rise + 24), c.altitude, 1e-6);
    EXPECT_NEAR(AltitudeOn(c.rightAscension, c.declination, theta, rs.set + 24), c.altitude, 1e-6);
    const double culmination = rs.rise + std::fmod(rs.set - rs.rise + 24, 24) / 2;
    // Six minutes past the culmination the star must still be above the altitude, and twelve hours
    // past it below, which a mix-up of the upper and lower culmination would fail.
    EXPECT_GT(AltitudeOn(c.rightAscension, c.declination, theta, culmination + 0.1), c.altitude);
    EXPECT_LT(AltitudeOn(c.rightAscension, c.declination, theta, culmination + 12), c.altitude);
  }
}

}  // namespace
}  // namespace nokturn::astro
