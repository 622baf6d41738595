// Stars with absurd numbers, as a catalog may hold them, through both reports: every report
// ends, no chunk is longer than a chunk may be, and a series that cannot be placed near the
// nights asked for writes no minimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "reports/night_report.h"
#include "reports/star_report.h"

namespace nokturn::reports {
namespace {

constexpr std::size_t kWindowCapacity = 65520;
constexpr int kNightHeadChunks = 4;  // date, twilight, heading, separator

struct Reports {
  MemoryReportPort night{kWindowCapacity};
  MemoryReportPort star{kWindowCapacity};
};

// Two nights of the one-night report (every minimum, every column) and four weeks of the
// one-star report (every minimum) of the star on `line`.
Reports RunBoth(const std::string& line, double first) {
  catalog::StarTable table;
  catalog::LoadCatalogBytes(table, line + "\r\n");
  EXPECT_EQ(table.starCount(), 1) << line;
  Reports r;
  NightRangeReport(r.night, table, first, first + 1,
                   NightSettings{20, astro::VisibilityMode::kEveryMinimum, ColumnMode::kPeriodAndRiseSet});
  EXPECT_TRUE(StarReport(r.star, table, first, first + 28, "TEST Per", true, 20)) << line;
  return r;
}

// Star lines of a two-night report: all but the heads, the night separator and the end.
int NightLines(const MemoryReportPort& port) {
  return static_cast<int>(port.chunks().size()) - 2 * kNightHeadChunks - 2;
}

void ExpectChunksFit(const MemoryReportPort& port, const std::string& what) {
  for (const std::string& chunk : port.chunks()) EXPECT_LE(chunk.size(), kMaxChunk) << what;
}

TEST(ReportsBadInput, AbsurdStarsEndAndWriteWhatTheirSeriesAllows) {
  const struct {
    const char* what;
    const char* line;
    int nightLines;  // -1: not checked (its lines depend on where the star stands)
    int starMinima;
  } cases[] = {
      {"an epoch far in the future", "TEST Per 2 3 1e300 2.5 9.6 3.14 41 1", 0, 0},
      {"an epoch far in the past", "TEST Per 2 3 -1e300 2.5 9.6 3.14 41 1", 0, 0},
      {"a huge period: the star report examines its one next minimum", "TEST Per 2 3 57675.72 1e300 9.6 3.14 41 1", 0,
       1},
      {"a period of a million years", "TEST Per 2 3 57675.72 4e8 0 3.14 41 1", 0, 1},
      {"a huge duration", "TEST Per 2 3 57675.72 2.5 1e300 3.14 41 1", -1, 11},
      {"a huge negative duration", "TEST Per 2 3 57675.72 2.5 -1e300 3.14 41 1", -1, 11},
      {"huge magnitudes and position", "TEST Per 1e300 -1e300 57675.72 2.5 9.6 1e300 70000 300", -1, 11},
  };
  const double first = astro::DayFromDate(1, 1, 2027);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Reports r = RunBoth(c.line, first);
    ExpectChunksFit(r.night, c.what);
    ExpectChunksFit(r.star, c.what);
    if (c.nightLines >= 0) {
      EXPECT_EQ(NightLines(r.night), c.nightLines);
    }
    ASSERT_FALSE(r.star.ReportAborted());
    const std::string& text = r.star.text();
    const int lineEnds = static_cast<int>(std::count(text.begin(), text.end(), '\r'));
    EXPECT_EQ(lineEnds - 2, c.starMinima);  // less the header line and the empty line after it
  }
}

TEST(ReportsBadInput, AStarWithTheShortestPeriodFillsTheWindowAndStops) {
  // 1.44 minutes apart: a night holds hundreds of its minima, more than a report window.
  const Reports r = RunBoth("TEST Per 2 3 57675.72 0.001 0 3.14 41 1", astro::DayFromDate(1, 1, 2027));
  for (const MemoryReportPort* port : {&r.night, &r.star}) {
    EXPECT_TRUE(port->ReportAborted());
    EXPECT_GT(port->text().size(), kWindowCapacity - 2 * kMaxChunk);
    EXPECT_LE(port->text().size(), kWindowCapacity);
  }
}

TEST(ReportsBadInput, TheLastYearAndTheNextOne) {
  const std::string line = "TEST Per 2 3 57675.72 0.25 1 3.14 41 1";
  const Reports r = RunBoth(line, astro::DayFromDate(31, 12, 9999));
  ASSERT_GT(r.night.chunks().size(), 8u);
  EXPECT_EQ(r.night.chunks()[0], "        PA  31/32.12.9999");
  const auto second = std::find(r.night.chunks().begin(), r.night.chunks().end(), "\r\r\r");
  ASSERT_NE(second, r.night.chunks().end());
  EXPECT_EQ(*(second + 1), "        SO  01/02.01.10000");  // the year is never cut
  EXPECT_NE(r.star.text().find("PA   31.12.9999"), std::string::npos);
  EXPECT_NE(r.star.text().find("SO   01.01.10000"), std::string::npos);
}

}  // namespace
}  // namespace nokturn::reports
