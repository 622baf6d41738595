// The one-star report: header, lines, marks, the range and how the report ends.
#include "reports/star_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"

namespace nokturn::reports {
namespace {

using astro::DayFromDate;

// MARS Cep: a minimum 30 s after 23:30 UT of 5 March 1995 (00.30 on 6 March on the report
// clock), period 1.5 days, no catalog duration, never below 20 degrees. DOWN Sco never rises
// above 20 degrees. QUIK Lyr has a period of 0.3 days.
const std::string kCatalog =
    "BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1\r\n"
    "MARS Cep 8 9 49782.479514 1.5 0 20 80 2\r\n"
    "DOWN Sco 8 9 49782.479514 1.5 0 20 -60 2\r\n"
    "QUIK Lyr 10.5 11.25 49782.479514 0.3 2 18.9 80 3\r\n"
    "  LEAD Ca 1 2 49782.479514 1.5 0 20 80 2\r\n";

catalog::StarTable Table() {
  catalog::StarTable table;
  catalog::LoadCatalogBytes(table, kCatalog);
  return table;
}

const double kMarch6 = DayFromDate(6, 3, 1995);

TEST(StarReport, HeaderForms) {
  const struct {
    const char* name;
    const char* header;
  } cases[] = {
      {"BETA Per", "BETA Per      M= 2.12 - 3.39      D= 9.6     P= 2.867     KB= 1\r\r"},
      {"mars cep", "MARS Cep      M= 8.00 - 9.00      D= 0.0     P= 1.500     KB= 2\r\r"},
      {"LEADCA", "LEAD Ca     M= 1.00 - 2.00      D= 0.0     P= 1.500     KB= 2\r\r"},
  };
  for (const auto& c : cases) {
    MemoryReportPort port;
    EXPECT_TRUE(StarReport(port, Table(), kMarch6, kMarch6, c.name, true, 20)) << c.name;
    EXPECT_EQ(port.chunks().front(), c.header);
  }
}

TEST(StarReport, MinimumLinesCarryTheirOwnDateAndMark) {
  MemoryReportPort port;
  StarReport(port, Table(), kMarch6, kMarch6 + 4, "MARS Cep", true, 20);
  const std::vector<std::string> lines(port.chunks().begin() + 1, port.chunks().end());
  const std::vector<std::string> expected = {
      "PO   06.03.1995    00.30   +v+\r",  // dated 6 March although the night began on the 5th
      "UT   07.03.1995    12.30   -v-\r",  // in daylight: listed with all minima
      "CT   09.03.1995    00.30   +v+\r",
      "",
  };
  EXPECT_EQ(lines, expected);
}

TEST(StarReport, VisibleMinimaOnly) {
  MemoryReportPort port;
  StarReport(port, Table(), kMarch6, kMarch6 + 4, "MARS Cep", false, 20);
  ASSERT_EQ(port.chunks().size(), 4u);
  EXPECT_EQ(port.chunks()[1], "PO   06.03.1995    00.30   +v+\r");
  EXPECT_EQ(port.chunks()[2], "CT   09.03.1995    00.30   +v+\r");

  MemoryReportPort never;
  StarReport(never, Table(), kMarch6, kMarch6 + 30, "DOWN Sco", false, 20);
  EXPECT_EQ(never.chunks().size(), 2u);  // the header and the closing chunk
}

TEST(StarReport, TheRangeRunsFromMidnightToMidnightAndIsExaminedAtLeastOnce) {
  MemoryReportPort port;
  StarReport(port, Table(), kMarch6 + 1, kMarch6 + 1, "MARS Cep", true, 20);
  ASSERT_EQ(port.chunks().size(), 3u);  // the first minimum after that midnight
  EXPECT_EQ(port.chunks()[1], "UT   07.03.1995    12.30   -v-\r");

  MemoryReportPort quick;
  StarReport(quick, Table(), kMarch6, kMarch6 + 1, "QUIK Lyr", true, 20);
  std::vector<std::string> dates;
  for (std::size_t i = 1; i + 1 < quick.chunks().size(); ++i) dates.push_back(quick.chunks()[i].substr(0, 24));
  const std::vector<std::string> expected = {"PO   06.03.1995    00.30", "PO   06.03.1995    07.42",
                                             "PO   06.03.1995    14.54", "PO   06.03.1995    22.06"};
  EXPECT_EQ(dates, expected);
}

TEST(StarReport, AMissingStarWritesOnlyTheClosingChunk) {
  MemoryReportPort port;
  EXPECT_FALSE(StarReport(port, Table(), kMarch6, kMarch6 + 28, "ALGOL", true, 20));
  EXPECT_EQ(port.chunks(), std::vector<std::string>{""});
}

TEST(StarReport, EscAfterAMinimumAndAFullWindowEndTheReport) {
  MemoryReportPort port;
  port.keyBatches = {{kEscKey}};
  StarReport(port, Table(), kMarch6, kMarch6 + 300, "QUIK Lyr", true, 20);
  ASSERT_EQ(port.chunks().size(), 3u);
  EXPECT_EQ(port.chunks().back(), "");

  MemoryReportPort full(200);
  StarReport(full, Table(), kMarch6, kMarch6 + 300, "QUIK Lyr", true, 20);
  EXPECT_TRUE(full.ReportAborted());
  EXPECT_EQ(full.drainCalls(), 4);  // the header and 4 lines fit; the 5th minimum aborts the report
}

TEST(StarReport, DatesTooFarOffToStepThroughStillEnd) {
  MemoryReportPort port;
  EXPECT_TRUE(StarReport(port, Table(), 3.6e16, 3.6e16 + 30, "QUIK Lyr", true, 20));
  EXPECT_EQ(port.chunks().back(), "");
}

TEST(StarMark, BeginningAndEndAreJudgedApart) {
  constexpr double e = 18;  // dark from 18 to 30, both ends included
  const struct {
    double h, w, rise, set;
    const char* mark;
  } cases[] = {
      {24, 2, 13, 35, "+v+"},    // never sets: the twilight limits alone decide
      {18, 0.5, 13, 35, "-v+"},  // exactly at the end of twilight is dark
      {30, 0.5, 13, 35, "+v-"},
      {17.5, 2, 13, 35, "-v-"},  // the predicted instant before the end of twilight
      {24, 2, 13, 13, "-v-"},    // never rises
      {21, 2, 20, 25, "-v+"},    // rises at 20, sets at 25
      {21, 1, 19.5, 23, "+v+"},
      {21, 2, 19.5, 22, "-v-"},
      // Sets at 20 and rises again at 28: up before 20 and after 28.
      {19, 0.5, 28, 20, "+v+"},
      {19.5, 1, 28, 20, "+v-"},
      {24, 2, 28, 20, "-v-"},
      {28.5, 1, 28, 20, "-v+"},
      {29, 0.5, 28, 20, "+v+"},
  };
  for (const auto& c : cases) {
    const StarMarkText mark = StarMark(c.h, c.w, e, c.rise, c.set);
    EXPECT_EQ(std::string(mark.data(), 3), c.mark) << "H " << c.h << " w " << c.w << " R " << c.rise << " S " << c.set;
  }
}

}  // namespace
}  // namespace nokturn::reports
