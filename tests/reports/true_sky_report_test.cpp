// The reports under the true sky, golden: the line of the site, the zone's clock far west and
// far south and on the nights the clock changes, the real next day, white, polar and transition
// nights, the one-star report across a change of the clock, the years the true sky covers, and a
// sweep of latitudes and years for sane text. Twilight, rise and set in the golden lines are
// those of tests/reports/reference/true_nights.tsv (astropy and zoneinfo); the minima are placed
// by hand, 30 s after a minute so that their truncated times cannot tip.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "true_sky_fixture.h"

namespace nokturn::reports::truesky {
namespace {

using astro::DayFromDate;

const std::string kHeadingWithRiseSet = "    HVEZDA   KB     T1       T0       T2         MAX    MIN     Vychod  Zapad";
const std::string kSeparator(77, '-');
const NightSettings kEveryDarkMinimum{20, astro::VisibilityMode::kEveryMinimum, ColumnMode::kRiseSet};

// The day value of a UTC instant given as a date and the seconds after its midnight.
double Utc(int day, int month, int year, double seconds) { return DayFromDate(day, month, year) + seconds / 86400; }
double Hms(int h, int m, int s) { return h * 3600.0 + m * 60.0 + s; }

TEST(TrueSkyReport, FarWestAndFarSouthOnTheZonesClockWithTheRealNextDay) {
  // New Year's Eve in New York (EST) and Sydney (AEDT): twilight, rise and set as the reference
  // has them, a whole minimum in the dark while the star is up.
  const struct {
    TrueSkySettings sky;
    std::string catalog;
    std::vector<std::string> lines;
  } cases[] = {
      {SkyAt(40.7, -74, 10, "America/New_York"),
       StarLine("TEST Vir", Utc(1, 1, 2027, Hms(9, 0, 30)), 100, 1, 199.7678 / 15, -12),
       {"        MISTO 40.7 s.s. 74 z.d. 10 m   PASMO America/New_York   SLUNCE h=-12   EPOCHY JD",
        "        CT  31/01.12.2026        SOUMRAK   17.43 - 06.14       h=20",
        "        MESIC 0.35  nad obzorem 01.45 - 06.14", "", kHeadingWithRiseSet, kSeparator,
        "\xfe TEST Vir   1  M  03.30    04.00    04.30       9.0    9.8      3.14    9.51"}},
      {SkyAt(-33.87, 151.21, 0, "Australia/Sydney"),
       StarLine("TEST Ori", Utc(31, 12, 2026, Hms(12, 0, 30)), 100, 1, 92.0 / 15, 0),
       {"        MISTO 33.87 j.s. 151.21 v.d. 0 m   PASMO Australia/Sydney   SLUNCE h=-12   EPOCHY JD",
        "        CT  31/01.12.2026        SOUMRAK   21.13 - 04.42       h=20",
        "        MESIC 0.42  nad obzorem 00.48 - 04.42", "", kHeadingWithRiseSet, kSeparator,
        "\xfe TEST Ori   1     22.30    23.00    23.30       9.0    9.8     20.02    4.46"}},
  };
  for (const auto& c : cases) {
    const double night = DayFromDate(31, 12, 2026);
    EXPECT_EQ(NightLines(TableOf(c.catalog), night, night, kEveryDarkMinimum, c.sky), c.lines) << c.sky.zone.Name();
  }
}

// A star whose minima come every hour, 30 s after half past the hour UTC, each lasting 1.2
// hours; at 49.5 N it never sinks below 20 degrees.
const std::string kHourly = StarLine("HOUR Dra", Utc(25, 10, 2026, Hms(0, 30, 30)), 1.0 / 24, 1.2, 18, 80);

TEST(TrueSkyReport, TheNightTheClockGoesBackHasTwentyFiveHoursAndTwoHalfPastTwos) {
  // Prague, 25 October 2026: at 01:00 UTC the clock goes from 03:00 CEST back to 02:00 CET.
  // The minima at 00:30 and 01:30 UTC both come at 02.30; the one at 00:30 ends at 02.06, after
  // the clock went back. The dark part (19.02 CEST to 05.26 CET) holds eleven of them, one more
  // than its clock times suggest.
  const double night = DayFromDate(24, 10, 2026);
  const std::vector<std::string> lines =
      NightLines(TableOf(kHourly), night, night, kEveryDarkMinimum, SkyAt(49.5, 15, 0, "Europe/Prague"));
  const std::string tail = "       9.0    9.8     nezapadajici";
  const std::vector<std::string> expected = {
      "        MISTO 49.5 s.s. 15 v.d. 0 m   PASMO Europe/Prague   SLUNCE h=-12   EPOCHY JD",
      "        SO  24/25.10.2026        SOUMRAK   19.02 - 05.26       h=20",
      "        MESIC 0.98  nad obzorem celou noc",
      "",
      kHeadingWithRiseSet,
      kSeparator,
      "+ HOUR Dra   1     18.54    19.30    20.06" + tail,  // begins before twilight ends
      "\xfe HOUR Dra   1     19.54    20.30    21.06" + tail,
      "\xfe HOUR Dra   1     20.54    21.30    22.06" + tail,
      "\xfe HOUR Dra   1     21.54    22.30    23.06" + tail,
      "\xfe HOUR Dra   1     22.54    23.30    00.06" + tail,
      "\xfe HOUR Dra   1     23.54    00.30    01.06" + tail,
      "\xfe HOUR Dra   1     00.54    01.30    02.06" + tail,
      "\xfe HOUR Dra   1     01.54    02.30    02.06" + tail,
      "\xfe HOUR Dra   1     02.54    02.30    03.06" + tail,
      "\xfe HOUR Dra   1     02.54    03.30    04.06" + tail,
      "\xfe HOUR Dra   1     03.54    04.30    05.06" + tail,
  };
  EXPECT_EQ(lines, expected);
}

TEST(TrueSkyReport, TheNightTheClockGoesForwardHasTwentyThreeHoursAndNoHalfPastTwo) {
  // Prague, 29 March 2026: at 01:00 UTC the clock goes from 02:00 CET to 03:00 CEST.
  const double night = DayFromDate(28, 3, 2026);
  const std::vector<std::string> lines =
      NightLines(TableOf(kHourly), night, night, kEveryDarkMinimum, SkyAt(49.5, 15, 0, "Europe/Prague"));
  ASSERT_GE(lines.size(), kFirstStarLine);
  EXPECT_EQ(lines[1], "        SO  28/29.03.2026        SOUMRAK   19.35 - 05.33       h=20");
  std::vector<std::string> middles;
  for (std::size_t i = kFirstStarLine; i < lines.size(); ++i) middles.push_back(lines[i].substr(28, 5));
  const std::vector<std::string> expected = {"20.30", "21.30", "22.30", "23.30", "00.30",
                                             "01.30", "03.30", "04.30", "05.30"};
  EXPECT_EQ(middles, expected);
  EXPECT_EQ(lines.back().substr(14, 28), "     04.54    05.30    06.06");  // ends after twilight: "+"
  EXPECT_EQ(lines.back()[0], '+');
}

TEST(TrueSkyReport, ANightRunsFromLocalNoonToLocalNoon) {
  const catalog::StarTable table = TableOf(kHourly);
  const TrueSkySettings prague = SkyAt(49.5, 15, 0, "Europe/Prague");
  const TrueSkySettings sydney = SkyAt(-33.87, 151.21, 0, "Australia/Sydney");
  const struct {
    const TrueSkySettings& sky;
    double night;
    double hours;
  } cases[] = {
      {prague, DayFromDate(28, 3, 2026), 23},  {prague, DayFromDate(29, 3, 2026), 24},
      {prague, DayFromDate(24, 10, 2026), 25}, {prague, DayFromDate(25, 10, 2026), 24},
      {sydney, DayFromDate(4, 4, 2026), 25},   {sydney, DayFromDate(3, 10, 2026), 23},
  };
  for (const auto& c : cases) {
    const TrueSky sky(table, 20, c.sky);
    const TrueNight n = sky.NightOf(c.night);
    EXPECT_NEAR(n.endNightHour - 12, c.hours, 1e-6) << c.sky.zone.Name() << " " << c.night;
    EXPECT_NEAR(HourOfDay(ClockOf(n, 12)), 12, 1e-6);
    EXPECT_NEAR(HourOfDay(ClockOf(n, n.endNightHour)), 12, 1e-6);  // local noon again
  }
}

TEST(TrueSkyReport, TheOneStarReportAcrossAChangeOfTheClock) {
  // Minima at 00:30 and 12:30 UTC: 02.30 and 14.30 in summer time, 01.30 and 13.30 after the
  // clock went back, each dated by the local calendar; the range ends at the local midnight
  // that opens the last day.
  const catalog::StarTable table = TableOf(StarLine("HALF Dra", Utc(24, 10, 2026, Hms(0, 30, 30)), 0.5, 1, 18, 80));
  const std::vector<std::string> lines =
      StarLines(table, DayFromDate(24, 10, 2026), DayFromDate(27, 10, 2026), 20, SkyAt(49.5, 15, 0, "Europe/Prague"));
  const std::vector<std::string> expected = {
      "MISTO 49.5 s.s. 15 v.d. 0 m   PASMO Europe/Prague   SLUNCE h=-12   EPOCHY JD",
      "HALF Dra      M= 9.00 - 9.80      D= 1.0     P= 0.500     KB= 1",
      "",
      "SO   24.10.2026    02.30   +v+",
      "SO   24.10.2026    14.30   -v-",
      "NE   25.10.2026    02.30   +v+",
      "NE   25.10.2026    13.30   -v-",
      "PO   26.10.2026    01.30   +v+",
      "PO   26.10.2026    13.30   -v-",
  };
  EXPECT_EQ(lines, expected);
}

TEST(TrueSkyReport, WhiteAndPolarNights) {
  // 65 N at midsummer: the Sun never sinks to -12 degrees, so no minimum is in the dark. 78 N in
  // December, twilight at -6 degrees: dark from noon to noon, so minima just after noon and just
  // before the next noon are both listed; one that begins before the night's noon, or ends after
  // the next, is not counted as seen whole.
  const double midsummer = DayFromDate(21, 6, 2026);
  const std::vector<std::string> white =
      NightLines(TableOf(StarLine("TEST Cyg", Utc(21, 6, 2026, Hms(21, 0, 30)), 100, 1, 20, 80)), midsummer, midsummer,
                 kEveryDarkMinimum, SkyAt(65, 25, 0, "Europe/Helsinki"));
  const std::vector<std::string> whiteExpected = {
      "        MISTO 65 s.s. 25 v.d. 0 m   PASMO Europe/Helsinki   SLUNCE h=-12   EPOCHY JD",
      "        NE  21/22.06.2026        SOUMRAK   bila noc            h=20",
      "        MESIC 0.50",
      "",
      kHeadingWithRiseSet,
      kSeparator};
  EXPECT_EQ(white, whiteExpected);

  const double midwinter = DayFromDate(21, 12, 2026);
  const std::vector<std::string> polar =
      NightLines(TableOf(StarLine("TEST Cyg", Utc(21, 12, 2026, Hms(11, 20, 30)), 84000.0 / 86400, 1, 20, 80)),
                 midwinter, midwinter, kEveryDarkMinimum, SkyAt(78, 15, 0, "Arctic/Longyearbyen", -6));
  const std::string tail = "       9.0    9.8     nezapadajici";
  const std::vector<std::string> polarExpected = {
      "        MISTO 78 s.s. 15 v.d. 0 m   PASMO Arctic/Longyearbyen   SLUNCE h=-6   EPOCHY JD",
      "        PO  21/22.12.2026        SOUMRAK   polarni noc         h=20",
      "        MESIC 0.93  nad obzorem celou noc",
      "",
      kHeadingWithRiseSet,
      kSeparator,
      "+ TEST Cyg   1     11.50    12.20    12.50" + tail,
      "+ TEST Cyg   1     11.10    11.40    12.10" + tail,
  };
  EXPECT_EQ(polar, polarExpected);
}

TEST(TrueSkyReport, TheNightsAPolarNightBeginsAndEnds) {
  // 78 N, twilight at -6 degrees: on 12 November 2026 the Sun sinks below the altitude soon after
  // noon and stays there; on 28 January 2027 it rises above it before noon for the first time.
  // The missing limit is "--.--", and the dark part runs to the night's end or from its start:
  // a minimum before the next noon, and one just after the first noon, are in the dark.
  const TrueSkySettings sky = SkyAt(78, 15, 0, "Arctic/Longyearbyen", -6);
  const struct {
    double night;
    double minimum;
    std::regex twilight;
    const char* middle;
  } cases[] = {
      {DayFromDate(12, 11, 2026), Utc(13, 11, 2026, Hms(10, 0, 30)), std::regex("1[23]\\.[0-5]\\d - --\\.--"), "11.00"},
      {DayFromDate(28, 1, 2027), Utc(28, 1, 2027, Hms(11, 45, 30)), std::regex("--\\.-- - 1[01]\\.[0-5]\\d"), "12.45"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = NightLines(TableOf(StarLine("TEST Cyg", c.minimum, 100, 0.2, 20, 80)),
                                                      c.night, c.night, kEveryDarkMinimum, sky);
    ASSERT_EQ(lines.size(), kFirstStarLine + 1);
    EXPECT_TRUE(std::regex_match(TwilightField(lines[1]), c.twilight)) << lines[1];
    EXPECT_EQ(lines[kFirstStarLine].substr(28, 5), c.middle) << lines[kFirstStarLine];
  }
}

TEST(TrueSkyReport, TheSiteLineNamesTheSkyInEffect) {
  const struct {
    TrueSkySettings sky;
    const char* line;
  } cases[] = {
      {SkyAt(-33.93, 18.47, 10, "Africa/Johannesburg", -18, sky::EpochScale::kHjd),
       "MISTO 33.93 j.s. 18.47 v.d. 10 m   PASMO Africa/Johannesburg   SLUNCE h=-18   EPOCHY HJD"},
      {SkyAt(0, -0.5, -12.25, "-05:30", -10.5, sky::EpochScale::kBjd),
       "MISTO 0 s.s. 0.5 z.d. -12.25 m   PASMO -05:30   SLUNCE h=-10.5   EPOCHY BJD"},
      {SkyAt(90, 180, 9000, "UTC", 0, sky::EpochScale::kJd),
       "MISTO 90 s.s. 180 v.d. 9000 m   PASMO UTC   SLUNCE h=0   EPOCHY JD"},
  };
  const catalog::StarTable table = TableOf(StarLine("TEST Cyg", 61000.1, 2, 1, 20, 80));
  const double night = DayFromDate(1, 6, 2026);
  for (const auto& c : cases) {
    // Before the first night's line, indented as it is; at the head of the one-star report.
    EXPECT_EQ(NightLines(table, night, night, kEveryDarkMinimum, c.sky).front(), std::string(8, ' ') + c.line);
    EXPECT_EQ(NightLines(table, night, night, {20, astro::VisibilityMode::kStarUp, ColumnMode::kNone}, c.sky).front(),
              c.line);
    EXPECT_EQ(StarLines(table, night, night + 3, 20, c.sky).front(), c.line);
  }
}

TEST(TrueSkyReport, TodayIsTheNightInProgressOnTheZonesClock) {
  const auto at = [](int day, int month, int year, double seconds) {
    return static_cast<std::time_t>(std::llround((Utc(day, month, year, seconds) - 40587.5) * 86400));
  };
  const struct {
    const char* zone;
    std::time_t now;
    double evening;
  } cases[] = {
      {"+01:00", at(24, 12, 2026, Hms(23, 30, 0)), DayFromDate(24, 12, 2026)},            // 00:30 on the 25th
      {"+01:00", at(25, 12, 2026, Hms(10, 59, 0)), DayFromDate(24, 12, 2026)},            // 11:59
      {"+01:00", at(25, 12, 2026, Hms(11, 0, 0)), DayFromDate(25, 12, 2026)},             // noon
      {"Europe/Prague", at(25, 7, 2026, Hms(22, 30, 0)), DayFromDate(25, 7, 2026)},       // 00:30 CEST on the 26th
      {"America/New_York", at(25, 12, 2026, Hms(4, 0, 0)), DayFromDate(24, 12, 2026)},    // 23:00 on the 24th
      {"Australia/Sydney", at(24, 12, 2026, Hms(13, 30, 0)), DayFromDate(24, 12, 2026)},  // 00:30 on the 25th
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrueSkyToday(*sky::ParseZone(c.zone), c.now), c.evening) << c.zone << " " << c.now;
  }
}

TEST(TrueSkyReport, BeyondTheYearsTheTrueSkyCovers) {
  // Its morning lies in the year 10000: the night has no twilight and no minima; nor has the
  // one-star report beyond.
  const catalog::StarTable table = TableOf(StarLine("TEST Cyg", 61000.1, 0.3, 1, 20, 80));
  const TrueSkySettings sky = SkyAt(49.5, 15, 0, "+01:00");
  const double last = DayFromDate(31, 12, 9999);
  const std::vector<std::string> lines = NightLines(table, last - 1, last, kEveryDarkMinimum, sky);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(TwilightField(lines[1]).substr(0, 5).find_first_not_of("0123456789."), std::string::npos) << lines[1];
  EXPECT_GT(lines.size(), 10u);  // the night of 30 December has minima
  EXPECT_EQ(lines[lines.size() - 4], "        PA  31/01.12.9999        SOUMRAK   mimo 1-9999         h=20");
  EXPECT_EQ(lines.back(), kSeparator);
  const std::vector<std::string> star = StarLines(table, DayFromDate(1, 1, 10000), DayFromDate(5, 1, 10000), 20, sky);
  EXPECT_EQ(star.size(), 3u);  // the site, the header and the empty line
}

TEST(TrueSkyReport, EveryLatitudeAndYearGivesSaneText) {
  // Every 15 degrees from pole to pole, at the solstices and an equinox of the years 1, 1582,
  // 2026 and 9999, on the site's clock and on one twelve hours off it: every line of both
  // reports in its form, every time a time of the clock.
  catalog::StarTable table;
  ASSERT_EQ(catalog::LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat").stop,
            catalog::CatalogStop::kEndOfFile);
  const std::string hhmm = "(?:[01]\\d|2[0-3])\\.[0-5]\\d";
  const std::string clock = "(?:" + hhmm + "|--\\.--)";
  const std::string rise = "(?: {5}(?:1\\d|2[0-4])\\.[0-5]\\d| {6}\\d\\.[0-5]\\d| {5}--\\.--)";
  const std::string set = "(?: {3}(?:1\\d|2[0-4])\\.[0-5]\\d| {4}\\d\\.[0-5]\\d| {3}--\\.--)";
  const std::regex dateLine("(PO|UT|ST|CT|PA|SO|NE)  \\d\\d/\\d\\d\\.\\d\\d\\.[ \\d]{4}        SOUMRAK   (" + hhmm +
                            " - " + clock + "|--\\.-- - " + hhmm +
                            "|bila noc     |polarni noc  |mimo 1-9999  )       h=20");
  const std::string span = hhmm + " - " + hhmm;
  const std::regex moonLine("MESIC [01]\\.\\d\\d(?:  nad obzorem (?:" + span + "(?:, " + span +
                            ")?|celou noc)|  pod obzorem celou noc)?");
  const std::regex starLine("[ +\xfe] .{9}[ \\d]{3}  [ M](?:  " + hhmm + "|       )    " + hhmm + "(?:    " + hhmm +
                            "|         )[ \\d.-]{17}(?: {5}nezapadajici| {5}nevychazejici|" + rise + set + ")");
  const std::regex minimumLine("(PO|UT|ST|CT|PA|SO|NE)   \\d\\d\\.\\d\\d\\.[ \\d]{4}    " + hhmm + "   [+-]v[+-]");
  const NightSettings settings{20, astro::VisibilityMode::kEveryMinimum, ColumnMode::kRiseSet};
  int starLines = 0;
  for (const int year : {1, 1582, 2026, 9999}) {
    for (const double day : {DayFromDate(21, 3, year), DayFromDate(21, 6, year), DayFromDate(21, 12, year)}) {
      for (int latitude = -90; latitude <= 90; latitude += 15) {
        for (const auto& [longitude, zone] : {std::pair{15.0, "+01:00"}, std::pair{-150.0, "+02:00"}}) {
          const TrueSkySettings sky = SkyAt(latitude, longitude, 0, zone);
          SCOPED_TRACE(testing::Message() << "latitude " << latitude << ", longitude " << longitude << ", day " << day);
          const std::vector<std::string> night = NightLines(table, day, day + 1, settings, sky);
          ASSERT_GE(night.size(), 12u);
          for (const std::string& line : night) {
            if (line.empty() || line.starts_with("        MISTO ") || line == kHeadingWithRiseSet ||
                line == kSeparator) {
              continue;
            }
            if (line.starts_with("        MESIC ")) {
              EXPECT_TRUE(std::regex_match(line.substr(8), moonLine)) << line;
            } else if (line.starts_with("        ")) {
              EXPECT_TRUE(std::regex_match(line.substr(8), dateLine)) << line;
            } else {
              ++starLines;
              EXPECT_TRUE(std::regex_match(line, starLine)) << line;
            }
          }
          const std::vector<std::string> minima = StarLines(table, day, day + 7, 20, sky);
          ASSERT_GE(minima.size(), 3u);
          for (std::size_t i = 3; i < minima.size(); ++i) {
            EXPECT_TRUE(std::regex_match(minima[i], minimumLine)) << minima[i];
          }
        }
      }
    }
  }
  EXPECT_GT(starLines, 10000);
}

TEST(TrueSkyReport, AbsurdStarsEndAndWriteNoNonsense) {
  // The catalog's absurd numbers through both reports under the true sky: each report ends,
  // every chunk fits, no number is written as "nan" or "inf", and a series that cannot be placed
  // near the nights gives no minimum.
  const struct {
    const char* line;
    bool minima;
  } cases[] = {
      {"TEST Per 2 3 1e300 2.5 9.6 3.14 41 1", false},         {"TEST Per 2 3 -1e300 2.5 9.6 3.14 41 1", false},
      {"TEST Per 2 3 57675.72 1e300 9.6 3.14 41 1", false},    {"TEST Per 2 3 57675.72 2.5 1e300 3.14 41 1", true},
      {"TEST Per 2 3 57675.72 2.5 -1e300 3.14 41 1", true},    {"TEST Per 1 2 57675.72 2.5 9.6 1e300 32767 300", true},
      {"TEST Per 2 3 57675.72 0.001 0 -1e300 -32768 1", true},
  };
  const TrueSkySettings sky = SkyAt(49.5, 15, 0, "Europe/Prague", -12, sky::EpochScale::kBjd);
  const double first = DayFromDate(1, 1, 2027);
  for (const auto& c : cases) {
    const catalog::StarTable table = TableOf(std::string(c.line) + "\r\n");
    ASSERT_EQ(table.starCount(), 1) << c.line;
    MemoryReportPort night(65520);
    NightRangeReport(night, table, first, first + 1,
                     {20, astro::VisibilityMode::kEveryMinimum, ColumnMode::kPeriodAndRiseSet}, sky);
    MemoryReportPort star(65520);
    ASSERT_TRUE(StarReport(star, table, first, first + 28, "TEST Per", true, 20, sky)) << c.line;
    for (const MemoryReportPort* port : {&night, &star}) {
      for (const std::string& chunk : port->chunks()) EXPECT_LE(chunk.size(), kMaxChunk) << c.line;
      EXPECT_EQ(port->text().find("nan"), std::string::npos) << c.line;
      EXPECT_EQ(port->text().find("inf"), std::string::npos) << c.line;
    }
    // The site's line, the header and the empty line, and the minima if any.
    EXPECT_EQ(LinesOf(star.text()).size() > 3, c.minima) << c.line;
  }
}

TEST(TrueSkyReport, TheDayAfterTheJulianCalendarsLastDay) {
  // 4 October 1582 was followed by 15 October: the header names it.
  const double night = DayFromDate(14, 10, 1582);  // the day value of the Julian 4 October
  const std::vector<std::string> lines =
      NightLines(catalog::StarTable{}, night, night, kEveryDarkMinimum, SkyAt(49.5, 15, 0, "+01:00"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines[1].starts_with("        CT  04/15.10.1582        SOUMRAK   ")) << lines[1];
}

}  // namespace
}  // namespace nokturn::reports::truesky
