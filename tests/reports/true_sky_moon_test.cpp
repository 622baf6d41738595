// The Moon in the one-night report under the true sky: the spans of the dark part in which it
// is up against its altitude sampled every few minutes, the header's forms at full and new
// Moon, up all the dark part and never in it, and in two spans; the mark of a minimum near it
// against a star of the reference table (tests/sky/reference/moon.tsv, astropy) and while the
// Moon rises during the minimum; the limit and the minima it leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reports/report_line.h"
#include "sky/moon.h"
#include "true_sky_fixture.h"

namespace nokturn::reports::truesky {
namespace {

using astro::DayFromDate;

TEST(TrueSkyMoon, TheSpansAreWhereTheMoonIsUp) {
  // Every night of 2026 at four sites, from 34 S to 78 N: each instant of the dark part, five
  // minutes apart, lies in a span exactly when the Moon's altitude is above the limit, and a
  // span ends at a dark part's limit or where the Moon crosses the altitude.
  constexpr double kStepHours = 5.0 / 60;
  constexpr double kNearCrossingHours = 1.0 / 60;
  constexpr double kCrossingToleranceDegrees = 0.01;
  const TrueSkySettings sites[] = {SkyAt(49.5, 15, 0, "+01:00"), SkyAt(65, 25, 0, "Europe/Helsinki"),
                                   SkyAt(-33.87, 151.21, 0, "Australia/Sydney"),
                                   SkyAt(78, 15, 0, "Arctic/Longyearbyen", -6)};
  int samples = 0;
  int ends = 0;
  for (const TrueSkySettings& settings : sites) {
    TrueSky sky(catalog::StarTable{}, 20, settings);
    sky.WatchMoon(kMoonMarkDegrees, false);
    for (double d = DayFromDate(1, 1, 2026); d < DayFromDate(1, 1, 2027); ++d) {
      const TrueNight n = sky.NightOf(d);
      ASSERT_TRUE(n.moon.known);
      const sky::MoonNight moon = sky::MoonOfNight(n.sky);
      const auto altitude = [&](double hour) {
        return sky::MoonAt(n.sky, moon, n.startUtcDay + (hour - 12) / 24).altitudeDegrees - kMoonUpAltitudeDegrees;
      };
      const auto inSpan = [&](double hour) {
        for (int k = 0; k < n.moon.spanCount; ++k) {
          if (n.moon.span[k].from <= hour && hour <= n.moon.span[k].to) return true;
        }
        return false;
      };
      const auto nearEnd = [&](double hour) {
        for (int k = 0; k < n.moon.spanCount; ++k) {
          if (std::fabs(hour - n.moon.span[k].from) < kNearCrossingHours ||
              std::fabs(hour - n.moon.span[k].to) < kNearCrossingHours) {
            return true;
          }
        }
        return false;
      };
      SCOPED_TRACE(testing::Message() << settings.zone.Name() << ", night " << d);
      for (double h = n.darkFrom; h < n.darkTo; h += kStepHours) {
        if (nearEnd(h)) continue;
        ++samples;
        ASSERT_EQ(inSpan(h), altitude(h) > 0) << "night hour " << h << ", altitude " << altitude(h);
      }
      for (int k = 0; k < n.moon.spanCount; ++k) {
        const MoonSpan& s = n.moon.span[k];
        ASSERT_LE(s.from, s.to);
        for (const double end : {s.from, s.to}) {
          if (end == n.darkFrom || end == n.darkTo) continue;
          ++ends;
          EXPECT_NEAR(altitude(end), 0, kCrossingToleranceDegrees) << "night hour " << end;
        }
      }
    }
  }
  EXPECT_GT(samples, 100000);
  EXPECT_GT(ends, 600);
}

TEST(TrueSkyMoon, TheHeaderTellsTheFractionLitAndWhenTheMoonIsUp) {
  // Full Moon on 6 January 2023 (23:08 UTC) and new Moon on 21 January 2023 (20:53 UTC) at the
  // classic site; a Moon that sets in the dark part and one that rises in it at Prague; two
  // spans in the polar night's eve at 78 N; a night without a dark part; and without the
  // indent of the column groups.
  const TrueSkySettings classicSite = SkyAt(49.5, 15, 0, "+01:00");
  const TrueSkySettings prague = SkyAt(50.1, 14.4, 250, "Europe/Prague");
  const TrueSkySettings svalbard = SkyAt(78, 15, 0, "Arctic/Longyearbyen", -6);
  const struct {
    const TrueSkySettings& sky;
    double night;
    ColumnMode columns;
    const char* line;
  } cases[] = {
      {classicSite, DayFromDate(6, 1, 2023), ColumnMode::kRiseSet, "        MESIC 1.00  nad obzorem celou noc"},
      {classicSite, DayFromDate(21, 1, 2023), ColumnMode::kRiseSet, "        MESIC 0.00  pod obzorem celou noc"},
      {prague, DayFromDate(9, 1, 2027), ColumnMode::kPeriod, "        MESIC 0.04  nad obzorem 17.38 - 17.56"},
      {prague, DayFromDate(1, 1, 2027), ColumnMode::kNone, "MESIC 0.28  nad obzorem 03.11 - 06.41"},
      {svalbard, DayFromDate(3, 11, 2026), ColumnMode::kNone, "MESIC 0.27  nad obzorem 14.27 - 16.51, 23.05 - 09.06"},
      {SkyAt(65, 25, 0, "Europe/Helsinki"), DayFromDate(21, 6, 2026), ColumnMode::kNone, "MESIC 0.50"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines =
        NightLines(catalog::StarTable{}, c.night, c.night, {20, astro::VisibilityMode::kStarUp, c.columns}, c.sky);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], c.line) << lines[1];
    EXPECT_EQ(lines[3], "");
  }
}

// The lines of one night under the true sky with the Moon's limit.
std::vector<std::string> NightWithLimit(const catalog::StarTable& table, double night, const TrueSkySettings& sky,
                                        double moonDistance) {
  NightSettings settings{20, astro::VisibilityMode::kEveryMinimum, ColumnMode::kRiseSet};
  settings.moonDistanceDegrees = moonDistance;
  return NightLines(table, night, night, settings, sky);
}

TEST(TrueSkyMoon, AStarNearTheMoonOfTheReferenceTable) {
  // Each row of the table with a star within 5 degrees of the Moon whose instant is dark (the Sun
  // below the horizon) on the site's mean solar clock: a minimum of six minutes there of that
  // star, with the declination in whole degrees as the catalog has it, which moves it by up to
  // half a degree. With the Moon up it is marked at the default limit, listed unmarked with a
  // limit short of its distance and left out with one beyond it; with the Moon down it is listed
  // unmarked at any limit.
  constexpr double kMarginDegrees = 0.15;  // the Moon's accuracy, and its interpolation
  constexpr double kUpDegrees = 0.5;       // the Moon this far from the limit of being up
  const Table t =
      Read("tests/sky/reference/moon.tsv", {"lat_deg", "lon_deg", "height_m", "utc", "alt_deg", "az_deg",
                                            "illumination", "star_ra_deg", "star_dec_deg", "separation_deg"});
  int up = 0;
  int down = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::vector<std::string>& r = t.rows[i];
    const double separation = Number(r[9]);
    const double altitude = Number(r[4]);
    if (separation > 5 || std::fabs(altitude - kMoonUpAltitudeDegrees) < kUpDegrees) continue;
    const TrueSkySettings sky =
        SkyAt(Number(r[0]), Number(r[1]), Number(r[2]), OffsetZone(MeanSolarMinutes(Number(r[1]))), 0);
    const double utc = Number(r[3]);
    const double dec = Number(r[8]);
    const int wholeDec = static_cast<int>(std::lround(dec));
    const catalog::StarTable table = TableOf(StarLine("NEAR Moo", utc, 1000, 0.1, Number(r[7]) / 15, wholeDec));
    const double night = sky::EveningDateAt(sky.zone, utc);
    const TrueSky probe(table, 20, sky);
    const TrueNight n = probe.NightOf(night);
    const double hour = TrueSky::NightHourAt(n, utc);
    if (!(n.darkFrom < hour && hour < n.darkTo)) continue;
    SCOPED_TRACE(t.lines[i]);
    const double moved = std::fabs(dec - wholeDec) + kMarginDegrees;
    const std::vector<std::string> marked = NightWithLimit(table, night, sky, 0);
    ASSERT_EQ(marked.size(), kFirstStarLine + 1);
    if (altitude > kMoonUpAltitudeDegrees) {
      ++up;
      EXPECT_EQ(marked[kFirstStarLine][16], 'M') << marked[kFirstStarLine];
      EXPECT_EQ(NightWithLimit(table, night, sky, separation + moved).size(), kFirstStarLine);
      if (separation - moved > 0) {
        const std::vector<std::string> listed = NightWithLimit(table, night, sky, separation - moved);
        ASSERT_EQ(listed.size(), kFirstStarLine + 1);
        EXPECT_EQ(listed[kFirstStarLine][16], ' ') << listed[kFirstStarLine];
      }
    } else {
      ++down;
      EXPECT_EQ(marked[kFirstStarLine][16], ' ') << marked[kFirstStarLine];
      EXPECT_EQ(NightWithLimit(table, night, sky, 180).size(), kFirstStarLine + 1);
    }
  }
  EXPECT_GE(up, 20);
  EXPECT_GE(down, 20);
}

TEST(TrueSkyMoon, AMinimumIsMarkedWhenTheMoonIsUpAtSomeInstantOfIt) {
  // The Moon rises at 03.11 on the night of 1 January 2027 at Prague. Minima of two hours of
  // stars where the Moon stands an hour later: one that ends half an hour after moonrise and one
  // that begins after it are marked, one that ends a quarter of an hour before it is not, nor is
  // one of a star on the other side of the sky. With a limit of 30 degrees the marked ones are
  // left out.
  const TrueSkySettings prague = SkyAt(50.1, 14.4, 250, "Europe/Prague");
  const double night = DayFromDate(1, 1, 2027);
  TrueSky probe(catalog::StarTable{}, 20, prague);
  probe.WatchMoon(kMoonMarkDegrees, false);
  const TrueNight n = probe.NightOf(night);
  ASSERT_EQ(n.moon.spanCount, 1);
  const double rise = n.moon.span[0].from;
  ASSERT_EQ(ClockText(HourOfDay(ClockOf(n, rise))), "03.11");
  const auto utcAt = [&](double hour) { return n.startUtcDay + (hour - 12) / 24; };
  const sky::Vector3 moon = sky::MoonAt(n.sky, sky::MoonOfNight(n.sky), utcAt(rise + 1)).direction;
  double ra = std::atan2(moon[1], moon[0]) * 12 / 3.14159265358979;
  if (ra < 0) ra += 24;
  const int dec = static_cast<int>(std::lround(std::asin(moon[2]) * 180 / 3.14159265358979));
  const catalog::StarTable table =
      TableOf(StarLine("ENDS Vir", utcAt(rise - 0.5), 1000, 2, ra, dec) +
              StarLine("BEFO Vir", utcAt(rise - 1.25), 1000, 2, ra, dec) +
              StarLine("AFTE Vir", utcAt(rise + 1), 1000, 2, ra, dec) +
              StarLine("FAR  Cet", utcAt(rise + 1), 1000, 2, std::fmod(ra + 12, 24), -dec));
  const auto marks = [&](double moonDistance) {
    std::string m;
    const std::vector<std::string> lines = NightWithLimit(table, night, prague, moonDistance);
    for (std::size_t k = kFirstStarLine; k < lines.size(); ++k) m += lines[k].substr(2, 4) + lines[k][16] + " ";
    return m;
  };
  EXPECT_EQ(marks(0), "ENDSM BEFO  AFTEM FAR   ");
  EXPECT_EQ(marks(30), "BEFO  FAR   ");
}

TEST(TrueSkyMoon, TheLimitLeavesOutTheMarkedMinimaAndNoOthers) {
  // The bundled catalog over a month of nights at Prague, every minimum in the dark: the report
  // with a limit of 30 degrees is the default one without its marked lines.
  catalog::StarTable table;
  ASSERT_EQ(catalog::LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat").stop,
            catalog::CatalogStop::kEndOfFile);
  const TrueSkySettings prague = SkyAt(50.1, 14.4, 250, "Europe/Prague", -12, sky::EpochScale::kHjd);
  const double first = DayFromDate(10, 12, 2026);
  NightSettings settings{20, astro::VisibilityMode::kEveryMinimum, ColumnMode::kPeriodAndRiseSet};
  const std::vector<std::string> marked = NightLines(table, first, first + 30, settings, prague);
  settings.moonDistanceDegrees = kMoonMarkDegrees;
  const std::vector<std::string> filtered = NightLines(table, first, first + 30, settings, prague);
  std::vector<std::string> unmarked;
  int left = 0;
  for (const std::string& line : marked) {
    if (line.size() > 16 && line[16] == 'M' && !line.starts_with("        ")) {
      ++left;
    } else {
      unmarked.push_back(line);
    }
  }
  EXPECT_EQ(filtered, unmarked);
  EXPECT_GT(left, 100);
  EXPECT_LT(left, static_cast<int>(marked.size()) / 2);
}

}  // namespace
}  // namespace nokturn::reports::truesky
