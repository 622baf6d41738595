// The true sky against the reference tables in tests/sky/reference, computed once with an
// independent astronomy library (tools/reference/make_sky_reference.py): twilight and the
// crossings of stars within 30 s, light time within 1 s, the Moon's place and its separation from
// a star within 0.1 degree and its illuminated fraction within 0.01. Each failure names the row,
// the value expected, the value got and the excess.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sky/instant.h"
#include "sky/light_time.h"
#include "sky/moon.h"
#include "sky/night_sky.h"
#include "sky/star_place.h"
#include "sky/star_rise_set.h"
#include "sky/twilight.h"
#include "sky/zone.h"

namespace nokturn::sky {
namespace {

constexpr double kCrossingToleranceSeconds = 30;
constexpr double kLightTimeToleranceSeconds = 1;
constexpr double kMoonToleranceDegrees = 0.1;
constexpr double kIlluminationTolerance = 0.01;

struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> lines;  // each row as written, for the messages
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

Table Read(const std::string& name, const std::vector<std::string>& columns) {
  Table table;
  std::ifstream in(std::string(NOKTURN_SOURCE_DIR) + "tests/sky/reference/" + name);
  std::string line;
  if (!std::getline(in, line)) {
    ADD_FAILURE() << name << " cannot be read";
    return table;
  }
  table.header = Fields(line);
  EXPECT_EQ(table.header, columns) << name;
  while (std::getline(in, line)) {
    table.rows.push_back(Fields(line));
    table.lines.push_back(line);
    EXPECT_EQ(table.rows.back().size(), columns.size()) << name << ": " << line;
  }
  EXPECT_GT(table.rows.size(), 100u) << name;
  return table;
}

double Number(const std::string& field) { return std::stod(field); }

// An instant, or kNoInstant for "-".
double InstantOf(const std::string& field) { return field == "-" ? kNoInstant : std::stod(field); }

// The evening date of "YYYY-MM-DD".
double EveningOf(const std::string& date) {
  int y = 0;
  int m = 0;
  int d = 0;
  EXPECT_EQ(std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d), 3) << date;
  return UtcDayFromCivil({y, m, d, 0, 0, 0});
}

// The window of the tables: from local mean noon of the evening date to the next one.
NightWindow MeanSolarNight(double evening, double longitudeDegrees) {
  const double start = evening + 0.5 - longitudeDegrees / 360;
  return {start, start + 1};
}

std::string Text(double instant) {
  if (instant == kNoInstant) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.7f", instant);
  return text;
}

// Both "no such instant", or both instants within the tolerance.
void ExpectSameCrossing(const std::string& what, const std::string& row, double expected, double got) {
  if (expected == kNoInstant || got == kNoInstant) {
    EXPECT_EQ(expected, got) << what << " of " << row << ": expected " << Text(expected) << ", got " << Text(got);
    return;
  }
  const double seconds = std::fabs(got - expected) * 86400;
  EXPECT_LE(seconds, kCrossingToleranceSeconds)
      << what << " of " << row << ": expected " << Text(expected) << ", got " << Text(got) << ", "
      << seconds - kCrossingToleranceSeconds << " s beyond the tolerance";
}

void ExpectNear(const std::string& what, const std::string& row, double expected, double got, double tolerance,
                const char* unit) {
  const double excess = std::fabs(got - expected) - tolerance;
  EXPECT_LE(excess, 0) << what << " of " << row << ": expected " << expected << ", got " << got << ", " << excess << " "
                       << unit << " beyond the tolerance";
}

// The night of the zone UTC that holds the instant, at the site.
NightSky NightAround(const Ephemeris& ephemeris, const Site& site, double utcDay) {
  const Zone utc;
  return MakeNightSky(ephemeris, site, NightOf(utc, EveningDateAt(utc, utcDay)));
}

TEST(Reference, TwilightWithin30Seconds) {
  const Table t =
      Read("sun_twilight.tsv", {"lat_deg", "lon_deg", "height_m", "date", "twilight_deg", "evening", "morning"});
  const Ephemeris ephemeris;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    const Site site{Number(r[0]), Number(r[1]), Number(r[2])};
    const NightSky night = MakeNightSky(ephemeris, site, MeanSolarNight(EveningOf(r[3]), site.longitudeDegrees));
    const SunNight sun = TwilightOfNight(night, Number(r[4]));
    ExpectSameCrossing("evening", t.lines[i], InstantOf(r[5]), sun.eveningUtcDay);
    ExpectSameCrossing("morning", t.lines[i], InstantOf(r[6]), sun.morningUtcDay);
  }
}

TEST(Reference, StarCrossingsWithin30Seconds) {
  const Table t = Read("star_crossings.tsv",
                       {"lat_deg", "lon_deg", "height_m", "date", "ra_deg", "dec_deg", "altitude_deg", "rise", "set"});
  const Ephemeris ephemeris;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    const Site site{Number(r[0]), Number(r[1]), Number(r[2])};
    const NightSky night = MakeNightSky(ephemeris, site, MeanSolarNight(EveningOf(r[3]), site.longitudeDegrees));
    const StarPlace place = ApparentPlace(night, StarDirectionOf(Number(r[4]), Number(r[5])));
    const StarCrossings c = StarRiseSet(night, StarArcOf(place, site.latitudeDegrees, Number(r[6])));
    ExpectSameCrossing("rise", t.lines[i], InstantOf(r[7]), c.riseUtcDay);
    ExpectSameCrossing("set", t.lines[i], InstantOf(r[8]), c.setUtcDay);
  }
}

TEST(Reference, LightTimeWithinASecond) {
  const Table t = Read("light_time.tsv", {"utc", "ra_deg", "dec_deg", "helio_s", "bary_s", "tdb_minus_utc_s"});
  const Ephemeris ephemeris;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    const double utc = Number(r[0]);
    // As the reports use them: the terms of the night, carried to the instant.
    const LightTimeTerms terms = LightTimeTermsOf(NightAround(ephemeris, {}, utc));
    const Vector3 star = StarDirectionOf(Number(r[1]), Number(r[2]));
    ExpectNear("HJD - JD", t.lines[i], Number(r[3]), HeliocentricDelaySeconds(terms, star, utc),
               kLightTimeToleranceSeconds, "s");
    ExpectNear("BJD - JD", t.lines[i], Number(r[4]), BarycentricDelaySeconds(terms, star, utc),
               kLightTimeToleranceSeconds, "s");
    ExpectNear("TDB - UTC", t.lines[i], Number(r[5]), terms.tdbMinusUtcSeconds, kLightTimeToleranceSeconds, "s");
  }
}

TEST(Reference, MoonWithinATenthOfADegree) {
  const Table t = Read("moon.tsv", {"lat_deg", "lon_deg", "height_m", "utc", "alt_deg", "az_deg", "illumination",
                                    "star_ra_deg", "star_dec_deg", "separation_deg"});
  const Ephemeris ephemeris;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    const Site site{Number(r[0]), Number(r[1]), Number(r[2])};
    const double utc = Number(r[3]);
    const NightSky night = NightAround(ephemeris, site, utc);
    const MoonPosition moon = MoonAt(night, MoonOfNight(night), utc);
    const double altitude = Number(r[4]);
    ExpectNear("altitude", t.lines[i], altitude, moon.altitudeDegrees, kMoonToleranceDegrees, "degrees");
    // An azimuth error counts on the sky by the cosine of the altitude.
    double azimuth = moon.azimuthDegrees - Number(r[5]);
    azimuth -= 360 * std::round(azimuth / 360);
    ExpectNear("azimuth on the sky", t.lines[i], 0, azimuth * std::cos(altitude * 3.14159265358979 / 180),
               kMoonToleranceDegrees, "degrees");
    ExpectNear("illuminated fraction", t.lines[i], Number(r[6]), moon.illuminatedFraction, kIlluminationTolerance, "");
    const StarPlace star = ApparentPlace(night, StarDirectionOf(Number(r[7]), Number(r[8])));
    ExpectNear("separation", t.lines[i], Number(r[9]), MoonSeparationDegrees(moon, star), kMoonToleranceDegrees,
               "degrees");
  }
}

}  // namespace
}  // namespace nokturn::sky
