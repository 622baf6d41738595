// The reports under the true sky against the reference tables computed with astropy: the
// twilight line's times and the rise and set columns are the reference instants on the zone's
// clock, truncated to the minute (unless the instant lies so near a minute boundary that the
// accuracy below could tip it); the minima lie where their epoch scale puts them; and at the
// true sky's default site and clock the report is the classic one with its times moved by the
// classic model's error alone, and the Moon's line and marks added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "true_sky_fixture.h"

namespace nokturn::reports::truesky {
namespace {

// How far a printed time may stand from the reference before it counts as wrong: the twilight
// is found to 0.05 s; rise and set use the star's place of the first night of a stretch of 30,
// which moves them by seconds (4.4 s at most over the tables).
constexpr double kTwilightMarginSeconds = 1;
constexpr double kStarMarginSeconds = 6;
constexpr double kStarToleranceSeconds = 6;
constexpr double kLightTimeToleranceSeconds = 1;

const NightSettings kEveryDarkMinimum{20, astro::VisibilityMode::kEveryMinimum, ColumnMode::kRiseSet};

// The columns of a star line of column mode 2.
std::string RiseField(const std::string& line) { return Trimmed(line.substr(59, 10)); }
std::string SetField(const std::string& line) { return line.size() > 69 ? Trimmed(line.substr(69)) : std::string(); }

// The twilight line of one night at a site: its 13 characters between "SOUMRAK" and "h=".
std::string TwilightOfNight(const TrueSkySettings& sky, astro::DayValue night) {
  const std::vector<std::string> lines = NightLines(catalog::StarTable{}, night, night, kEveryDarkMinimum, sky);
  return lines.size() > 1 ? TwilightField(lines[1]) : std::string();
}

// Whether `printed` ("hh.mm") is the reference time, or the reference lies too near a minute
// boundary to tell; counts the times compared.
void ExpectClockText(const std::string& what, const std::string& printed, const ClockTime& reference, double margin,
                     int& compared) {
  if (reference.NearMinuteBoundary(margin)) return;
  ++compared;
  EXPECT_EQ(printed, reference.Text()) << what << ": the reference is " << reference.Text() << ":" << reference.second;
}

TEST(TrueSkyReference, TwilightLinesAtSitesFrom60SouthTo65NorthOverElevenYears) {
  const Table t = Read("tests/sky/reference/sun_twilight.tsv",
                       {"lat_deg", "lon_deg", "height_m", "date", "twilight_deg", "evening", "morning"});
  int compared = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    // The clock of the site's mean solar time, so that the night is the table's.
    const int offset = MeanSolarMinutes(Number(r[1]));
    const std::string field = TwilightOfNight(
        SkyAt(Number(r[0]), Number(r[1]), Number(r[2]), OffsetZone(offset), Number(r[4])), DateOf(r[3]));
    const std::string& row = t.lines[i];
    if (r[5] == "-" && r[6] == "-") {
      EXPECT_TRUE(field == "bila noc     " || field == "polarni noc  ") << row << ": " << field;
      continue;
    }
    ASSERT_EQ(field.size(), 13u) << row;
    EXPECT_EQ(field.substr(5, 3), " - ") << row;
    if (r[5] == "-") {
      EXPECT_EQ(field.substr(0, 5), "--.--") << row;
    } else {
      ExpectClockText("evening of " + row, field.substr(0, 5), ClockTimeOf(Number(r[5]), offset),
                      kTwilightMarginSeconds, compared);
    }
    if (r[6] == "-") {
      EXPECT_EQ(field.substr(8, 5), "--.--") << row;
    } else {
      ExpectClockText("morning of " + row, field.substr(8, 5), ClockTimeOf(Number(r[6]), offset),
                      kTwilightMarginSeconds, compared);
    }
  }
  EXPECT_GT(compared, 4000);
}

const std::vector<std::string> kNightColumns = {
    "lat_deg", "lon_deg", "height_m",     "zone",      "date",        "window_h",   "kind",        "body",
    "ra_deg",  "dec_deg", "altitude_deg", "first_utc", "first_local", "second_utc", "second_local"};

TEST(TrueSkyReference, TwilightLinesOnTheZonesClockAlsoOnTheNightsTheClockChanges) {
  const Table t = Read("tests/reports/reference/true_nights.tsv", kNightColumns);
  const std::map<std::string, std::string> texts = {{"white", "bila noc     "}, {"polar", "polarni noc  "}};
  int compared = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    if (r[7] != "sun") continue;
    const std::string& row = t.lines[i];
    const std::string field =
        TwilightOfNight(SkyAt(Number(r[0]), Number(r[1]), Number(r[2]), r[3], Number(r[10])), DateOf(r[4]));
    if (texts.contains(r[6])) {
      EXPECT_EQ(field, texts.at(r[6])) << row;
      continue;
    }
    ASSERT_EQ(r[6], "dark") << row;
    ExpectClockText("evening of " + row, field.substr(0, 5), LocalTimeOf(r[12]), kTwilightMarginSeconds, compared);
    ExpectClockText("morning of " + row, field.substr(8, 5), LocalTimeOf(r[14]), kTwilightMarginSeconds, compared);
  }
  EXPECT_GE(compared, 20);
}

// The line of the one minimum of a star at the middle of the night, under twilight at the
// horizon, so that the night's middle is dark at every site of the tables.
std::string StarLineAtMidnight(const TrueSkySettings& sky, astro::DayValue night, double middleUtcDay, double raDegrees,
                               double decDegrees, double altitude) {
  const catalog::StarTable table =
      TableOf(StarLine("TEST Ori", middleUtcDay, 1000, 1, raDegrees / 15, static_cast<int>(decDegrees)));
  const std::vector<std::string> lines =
      NightLines(table, night, night, {altitude, astro::VisibilityMode::kEveryMinimum, ColumnMode::kRiseSet}, sky);
  return lines.size() > kFirstStarLine ? lines[kFirstStarLine] : std::string();
}

TEST(TrueSkyReference, RiseAndSetColumnsOfStarsOfWholeDegrees) {
  const Table t = Read("tests/sky/reference/star_crossings.tsv",
                       {"lat_deg", "lon_deg", "height_m", "date", "ra_deg", "dec_deg", "altitude_deg", "rise", "set"});
  int compared = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    const double dec = Number(r[5]);
    if (dec != std::trunc(dec)) continue;  // the catalog gives whole degrees
    const std::string& row = t.lines[i];
    const int offset = MeanSolarMinutes(Number(r[1]));
    const astro::DayValue night = DateOf(r[3]);
    const TrueSkySettings sky = SkyAt(Number(r[0]), Number(r[1]), Number(r[2]), OffsetZone(offset), 0);
    const std::string line =
        StarLineAtMidnight(sky, night, night + 1 - offset / 1440.0 + 30 / 86400.0, Number(r[4]), dec, Number(r[6]));
    ASSERT_GE(line.size(), 76u) << row;
    if (r[7] == "-" && r[8] == "-") {
      const std::string text = Trimmed(line.substr(59));
      EXPECT_TRUE(text == "nezapadajici" || text == "nevychazejici") << row << ": " << line;
      continue;
    }
    const ClockTime rise = ClockTimeOf(Number(r[7]), offset);
    const ClockTime set = ClockTimeOf(Number(r[8]), offset);
    if (!rise.NearMinuteBoundary(kStarMarginSeconds)) {
      ++compared;
      EXPECT_EQ(RiseField(line), rise.ColumnText()) << "rise of " << row << ": " << line;
    }
    if (!set.NearMinuteBoundary(kStarMarginSeconds)) {
      ++compared;
      EXPECT_EQ(SetField(line), set.ColumnText()) << "set of " << row << ": " << line;
    }
  }
  EXPECT_GT(compared, 300);
}

TEST(TrueSkyReference, RiseAndSetColumnsOnTheZonesNights) {
  const Table t = Read("tests/reports/reference/true_nights.tsv", kNightColumns);
  // The night's dark middle, from its twilight rows.
  std::map<std::string, double> middles;
  for (const std::vector<std::string>& r : t.rows) {
    if (r[7] == "sun" && r[6] == "dark") middles[r[3] + r[4]] = (Number(r[11]) + Number(r[13])) / 2;
  }
  int compared = 0;
  int missing = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    if (r[7] != "star" || !middles.contains(r[3] + r[4])) continue;
    const std::string& row = t.lines[i];
    const TrueSkySettings sky = SkyAt(Number(r[0]), Number(r[1]), Number(r[2]), r[3]);
    const std::string line =
        StarLineAtMidnight(sky, DateOf(r[4]), middles[r[3] + r[4]], Number(r[8]), Number(r[9]), Number(r[10]));
    ASSERT_GE(line.size(), 76u) << row;
    if (r[6] == "never_sets" || r[6] == "never_rises") {
      EXPECT_EQ(Trimmed(line.substr(59)), r[6] == "never_sets" ? "nezapadajici" : "nevychazejici") << row;
      continue;
    }
    for (const auto& [field, local] : {std::pair{RiseField(line), r[12]}, std::pair{SetField(line), r[14]}}) {
      if (local == "-") {
        ++missing;
        EXPECT_EQ(field, "--.--") << row << ": " << line;
      } else if (!LocalTimeOf(local).NearMinuteBoundary(kStarMarginSeconds)) {
        ++compared;
        EXPECT_EQ(field, LocalTimeOf(local).ColumnText()) << row << ": " << line;
      }
    }
  }
  EXPECT_GT(compared, 80);
  EXPECT_GE(missing, 1);  // the rise that the night the clock goes forward misses
}

TEST(TrueSkyReference, RiseAndSetInstantsWithinSixSeconds) {
  // The walk's own night hours, unrounded, for the table's stars of whole degrees at its sites.
  const Table t = Read("tests/sky/reference/star_crossings.tsv",
                       {"lat_deg", "lon_deg", "height_m", "date", "ra_deg", "dec_deg", "altitude_deg", "rise", "set"});
  int compared = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    const double dec = Number(r[5]);
    if (dec != std::trunc(dec) || r[7] == "-") continue;
    const int offset = MeanSolarMinutes(Number(r[1]));
    const astro::DayValue night = DateOf(r[3]);
    const TrueSkySettings settings = SkyAt(Number(r[0]), Number(r[1]), Number(r[2]), OffsetZone(offset), 0);
    const catalog::StarTable table =
        TableOf(StarLine("TEST Ori", night + 1 - offset / 1440.0, 1000, 1, Number(r[4]) / 15, static_cast<int>(dec)));
    TrueSky sky(table, Number(r[6]), settings);
    const TrueNight n = sky.NightOf(night);
    int minima = 0;
    WalkNightMinima(sky, table, n, astro::VisibilityMode::kEveryMinimum, [&](const NightMinimum& m) {
      ++minima;
      for (const auto& [hour, reference] : {std::pair{m.rise, Number(r[7])}, std::pair{m.set, Number(r[8])}}) {
        const double seconds = std::fabs((n.startUtcDay + (hour - 12) / 24) - reference) * 86400;
        ++compared;
        EXPECT_LE(seconds, kStarToleranceSeconds) << t.lines[i];
      }
    });
    EXPECT_EQ(minima, 1) << t.lines[i];
  }
  EXPECT_GT(compared, 400);
}

TEST(TrueSkyReference, MinimaAreMovedByTheLightTimeOfTheirEpochScale) {
  // At the instants of the table an HJD or BJD epoch names a minimum that reaches the Earth's
  // centre sooner or later than a JD epoch of the same number, by HJD - JD or BJD - JD (and TDB
  // - UTC). The site is on the equator where the instant is local midnight, so that it is dark.
  const Table t =
      Read("tests/sky/reference/light_time.tsv", {"utc", "ra_deg", "dec_deg", "helio_s", "bary_s", "tdb_minus_utc_s"});
  int compared = 0;
  double largest = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    const double dec = Number(r[2]);
    if (std::fabs(dec - std::round(dec)) > 1e-5) continue;  // the catalog gives whole degrees
    const double utc = Number(r[0]);
    const double utcHour = 24 * (utc + 0.5 - std::floor(utc + 0.5));
    double longitude = -15 * utcHour;
    if (longitude < -180) longitude += 360;
    const int offset = MeanSolarMinutes(longitude);
    const astro::DayValue night = std::floor(utc + offset / 1440.0 - 1) + 0.5;
    const catalog::StarTable table =
        TableOf(StarLine("TEST Ori", utc, 1000, 1, Number(r[1]) / 15, static_cast<int>(std::round(dec))));
    std::map<sky::EpochScale, double> middle;
    for (const sky::EpochScale scale : {sky::EpochScale::kJd, sky::EpochScale::kHjd, sky::EpochScale::kBjd}) {
      const TrueSkySettings settings = SkyAt(0, longitude, 0, OffsetZone(offset), 0, scale);
      TrueSky sky(table, 20, settings);
      const TrueNight n = sky.NightOf(night);
      WalkNightMinima(sky, table, n, astro::VisibilityMode::kEveryMinimum,
                      [&](const NightMinimum& m) { middle[scale] = m.nightHour; });
    }
    ASSERT_EQ(middle.size(), 3u) << t.lines[i];
    const double helio = (middle[sky::EpochScale::kJd] - middle[sky::EpochScale::kHjd]) * 3600;
    const double bary = (middle[sky::EpochScale::kJd] - middle[sky::EpochScale::kBjd]) * 3600;
    EXPECT_NEAR(helio, Number(r[3]), kLightTimeToleranceSeconds) << "HJD - JD at " << t.lines[i];
    EXPECT_NEAR(bary, Number(r[4]) + Number(r[5]), kLightTimeToleranceSeconds) << "BJD - JD at " << t.lines[i];
    largest = std::max(largest, std::fabs(helio));
    ++compared;
  }
  EXPECT_GE(compared, 20);
  EXPECT_GT(largest, 480);  // the ecliptic rows reach 8 minutes
}

TEST(TrueSkyReference, TheDefaultTrueSkyIsTheClassicReportWithTheModelsErrorAlone) {
  // The true sky at the classic sky's own place and clock (and epochs read as JD, as the classic
  // sky reads them): the same lines in the same columns but for the Moon's line and marks; the
  // minima's times the same to the minute, the twilight and the rise and set moved by the
  // classic model's error only. The bundled catalog without its exact positions, which would
  // move rise and set further.
  catalog::StarTable table;
  ASSERT_EQ(
      catalog::LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "tests/reports/katal_without_groups.dat").stop,
      catalog::CatalogStop::kEndOfFile);
  const TrueSkySettings sky = SkyAt(49.5, 15, 0, "+01:00", -12, sky::EpochScale::kJd);
  const NightSettings settings{20, astro::VisibilityMode::kEveryMinimum, ColumnMode::kPeriodAndRiseSet};
  constexpr double kTwilightErrorMinutes = 20;  // measured: 19.2 at most over 2026
  constexpr double kRiseSetErrorMinutes = 16;   // measured: 14.6
  const auto minutes = [](const std::string& hhmm) {
    return std::stoi(hhmm.substr(0, hhmm.size() - 3)) * 60 + std::stoi(hhmm.substr(hhmm.size() - 2));
  };
  const auto apart = [](int a, int b) { return std::min(std::abs(a - b), 1440 - std::abs(a - b)); };
  int common = 0;
  int lines = 0;
  for (astro::DayValue night = astro::DayFromDate(3, 1, 2026); night < astro::DayFromDate(1, 1, 2027); night += 11) {
    MemoryReportPort classicPort;
    NightRangeReport(classicPort, table, night, night, settings);
    const std::vector<std::string> classic = LinesOf(classicPort.text());
    std::vector<std::string> trueLines = NightLines(table, night, night, settings, sky);
    ASSERT_EQ(trueLines.front(), "        MISTO 49.5 s.s. 15 v.d. 0 m   PASMO +01:00   SLUNCE h=-12   EPOCHY JD");
    trueLines.erase(trueLines.begin());
    ASSERT_GE(trueLines.size(), 5u);
    EXPECT_TRUE(trueLines[1].starts_with("        MESIC ")) << trueLines[1];
    trueLines.erase(trueLines.begin() + 1);
    // The date line, but for the twilight times (and the next day, which the true sky names
    // as it is at the end of a month); the empty line, the heading and the separator.
    const std::string classicTwilight = TwilightField(classic[0]);
    const std::string trueTwilight = TwilightField(trueLines[0]);
    const auto withoutTimes = [](const std::string& line) {
      const std::size_t at = line.find("SOUMRAK   ") + 10;
      return line.substr(0, 15) + line.substr(17, at - 17) + line.substr(at + 13);
    };
    EXPECT_EQ(withoutTimes(trueLines[0]), withoutTimes(classic[0]));
    EXPECT_LE(apart(minutes(trueTwilight.substr(0, 5)), minutes(classicTwilight.substr(0, 5))), kTwilightErrorMinutes);
    EXPECT_LE(apart(minutes(trueTwilight.substr(8)), minutes(classicTwilight.substr(8))), kTwilightErrorMinutes);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(trueLines[k], classic[k]);
    // A minimum in both reports (the same star at the same T0) has the same line but for its mark
    // and its rise and set.
    std::map<std::string, std::string> classicLines;
    for (std::size_t k = 4; k < classic.size(); ++k)
      classicLines[classic[k].substr(2, 9) + classic[k].substr(28, 5)] = classic[k];
    for (std::size_t k = 4; k < trueLines.size(); ++k) {
      ++lines;
      std::string line = trueLines[k];
      ASSERT_TRUE(line[16] == ' ' || line[16] == 'M') << line;
      line[16] = ' ';
      const auto found = classicLines.find(line.substr(2, 9) + line.substr(28, 5));
      if (found == classicLines.end()) continue;
      ++common;
      const std::string& other = found->second;
      EXPECT_EQ(line.substr(1, 75), other.substr(1, 75)) << line << "\n" << other;
      const std::string riseSet = line.substr(76);
      const std::string otherRiseSet = other.substr(76);
      if (riseSet.find('n') != std::string::npos || otherRiseSet.find('n') != std::string::npos) {
        EXPECT_EQ(riseSet, otherRiseSet);  // nezapadajici, nevychazejici
        continue;
      }
      ASSERT_EQ(line.size(), 94u) << line;
      ASSERT_EQ(other.size(), 94u) << other;
      for (const std::size_t at : {76u, 86u}) {
        const std::string a = Trimmed(line.substr(at, at == 76 ? 10 : 8));
        const std::string b = Trimmed(other.substr(at, at == 76 ? 10 : 8));
        EXPECT_LE(apart(minutes(a), minutes(b)), kRiseSetErrorMinutes) << line << "\n" << other;
      }
    }
  }
  EXPECT_GT(lines, 1000);
  EXPECT_GT(common, lines * 9 / 10);  // most minima are listed by both
}

}  // namespace
}  // namespace nokturn::reports::truesky
