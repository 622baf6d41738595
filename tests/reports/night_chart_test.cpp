// The chart of a night as text: its layout for a small catalog, its rows against the one-night
// report's lines over the bundled catalog, the width, the hours on a clock that changes, nights
// without minima or without a dark part, and how a range of nights ends.
#include "reports/night_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "reports/night_report.h"
#include "support/catalog_lines.h"
#include "text/code_page.h"
#include "true_sky_fixture.h"

namespace nokturn::reports {
namespace {

using astro::DayFromDate;
using astro::VisibilityMode;
using text::operator""_k;
using truesky::LinesOf;
using truesky::SkyAt;
using truesky::TableOf;

const NightSettings kEveryMinimum{20, VisibilityMode::kEveryMinimum, ColumnMode::kNone};

std::vector<std::string> ChartLines(const catalog::StarTable& table, astro::DayValue night,
                                    const NightSettings& settings, int width) {
  MemoryReportPort port;
  NightChart(port, table, night, night, settings, width);
  return LinesOf(port.text());
}

std::vector<std::string> TrueChartLines(const catalog::StarTable& table, astro::DayValue night,
                                        const NightSettings& settings, const TrueSkySettings& sky) {
  MemoryReportPort port;
  NightChart(port, table, night, night, settings, kNarrowestChart, sky);
  return LinesOf(port.text());
}

std::vector<std::string> Utf8(const std::vector<std::string>& lines) {
  std::vector<std::string> utf8;
  for (const std::string& line : lines) utf8.push_back(text::Utf8FromKamenicky(line));
  return utf8;
}

// The hours that a labels line shows, left to right.
std::vector<int> LabelledHours(std::string_view line) {
  std::vector<int> hours;
  for (std::size_t at = 0; at + 1 < line.size(); ++at) {
    if (line[at] >= '0' && line[at] <= '9') {
      hours.push_back((line[at] - '0') * 10 + (line[at + 1] - '0'));
      ++at;
    }
  }
  return hours;
}

// Four stars of the catalog's own lines: on the evening of 27 December 2026 AB And has a minimum
// before RZ Cas's and another after it, the second with the star below the altitude.
const std::string kFourStars = support::kThreeStars + support::kTwDraRow;

TEST(NightChart, ANightOfFourStarsAtEightyColumns) {
  const std::vector<std::string> expected = {
      "NE  27/28.12.2026        SOUMRAK   17.23 - 06.36       h=20",
      "",
      "               18   19   20   21   22   23   00   01   02   03   04   05   06",
      "            ───┬────┬────┬────┬────┬────┬────┬────┬────┬────┬────┬────┬────┬───",
      "■ AB   And     ·    ████│████ ·    ·    ·    ·    ·    ·    ·    ·    ·    ·",
      "■ RZ   Cas     ·  ████████████│████████████  ·    ·    ·    ·    ·    ·    ·",
      "  AB   And     ·    ·    ·    ·    ·    ·    ·    ·    ·    ·░░░░│░░░░·    ·",
      "            ───┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴───",
      "               18   19   20   21   22   23   00   01   02   03   04   05   06",
      "            █ nad h=20  ░ pod h=20  │ stred minima  « » pokracuje za soumrakem",
  };
  EXPECT_EQ(Utf8(ChartLines(TableOf(kFourStars), DayFromDate(27, 12, 2026), kEveryMinimum, 80)), expected);
}

// The report's line of a minimum, read back: the mark and name, and T1, T0, T2, rise and set as
// night hours (nan where the report leaves them blank or writes a word).
struct ReportMinimum {
  std::string markAndName;
  double begin, middle, end, rise, set;
};

double NightHourOf(std::string_view text) {
  if (text.size() < 5 || text[2] != '.') return std::nan("");
  const double hours = (text[0] - '0') * 10 + (text[1] - '0') + ((text[3] - '0') * 10 + (text[4] - '0')) / 60.0;
  return hours < 12 ? hours + 24 : hours;
}

double RiseSetHourOf(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  const std::size_t dot = field.find('.');
  if (dot == std::string_view::npos || field.size() != dot + 3) return std::nan("");
  const double hours =
      std::stod(std::string(field.substr(0, dot))) + std::stod(std::string(field.substr(dot + 1))) / 60;
  return hours < 12 ? hours + 24 : hours;
}

std::vector<ReportMinimum> ReportMinima(const catalog::StarTable& table, astro::DayValue night,
                                        VisibilityMode visibility) {
  MemoryReportPort port;
  NightReport(port, table, night, NightSettings{20, visibility, ColumnMode::kRiseSet});
  std::vector<ReportMinimum> minima;
  const std::vector<std::string> lines = LinesOf(port.text());
  for (std::size_t i = 4; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    ReportMinimum m{l.substr(0, 11),
                    NightHourOf(l.substr(19, 5)),
                    NightHourOf(l.substr(28, 5)),
                    NightHourOf(l.substr(37, 5)),
                    RiseSetHourOf(l.substr(59, 10)),
                    RiseSetHourOf(l.substr(69))};
    // A long minimum may begin before the noon that opens the night or end after the one that
    // closes it.
    if (m.begin > m.middle) m.begin -= 24;
    if (m.end < m.middle) m.end += 24;
    minima.push_back(m);
  }
  return minima;
}

// Every row of the chart is a minimum of the report in the order of the middles, drawn where its
// times put it: the middle's cell, the bar from the start's cell to the end's ("«" and "»" where it
// goes on beyond the dark part), "░" before the star's rise and after its set. The report's times
// are cut to the minute and the twilight too, so a cell either way is allowed.
TEST(NightChart, RowsDrawTheReportsMinimaWhereTheirTimesPutThem) {
  catalog::StarTable table;
  ASSERT_EQ(catalog::LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat").stop,
            catalog::CatalogStop::kEndOfFile);
  const char up = "█"_k[0];
  const char down = "░"_k[0];
  const char middle = "│"_k[0];
  const int width = 120;
  int rows = 0;
  for (const astro::DayValue night :
       {DayFromDate(24, 12, 2026), DayFromDate(21, 3, 2027), DayFromDate(21, 6, 2027), DayFromDate(5, 9, 2027)}) {
    for (const VisibilityMode visibility : {VisibilityMode::kEveryMinimum, VisibilityMode::kWholeOnly}) {
      std::vector<ReportMinimum> minima = ReportMinima(table, night, visibility);
      std::stable_sort(minima.begin(), minima.end(), [](const auto& a, const auto& b) { return a.middle < b.middle; });
      const std::vector<std::string> lines =
          ChartLines(table, night, NightSettings{20, visibility, ColumnMode::kNone}, width);
      ASSERT_EQ(lines.size(), minima.size() + 7);
      const double evening = NightHourOf(lines[0].substr(35, 5));
      const double morning = NightHourOf(lines[0].substr(43, 5));
      const double cellHours = (morning - evening) / (width - 13);
      const auto cellOf = [&](double hour) { return 12 + static_cast<int>(std::floor((hour - evening) / cellHours)); };
      for (std::size_t i = 0; i < minima.size(); ++i) {
        const ReportMinimum& m = minima[i];
        const std::string& row = lines[4 + i];
        SCOPED_TRACE(text::Utf8FromKamenicky(lines[0] + "\n" + row));
        // Minima of the same minute may come in either order.
        if (row.substr(0, 11) != m.markAndName) {
          ASSERT_TRUE(i + 1 < minima.size() && minima[i + 1].middle == m.middle);
          std::swap(minima[i], minima[i + 1]);
        }
        ASSERT_EQ(row.substr(0, 11), m.markAndName);
        ASSERT_LE(row.size(), static_cast<std::size_t>(width));
        EXPECT_LE(std::abs(static_cast<int>(row.find(middle)) - cellOf(m.middle)), 1);
        const std::size_t first = row.find_first_of(std::string{up, down, middle}, 12);
        const std::size_t last = row.find_last_of(std::string{up, down, middle});
        // Within two minutes of the twilight the cut minutes may tell either side.
        constexpr double kTwoMinutes = 2.0 / 60;
        if (std::abs(m.begin - evening) > kTwoMinutes) {
          EXPECT_EQ(row[11] == "«"_k[0], m.begin < evening);
          if (m.begin > evening) {
            EXPECT_LE(std::abs(static_cast<int>(first) - cellOf(m.begin)), 1);
          }
        }
        if (std::abs(m.end - morning) > kTwoMinutes) {
          EXPECT_EQ(row.back() == "»"_k[0], m.end > morning);
          if (m.end < morning) {
            EXPECT_LE(std::abs(static_cast<int>(last) - cellOf(m.end)), 1);
          }
        }
        for (std::size_t c = first; c <= last; ++c) {
          if (row[c] == middle) continue;
          const double at = evening + (static_cast<double>(c) - 12 + 0.5) * cellHours;
          // Cells a minute or more from the rise and the set, of a star that crosses the altitude.
          if (std::isnan(m.rise) || std::isnan(m.set) || std::abs(at - m.rise) < cellHours ||
              std::abs(at - m.set) < cellHours) {
            continue;
          }
          EXPECT_EQ(row[c], astro::StarUpAt(at, m.rise, m.set) ? up : down) << "cell " << c;
        }
        ++rows;
      }
    }
  }
  EXPECT_GT(rows, 200);
}

// The first 11 characters of each star line of one night's report or rows of its chart (the
// visibility mark, the secondary minimum's mark and the name), sorted: the chart lists the
// minima of the report, whatever their order.
std::vector<std::string> SortedKeys(const std::vector<std::string>& lines, std::string_view opening,
                                    std::string_view closing) {
  std::vector<std::string> keys;
  bool inside = false;
  for (const std::string& line : lines) {
    if (inside && (line.empty() || line.find(closing) != std::string::npos)) break;
    if (inside) keys.push_back(line.substr(0, 11));
    inside = inside || line.find(opening) != std::string::npos;
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// With the secondary minima and under the true sky with the Moon's distance, the rows are the
// minima the report lists with the same settings.
TEST(NightChart, RowsAreTheReportsMinimaWithTheSecondaryMinimaAndTheMoonsDistance) {
  catalog::StarTable table;
  ASSERT_EQ(catalog::LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat").stop,
            catalog::CatalogStop::kEndOfFile);
  const TrueSkySettings brno = SkyAt(49.2, 16.6, 300, "Europe/Prague");
  // 24 December 2026: the Moon nearly full, up all night.
  const astro::DayValue night = DayFromDate(24, 12, 2026);
  const auto settingsOf = [](bool secondary, double moonDistance) {
    NightSettings settings{20, VisibilityMode::kEveryMinimum, ColumnMode::kNone, secondary};
    settings.moonDistanceDegrees = moonDistance;
    return settings;
  };
  const struct {
    const char* what;
    bool trueSky;
    NightSettings settings;
  } cases[] = {
      {"classic, secondary", false, settingsOf(true, 0)},
      {"true, secondary, the Moon's mark", true, settingsOf(true, 0)},
      {"true, Moon 40", true, settingsOf(false, 40)},
      {"true, secondary, Moon 60", true, settingsOf(true, 60)},
  };
  const char secondaryMark = "²"_k[0];
  std::size_t everyMinimum = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryReportPort report;
    MemoryReportPort chart;
    if (c.trueSky) {
      NightRangeReport(report, table, night, night, c.settings, brno);
      NightChart(chart, table, night, night, c.settings, kNarrowestChart, brno);
    } else {
      NightRangeReport(report, table, night, night, c.settings);
      NightChart(chart, table, night, night, c.settings, kNarrowestChart);
    }
    const std::vector<std::string> listed = SortedKeys(LinesOf(report.text()), "-----", "-----");
    const std::vector<std::string> rows = SortedKeys(LinesOf(chart.text()), "┬"_k, "┴"_k);
    EXPECT_EQ(Utf8(rows), Utf8(listed));
    const bool secondaries =
        std::any_of(rows.begin(), rows.end(), [&](const std::string& key) { return key[1] == secondaryMark; });
    EXPECT_EQ(secondaries, c.settings.secondaryMinima);
    // The Moon's distance leaves out some of the minima listed without it.
    if (c.settings.moonDistanceDegrees == 0) {
      everyMinimum = rows.size();
    } else {
      EXPECT_LT(rows.size(), everyMinimum);
    }
    EXPECT_GT(rows.size(), 10u);
  }
}

// A secondary minimum's row has the report's "²" between the visibility mark and the name (AB
// And's at half its period between its two primary minima), and a line under the legend tells
// the mark.
TEST(NightChart, ASecondaryMinimumsRowHasTheReportsMark) {
  NightSettings secondary = kEveryMinimum;
  secondary.secondaryMinima = true;
  const std::vector<std::string> expected = {
      "NE  27/28.12.2026        SOUMRAK   17.23 - 06.36       h=20",
      "",
      "               18   19   20   21   22   23   00   01   02   03   04   05   06",
      "            ───┬────┬────┬────┬────┬────┬────┬────┬────┬────┬────┬────┬────┬───",
      "■ AB   And     ·    ████│████ ·    ·    ·    ·    ·    ·    ·    ·    ·    ·",
      "■ RZ   Cas     ·  ████████████│████████████  ·    ·    ·    ·    ·    ·    ·",
      " ²AB   And     ·    ·    ·    ·    ·    ███░░│░░░░·    ·    ·    ·    ·    ·",
      "  AB   And     ·    ·    ·    ·    ·    ·    ·    ·    ·    ·░░░░│░░░░·    ·",
      "            ───┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴───",
      "               18   19   20   21   22   23   00   01   02   03   04   05   06",
      "            █ nad h=20  ░ pod h=20  │ stred minima  « » pokracuje za soumrakem",
      "            ² sekundarni minimum",
  };
  EXPECT_EQ(Utf8(ChartLines(TableOf(kFourStars), DayFromDate(27, 12, 2026), secondary, 80)), expected);
}

TEST(NightChart, TheWidthIsTheLinesWithinItsBounds) {
  const catalog::StarTable table = TableOf(kFourStars);
  const struct { int asked, drawn; } cases[] = {{80, 80}, {113, 113}, {1000, 1000}, {79, 80}, {0, 80}, {5000, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const std::vector<std::string> lines = ChartLines(table, DayFromDate(27, 12, 2026), kEveryMinimum, c.asked);
    // The axis runs from the column after the names to the one before the right margin.
    EXPECT_EQ(lines[3].size(), static_cast<std::size_t>(c.drawn - 1));
    EXPECT_EQ(lines[3].find_first_not_of(' '), 12u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(c.drawn)) << line;
    EXPECT_EQ(LabelledHours(lines[2]).front(), 18);
    EXPECT_EQ(LabelledHours(lines[2]).back(), 6);
  }
}

TEST(NightChart, ANightWithoutMinimaHasItsAxisAndLegend) {
  const std::vector<std::string> lines = ChartLines(catalog::StarTable{}, DayFromDate(24, 12, 2026), kEveryMinimum, 80);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "CT  24/25.12.2026        SOUMRAK   17.23 - 06.36       h=20");
  // The axis over the rows, none, and the axis under them, each with a tick at every label.
  EXPECT_EQ(lines[3].find_first_not_of(' '), 12u);
  EXPECT_EQ(lines[3].find_first_not_of(" " + std::string("─┬"_k)), std::string::npos);
  std::string under = lines[3];
  std::replace(under.begin(), under.end(), "┬"_k[0], "┴"_k[0]);
  EXPECT_EQ(lines[4], under);
  for (std::size_t c = 0; c < lines[2].size(); ++c) {
    if (lines[2][c] != ' ' && (c == 0 || lines[2][c - 1] == ' ')) {
      EXPECT_EQ(lines[3][c], "┬"_k[0]) << c;
    }
  }
  EXPECT_EQ(lines[2], lines[5]);
  EXPECT_TRUE(lines[6].ends_with("pokracuje za soumrakem"));
}

// Where the clock goes back an hour (Prague, 25 October 2026, 3:00 to 2:00), 2 o'clock comes
// twice; where it goes forward (29 March 2026, 2:00 to 3:00), it does not come at all.
TEST(NightChart, UnderTheTrueSkyTheHoursFollowTheZonesClock) {
  const TrueSkySettings prague = SkyAt(50.08, 14.42, 0, "Europe/Prague");
  const struct {
    astro::DayValue night;
    std::vector<int> hours;
  } cases[] = {
      {DayFromDate(24, 10, 2026), {20, 21, 22, 23, 0, 1, 2, 2, 3, 4, 5}},
      {DayFromDate(28, 3, 2026), {20, 21, 22, 23, 0, 1, 3, 4, 5}},
      {DayFromDate(24, 12, 2026), {18, 19, 20, 21, 22, 23, 0, 1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = TrueChartLines(catalog::StarTable{}, c.night, kEveryMinimum, prague);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "MISTO 50.08 s.s. 14.42 v.d. 0 m   PASMO Europe/Prague   SLUNCE h=-12   EPOCHY JD");
    EXPECT_TRUE(lines[2].starts_with("MESIC ")) << lines[2];
    EXPECT_EQ(LabelledHours(lines[4]), c.hours) << text::Utf8FromKamenicky(lines[1] + "\n" + lines[4]);
  }
}

TEST(NightChart, ANightWithoutADarkPartHasItsDateLineAlone) {
  const TrueSkySettings helsinki = SkyAt(60.2, 24.9, 0, "Europe/Helsinki", -18);
  const catalog::StarTable table = TableOf(kFourStars);
  const std::vector<std::string> lines = TrueChartLines(table, DayFromDate(21, 6, 2026), kEveryMinimum, helsinki);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "NE  21/22.06.2026        SOUMRAK   bila noc            h=20");
  EXPECT_TRUE(lines[2].starts_with("MESIC ")) << lines[2];
  EXPECT_EQ(lines[3], "");
}

TEST(NightChart, NightsOfARangeComeOneAfterAnotherAndEscEndsThemAfterTheNightInProgress) {
  const catalog::StarTable table = TableOf(kFourStars);
  const astro::DayValue first = DayFromDate(24, 12, 2026);
  const auto chartOf = [&](astro::DayValue night) {
    MemoryReportPort port;
    NightChart(port, table, night, night, kEveryMinimum, 80);
    return port.text();
  };
  MemoryReportPort range;
  NightChart(range, table, first, first + 2, kEveryMinimum, 80);
  EXPECT_EQ(range.text(), chartOf(first) + "\r\r\r" + chartOf(first + 1) + "\r\r\r" + chartOf(first + 2));
  EXPECT_EQ(range.chunks().back(), "");
  EXPECT_EQ(range.drainCalls(), 2);

  MemoryReportPort stopped;
  stopped.keyBatches.push_back({'a', kEscKey});
  NightChart(stopped, table, first, first + 2, kEveryMinimum, 80);
  EXPECT_EQ(stopped.text(), chartOf(first) + "\r\r\r");

  // A port that takes no more ends the chart in the middle of its rows, without the closing chunk.
  MemoryReportPort full(chartOf(first).size() - 200);
  NightChart(full, table, first, first + 2, kEveryMinimum, 80);
  EXPECT_TRUE(full.ReportAborted());
  EXPECT_NE(full.chunks().back(), "");
}

}  // namespace
}  // namespace nokturn::reports
