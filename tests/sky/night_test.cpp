// The true sky of a night: the kinds of nights at high latitudes, rising and setting checked
// against the altitude worked out the long way, light time on the ecliptic and at its pole,
// epochs on each scale, and a sweep of every latitude and of the years 1 to 9999 for values
// that are finite, in their window and consistent.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "sky/instant.h"
#include "sky/light_time.h"
#include "sky/moon.h"
#include "sky/night_sky.h"
#include "sky/star_place.h"
#include "sky/star_rise_set.h"
#include "sky/sun.h"
#include "sky/twilight.h"
#include "sky/zone.h"

namespace nokturn::sky {
namespace {

// The check is on altitude and not on time, since a star that grazes the altitude changes it so
// slowly that its instant is poorly fixed. The sky turns about 15 degrees an hour, so for a steep
// crossing 1e-4 degrees is about 0.024 s.
constexpr double kCrossingAltitudeTolerance = 1e-4;  // degrees
// Instants are counted in days, so delays in seconds are multiplied by this before they are added
// to one.
constexpr double kSecond = 1.0 / 86400;              // days

// Gives 0h of the date as a plain count of days, so the tests step from night to night by adding
// whole numbers to it.
double Evening(int y, int mo, int d) { return UtcDayFromCivil({y, mo, d, 0, 0, 0}); }

// The window from local mean noon to local mean noon.
NightWindow MeanSolarNight(double evening, double longitudeDegrees) {
  // East longitudes are positive and bring noon earlier: at 15 degrees, 0.5 - 15/360 is 0.4583 of
  // a day, or 11:00 UTC. At 180 degrees the window starts at 0h of the evening date itself.
  const double start = evening + 0.5 - longitudeDegrees / 360;
  return {start, start + 1};
}

// A name that does not parse gives the default zone, which the tests here use as UTC, and no
// failure. A misspelled name therefore shows only through what a test expects of its nights.
Zone Parsed(const char* text) { return ParseZone(text).value_or(Zone{}); }

char KindLetter(NightKind kind) {
  switch (kind) {
    case NightKind::kDark:
      return 'D';
    case NightKind::kEveningOnly:
      return 'E';
    case NightKind::kMorningOnly:
      return 'M';
    case NightKind::kWhite:
      return 'W';
    case NightKind::kPolar:
      return 'P';
  }
  // Reached only by a value outside the enumerators. The letter is in none of the orders the tests
  // ask for, so RunsInOrder rejects a string that holds it.
  return '?';
}

// One letter per night from the evening date on.
std::string Kinds(const Ephemeris& ephemeris, const Site& site, const Zone& zone, double from, int nights,
                  double altitude) {
  std::string kinds;
  for (int i = 0; i < nights; ++i) {
    // The window follows the zone's clock, so a night over a clock change is shorter or longer
    // than 24 hours, and each night needs a sky of its own.
    const NightSky night = MakeNightSky(ephemeris, site, NightOf(zone, from + i));
    kinds += KindLetter(TwilightOfNight(night, altitude).kind);
  }
  return kinds;
}

// Every character of text is one of letters, and they come in runs in that order.
bool RunsInOrder(const std::string& text, const std::string& letters) {
  // The position in letters only moves forward, which is what enforces the order. Letters may be
  // skipped, so "DED" passes for "DEPMD", and callers must count the kinds they insist on.
  std::size_t at = 0;
  for (const char c : text) {
    while (at < letters.size() && letters[at] != c) ++at;
    // With "DEPMD", the text "DEPE" stops here: P leaves the position at 2, and the second E is
    // sought from there on and not found.
    if (at == letters.size()) return false;
  }
  return true;
}

// The last sunset before the polar night has no sunrise after it in its window, which makes the
// single evening-only night. The first sunrise after it likewise makes the single morning-only
// night.
TEST(TrueSky, PolarNightBeginsWithAnEveningAndEndsWithAMorning) {
  const Ephemeris ephemeris;
  const Site tromso{69.65, 18.96, 0};
  const Zone oslo = Parsed("Europe/Oslo");
  // From 1 November 2026 to 28 February 2027, the Sun's centre at the horizon.
  const std::string kinds = Kinds(ephemeris, tromso, oslo, Evening(2026, 11, 1), 120, 0);
  SCOPED_TRACE(kinds);
  EXPECT_TRUE(RunsInOrder(kinds, "DEPMD"));
  // The order alone would also accept a season without these nights, or several of them in a row,
  // so the counts pin down exactly one of each.
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'E'), 1);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'M'), 1);
  EXPECT_GT(std::count(kinds.begin(), kinds.end(), 'P'), 40);
}

// In summer the Sun is lowest well inside the window, so it either crosses the altitude on both
// sides of that point or not at all. Hence the order has no evening-only or morning-only nights
// between D and W.
TEST(TrueSky, WhiteNightsInSummer) {
  const Ephemeris ephemeris;
  const struct {
    Site site;
    const char* zone;
    double altitude;
    int fewestWhite;
  } cases[] = {
      {{60.2, 24.9, 0}, "Europe/Helsinki", -12, 20},  // no astronomical dark around midsummer
      {{69.65, 18.96, 0}, "Europe/Oslo", 0, 50},      // the midnight Sun
      {{-77.85, 166.67, 0}, "Antarctica/McMurdo", -6, 5},
  };
  for (const auto& c : cases) {
    // Midsummer of the site's hemisphere, 45 nights either side.
    const double from = c.site.latitudeDegrees > 0 ? Evening(2026, 5, 7) : Evening(2026, 11, 6);
    const std::string kinds = Kinds(ephemeris, c.site, Parsed(c.zone), from, 91, c.altitude);
    SCOPED_TRACE(testing::Message() << c.zone << ": " << kinds);
    EXPECT_TRUE(RunsInOrder(kinds, "DWD"));
    // A string of D alone would pass the order, so this floor makes sure that white nights do
    // occur.
    EXPECT_GE(std::count(kinds.begin(), kinds.end(), 'W'), c.fewestWhite);
  }
}

// The instants found from the star's arc are put back into HorizontalOfDirection, which works from
// the direction and the instant, so the two ways check each other.
TEST(TrueSky, RiseAndSetAreWhereTheStarStandsAtTheAltitude) {
  const Ephemeris ephemeris;
  const Zone utc;
  for (const double latitude : {-60.0, -33.9, 0.0, 19.8, 49.5, 65.0}) {
    const Site site{latitude, -20, 0};
    const NightSky night = MakeNightSky(ephemeris, site, NightOf(utc, Evening(2026, 8, 12)));
    for (const double declination : {-80.0, -45.0, -10.0, 0.0, 30.0, 60.0, 85.0}) {
      for (const double altitude : {-5.0, 0.0, 20.0, 35.0}) {
        const StarPlace place = ApparentPlace(night, StarDirectionOf(137.5, declination));
        const StarCrossings c = StarRiseSet(night, StarArcOf(place, latitude, altitude));
        SCOPED_TRACE(testing::Message() << "latitude " << latitude << ", declination " << declination << ", altitude "
                                        << altitude);
        if (c.kind != ArcKind::kCrosses) {
          EXPECT_EQ(c.riseUtcDay, kNoInstant);
          EXPECT_EQ(c.setUtcDay, kNoInstant);
          // Sampled through the night, the star stays on its side of the altitude.
          for (double t = night.window.startUtcDay; t < night.window.endUtcDay; t += 0.01) {
            const double h = HorizontalOfDirection(night, place.direction, t).altitudeDegrees;
            // One comparison serves both kinds: a star that never sets must be above at every
            // sample, and one that never rises must not be. The samples are 14.4 minutes apart.
            ASSERT_EQ(h > altitude, c.kind == ArcKind::kNeverSets) << t;
          }
          continue;
        }
        for (const auto& [t, rising] : {std::pair{c.riseUtcDay, true}, std::pair{c.setUtcDay, false}}) {
          // Both instants must exist because this UTC window lasts 24 hours, longer than a
          // sidereal day of about 23 h 56 min. A shorter window can miss one of them, as the night
          // of the change to summer time shows.
          ASSERT_NE(t, kNoInstant);
          EXPECT_NEAR(HorizontalOfDirection(night, place.direction, t).altitudeDegrees, altitude,
                      kCrossingAltitudeTolerance);
          // Both crossings lie at the altitude, so the check above would not notice rise and set
          // exchanged. A minute later the star has moved far more than the tolerance, and its side
          // tells which one it was.
          const double later = HorizontalOfDirection(night, place.direction, t + 60 * kSecond).altitudeDegrees;
          EXPECT_EQ(later > altitude, rising);
        }
      }
    }
  }
}

// The altitude on the star's circle, through the night, is the one worked out the long way.
TEST(TrueSky, StarAltitudeThroughTheNightIsTheLongWaysAltitude) {
  const Ephemeris ephemeris;
  const Zone utc;
  for (const double latitude : {-60.0, 0.0, 49.5, 65.0, 90.0}) {
    const Site site{latitude, 14.4, 0};
    const NightSky night = MakeNightSky(ephemeris, site, NightOf(utc, Evening(2026, 12, 24)));
    for (const double declination : {-80.0, -10.0, 0.0, 41.0, 89.0}) {
      const StarPlace place = ApparentPlace(night, StarDirectionOf(45.2, declination));
      for (double t = night.window.startUtcDay; t < night.window.endUtcDay; t += 0.05) {
        SCOPED_TRACE(testing::Message() << "latitude " << latitude << ", declination " << declination << ", t " << t);
        // The latitude is passed apart from the night and must be that of the night's site, or the
        // two altitudes would belong to different places.
        EXPECT_NEAR(StarAltitudeDegrees(night, place, latitude, t),
                    HorizontalOfDirection(night, place.direction, t).altitudeDegrees, kCrossingAltitudeTolerance);
      }
    }
  }
}

TEST(TrueSky, AtThePolesAndForAStarAtAPole) {
  const Ephemeris ephemeris;
  const NightSky night = MakeNightSky(ephemeris, {90, 0, 0}, NightOf(Zone{}, Evening(2026, 1, 5)));
  // At the north pole a star's altitude is its declination, at the south pole its negative, and a
  // star at the celestial pole stands at the latitude, with the sign turned for the south one. So
  // {90, 10, 20} stays at 10, below 20, and never rises, while {0, 90, -1} stays at 0, above -1,
  // and never sets.
  const struct {
    double latitude, declination, altitude;
    ArcKind kind;
  } cases[] = {
      {90, 45, 20, ArcKind::kNeverSets},    {90, 10, 20, ArcKind::kNeverRises},  {-90, -45, 20, ArcKind::kNeverSets},
      {-90, 45, -20, ArcKind::kNeverRises}, {49.5, 90, 20, ArcKind::kNeverSets}, {49.5, -90, 20, ArcKind::kNeverRises},
      {0, 90, -1, ArcKind::kNeverSets},     {0, 90, 1, ArcKind::kNeverRises},
  };
  for (const auto& c : cases) {
    StarPlace place;
    place.declinationRadians = c.declination * 3.14159265358979323846 / 180;
    const StarArc arc = StarArcOf(place, c.latitude, c.altitude);
    EXPECT_EQ(arc.kind, c.kind) << c.latitude << " " << c.declination << " " << c.altitude;
    // The usual formula for the half arc divides by the cosines of latitude and declination, and
    // in every row one of them is practically zero. The kind could be right while this value was
    // infinite or NaN.
    EXPECT_TRUE(std::isfinite(arc.halfArcRadians));
  }
  // A real place right at the pole of the sky: no division by zero.
  const StarPlace pole = ApparentPlace(night, StarDirectionOf(0, 90));
  const StarCrossings c = StarRiseSet(night, StarArcOf(pole, 90, 20));
  EXPECT_EQ(c.kind, ArcKind::kNeverSets);
}

TEST(TrueSky, TheShortNightOfSummerTimeMissesSomeCrossings) {
  const Ephemeris ephemeris;
  const Site prague{50.1, 14.4, 250};
  const NightSky night = MakeNightSky(ephemeris, prague, NightOf(Parsed("Europe/Prague"), Evening(2026, 3, 28)));
  // The counts below hold only for a night of 23 hours, so the test stops here if the window has
  // another length, as it would if the zone had not parsed.
  ASSERT_NEAR((night.window.endUtcDay - night.window.startUtcDay) * 24, 23, 1e-6);
  int missing = 0;
  for (double ra = 0; ra < 360; ra += 0.25) {
    const StarPlace place = ApparentPlace(night, StarDirectionOf(ra, 0));
    const StarCrossings c = StarRiseSet(night, StarArcOf(place, prague.latitudeDegrees, 0));
    // A star on the equator rises and sets about 12 hours apart, so a gap of less than an hour can
    // swallow one of the two but not both.
    ASSERT_FALSE(c.riseUtcDay == kNoInstant && c.setUtcDay == kNoInstant) << ra;
    if (c.riseUtcDay == kNoInstant || c.setUtcDay == kNoInstant) ++missing;
  }
  // The sky turns 0.93 hours more in a sidereal day than the night lasts: about 14 degrees each way.
  EXPECT_GT(missing, 80);
  EXPECT_LT(missing, 140);
}

TEST(TrueSky, LightTimeOnTheEclipticAndAtItsPole) {
  const Ephemeris ephemeris;
  const Vector3 pole = StarDirectionOf(270, 66.560708);       // the north pole of the ecliptic, J2000
  const Vector3 onEcliptic = StarDirectionOf(90, 23.439279);  // longitude 90 degrees
  double largest = 0;
  for (double evening = Evening(2026, 1, 1); evening < Evening(2027, 1, 1); evening += 7) {
    const NightSky night = MakeNightSky(ephemeris, kClassicSite, MeanSolarNight(evening, 15));
    const LightTimeTerms terms = LightTimeTermsOf(night);
    const double t = night.middleUtcDay;
    // The Earth's path lies almost in the ecliptic, so its distance towards the pole, and with it
    // the delay, stays near zero all year.
    EXPECT_LT(std::fabs(HeliocentricDelaySeconds(terms, pole, t)), 0.05) << evening;
    // The barycentre leaves the ecliptic by the tilt of the giant planets' orbits.
    EXPECT_LT(std::fabs(BarycentricDelaySeconds(terms, pole, t)), 0.2) << evening;
    const double h = HeliocentricDelaySeconds(terms, onEcliptic, t);
    EXPECT_LT(std::fabs(h), 508) << evening;  // 1.0167 AU of light time at aphelion
    largest = std::max(largest, std::fabs(h));
  }
  // The limit above would also pass for a delay that is always zero. Weekly steps miss the peak by
  // at most 3.5 days, which costs about 0.2 percent, or 1 s, so the largest value must come close
  // to the limit.
  EXPECT_GT(largest, 490);
}

TEST(TrueSky, EpochsOnEachScaleBecomeTheGeocentricInstant) {
  const Ephemeris ephemeris;
  const NightSky night = MakeNightSky(ephemeris, kClassicSite, MeanSolarNight(Evening(2026, 9, 1), 15));
  const LightTimeTerms terms = LightTimeTermsOf(night);
  const double observed = night.middleUtcDay + 0.123;  // the geocentric UTC instant of a minimum
  for (const double ra : {0.0, 90.0, 180.0, 270.0}) {
    for (const double dec : {-60.0, 0.0, 45.0}) {
      const Vector3 star = StarDirectionOf(ra, dec);
      SCOPED_TRACE(testing::Message() << "ra " << ra << ", dec " << dec);
      // The delay is taken at the observed instant, which the inverse is not given. It changes by
      // up to about 8.6 s a day, so taking it at the HJD instead, up to 500 s away, would err by
      // up to 0.05 s, far beyond the millisecond allowed below.
      const double hjd = observed + HeliocentricDelaySeconds(terms, star, observed) * kSecond;
      const double bjd =
          observed + (terms.tdbMinusUtcSeconds + BarycentricDelaySeconds(terms, star, observed)) * kSecond;
      // A JD is already the geocentric instant and must come back unchanged, hence the exact
      // comparison.
      EXPECT_EQ(GeocentricUtcOfMinimum(terms, EpochScale::kJd, star, observed), observed);
      EXPECT_NEAR(GeocentricUtcOfMinimum(terms, EpochScale::kHjd, star, hjd), observed, 1e-3 * kSecond);
      EXPECT_NEAR(GeocentricUtcOfMinimum(terms, EpochScale::kBjd, star, bjd), observed, 1e-3 * kSecond);
    }
  }
}

struct SweepCase {
  double latitude, longitude;
  int year, month, day;
};

// Whether t is kNoInstant or lies in the window (a crossing may sit on its start).
bool InWindowOrNone(double t, const NightWindow& w) {
  // kNoInstant is accepted before the range is looked at, and both ends of the window count as
  // inside. NaN and infinities fail.
  return t == kNoInstant || (std::isfinite(t) && t >= w.startUtcDay && t <= w.endUtcDay);
}

TEST(TrueSky, TheMoonOfAWalkThroughTheNightsIsEachNightsOwn) {
  // Each night's Moon with its start taken from the night before, and its series evaluated at
  // the end alone, over the clock's changes of a year at Prague, against the night's Moon worked
  // out alone; and its place without the fraction lit against the whole of it.
  constexpr double kWalkToleranceDegrees = 0.001;  // measured: 0.0002
  const Ephemeris ephemeris;
  const Zone prague = Parsed("Europe/Prague");
  const Site site{50.1, 14.4, 250};
  std::optional<MoonNight> before;
  for (int i = 0; i < 365; ++i) {
    const NightSky night = MakeNightSky(ephemeris, site, NightOf(prague, Evening(2026, 1, 1) + i));
    const MoonNight alone = MoonOfNight(night);
    // The first night has no predecessor and is worked out alone. Later ones take the Moon at the
    // end of the night before as their start, which needs windows that follow each other without a
    // gap.
    const MoonNight walked = before ? MoonOfNight(night, before->atEnd) : alone;
    // Keeping the walked Moon, not the one worked out alone, lets any drift add up over the whole
    // year, so the tolerance covers the chain and not just one step.
    before = walked;
    for (double t = night.window.startUtcDay; t < night.window.endUtcDay; t += 0.05) {
      const MoonPosition a = MoonAt(night, alone, t);
      const MoonPosition w = MoonAt(night, walked, t);
      const double apart = AngleBetween(w.direction, a.direction) * 180 / 3.14159265358979;
      ASSERT_LT(apart, kWalkToleranceDegrees) << i << " " << t;
      ASSERT_NEAR(w.altitudeDegrees, a.altitudeDegrees, kWalkToleranceDegrees) << i << " " << t;
      ASSERT_NEAR(w.illuminatedFraction, a.illuminatedFraction, 1e-5) << i << " " << t;
      const MoonPosition p = MoonPlaceAt(night, walked, t);
      EXPECT_EQ(p.altitudeDegrees, w.altitudeDegrees);
      EXPECT_EQ(p.azimuthDegrees, w.azimuthDegrees);
      EXPECT_EQ(p.direction, w.direction);
    }
  }
}

TEST(TrueSky, EveryLatitudeAndEveryMillenniumGivesSaneValues) {
  const Ephemeris ephemeris;
  const double latitudes[] = {-90, -89.99, -78, -66.6, -50, -23.4, 0, 23.4, 49.5, 66.6, 78, 89.99, 90};
  const double longitudes[] = {-179.9, -68, 0, 15, 100, 180};
  const int years[] = {1, 2, 600, 1582, 1960, 2026, 2400, 5000, 9999};
  const int dates[][2] = {{3, 20}, {6, 21}, {9, 22}, {12, 21}, {2, 10}, {12, 31}};
  const std::vector<Vector3> stars = {StarDirectionOf(0, -90), StarDirectionOf(83, -45), StarDirectionOf(200, 0),
                                      StarDirectionOf(300, 45), StarDirectionOf(10, 90)};
  int index = 0;
  for (const double latitude : latitudes) {
    for (const int year : years) {
      for (const auto& md : dates) {
        // The six longitudes run in step with the six dates, so each date keeps its own: 20 March
        // goes with -179.9 and 31 December with 180. In the year 9999 that last window ends at 0h
        // on 1 January 10000. The 6 must stay the length of the array.
        const double longitude = longitudes[index++ % 6];
        const Site site{latitude, longitude, 100};
        const NightWindow window = MeanSolarNight(Evening(year, md[0], md[1]), longitude);
        const NightSky night = MakeNightSky(ephemeris, site, window);
        const NightWindow& w = night.window;
        SCOPED_TRACE(testing::Message() << "latitude " << latitude << ", longitude " << longitude << ", " << md[1]
                                        << "." << md[0] << "." << year);
        for (const double altitude : {-18.0, -12.0, -6.0, 0.0}) {
          const SunNight sun = TwilightOfNight(night, altitude);
          ASSERT_TRUE(InWindowOrNone(sun.eveningUtcDay, w)) << altitude;
          ASSERT_TRUE(InWindowOrNone(sun.morningUtcDay, w)) << altitude;
          for (const double t : {sun.eveningUtcDay, sun.morningUtcDay}) {
            if (t != kNoInstant) {
              ASSERT_NEAR(SunAt(night, t).altitudeDegrees, altitude, kCrossingAltitudeTolerance);
            }
          }
          // A white night has no dark span, so both of its ends must be absent. Every other kind,
          // the polar night included, must have a finite span that does not run backwards.
          if (sun.kind == NightKind::kWhite) {
            ASSERT_EQ(sun.darkFromUtcDay, kNoInstant);
            ASSERT_EQ(sun.darkToUtcDay, kNoInstant);
          } else {
            ASSERT_TRUE(std::isfinite(sun.darkFromUtcDay) && std::isfinite(sun.darkToUtcDay)) << altitude;
            ASSERT_LE(sun.darkFromUtcDay, sun.darkToUtcDay) << altitude;
          }
          for (const Vector3& star : stars) {
            const StarPlace place = ApparentPlace(night, star);
            ASSERT_TRUE(std::isfinite(place.rightAscensionRadians) && std::isfinite(place.declinationRadians));
            const StarCrossings c = StarRiseSet(night, StarArcOf(place, latitude, altitude));
            ASSERT_TRUE(InWindowOrNone(c.riseUtcDay, w) && InWindowOrNone(c.setUtcDay, w)) << altitude;
          }
        }
        const LightTimeTerms terms = LightTimeTermsOf(night);
        for (const Vector3& star : stars) {
          for (const EpochScale scale : {EpochScale::kHjd, EpochScale::kBjd}) {
            const double t = GeocentricUtcOfMinimum(terms, scale, star, night.middleUtcDay);
            ASSERT_TRUE(std::isfinite(t));
            // The room above the 508 s of the heliocentric delay is for the Sun's distance from
            // the barycentre, a few seconds, and for TDB minus UTC, which a BJD also carries.
            ASSERT_LT(std::fabs(t - night.middleUtcDay), 700 * kSecond);
          }
        }
        const MoonNight moon = MoonOfNight(night);
        for (const double t : {w.startUtcDay, night.middleUtcDay, w.endUtcDay}) {
          const MoonPosition m = MoonAt(night, moon, t);
          ASSERT_TRUE(std::isfinite(m.altitudeDegrees) && std::fabs(m.altitudeDegrees) <= 90);
          // The range is half open: a direction due north must come out as 0, not 360.
          ASSERT_TRUE(m.azimuthDegrees >= 0 && m.azimuthDegrees < 360);
          ASSERT_TRUE(m.illuminatedFraction >= 0 && m.illuminatedFraction <= 1);
          const double separation = MoonSeparationDegrees(m, ApparentPlace(night, stars[2]));
          ASSERT_TRUE(separation >= 0 && separation <= 180);
        }
      }
    }
  }
}

}  // namespace
}  // namespace nokturn::sky
