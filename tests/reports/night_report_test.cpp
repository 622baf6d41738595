// The one-night report, golden: the worked block and line, the column modes, the date and
// altitude forms, the rise and set texts, the edge of the clock, and how a report ends.
#include "reports/night_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/date_text.h"
#include "catalog/catalog_reader.h"
#include "reports/report_line.h"

namespace nokturn::reports {
namespace {

using astro::DayFromDate;
using astro::VisibilityMark;
using astro::VisibilityMode;

// Fifty-nine characters, the full heading of the narrowest column mode. The wider modes append to
// it: 18 characters for rise and set make 77.
const std::string kHeading = "    HVEZDA   KB     T1       T0       T2         MAX    MIN";

// The records go through the catalog reader as lines of text, so the tests use its field order:
// name, maximum, minimum, epoch, period in days, duration in hours, right ascension, declination,
// and last the number shown under KB.
catalog::StarTable TableOf(const std::string& catalogText) {
  catalog::StarTable table;
  catalog::LoadCatalogBytes(table, catalogText);
  return table;
}

// Stars are numbered from 1. The record is returned by value, so it outlives the temporary table
// it came from.
catalog::StarRecord StarOf(const std::string& line) { return TableOf(line).star(1); }

// The text of one line written by WriteStarLine, without its CR.
std::string LineOf(const catalog::StarRecord& star, double h, VisibilityMark mark, double rise, double set,
                   ColumnMode columnMode) {
  MemoryReportPort port;
  WriteStarLine(port, star, h, mark, rise, set, columnMode);
  // The CR is checked here once and then dropped, so the expected lines and widths below leave it
  // out.
  EXPECT_EQ(port.text().back(), '\r');
  return port.text().substr(0, port.text().size() - 1);
}

const catalog::StarRecord kBeta = StarOf("BETA Per 2.1 3.4 57675.72 2.8673 9.6 3.13 41 1\r\n");

TEST(NightReport, TheTwelfthOfOctober1995Block) {
  MemoryReportPort port;
  NightReport(port, catalog::StarTable{}, DayFromDate(12, 10, 1995),
              NightSettings{20, VisibilityMode::kStarUp, ColumnMode::kRiseSet});
  // The date chunk has no CR, because the twilight chunk continues its line. With no stars in the
  // table, these four heading chunks are the whole night.
  const std::vector<std::string> expected = {
      "        CT  12/13.10.1995",
      "        SOUMRAK   18.35 - 05.24       h=20\r\r",
      kHeading + "     Vychod  Zapad\r",
      std::string(77, '-') + "\r",
  };
  EXPECT_EQ(port.chunks(), expected);
  // The two chunks make one line of 25 + 42 = 67 characters. The subtracted 2 are the CRs that end
  // the second chunk.
  EXPECT_EQ(expected[0].size() + expected[1].size() - 2, 67u);
}

TEST(NightReport, TheBetaPerseiLine) {
  EXPECT_EQ(LineOf(kBeta, 22.41, VisibilityMark::kPlus, 16.26, 31.51, ColumnMode::kRiseSet),
            "+ BETA Per   1     17.36    22.24    03.12       2.1    3.4     16.15    7.30");
}

// Mode 1 adds 17 characters for period and duration, mode 2 adds 18 for rise and set, and mode 3
// adds both: 59 + 17 + 18 = 94. In mode 1 the separator is one character longer than the heading.
// Mode 0 also drops the indent of the date.
TEST(NightReport, ColumnModesSetTheWidths) {
  const struct {
    std::uint16_t mode;
    std::size_t dateIndent, heading, separator, line;
  } cases[] = {{0, 0, 59, 59, 59}, {1, 8, 76, 77, 76}, {2, 8, 77, 77, 77}, {3, 8, 94, 94, 94}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "column mode " << c.mode);
    MemoryReportPort port;
    NightReport(port, catalog::StarTable{}, DayFromDate(12, 10, 1995),
                NightSettings{20, VisibilityMode::kStarUp, ColumnMode{c.mode}});
    ASSERT_EQ(port.chunks().size(), 4u);
    EXPECT_EQ(port.chunks()[0], std::string(c.dateIndent, ' ') + "CT  12/13.10.1995");
    EXPECT_EQ(port.chunks()[2].size(), c.heading + 1);
    EXPECT_EQ(port.chunks()[3], std::string(c.separator, '-') + "\r");
    EXPECT_EQ(LineOf(kBeta, 22.41, VisibilityMark::kPlus, 16.26, 31.51, ColumnMode{c.mode}).size(), c.line);
  }
  EXPECT_EQ(LineOf(kBeta, 22.41, VisibilityMark::kWhole, 16.26, 31.51, ColumnMode::kPeriodAndRiseSet),
            "\xfe BETA Per   1     17.36    22.24    03.12       2.1    3.4      2.87    9.6     16.15    7.30");
}

// The second day is the first plus one, under the first day's month and year, so the end of a
// month gives 31/32.10 and 28/29.02 rather than a date in the next month.
TEST(NightReport, DateAndAltitudeForms) {
  const struct {
    double day, month, year, altitude;
    const char* date;
    const char* altitudeText;
  } cases[] = {
      {31, 10, 1995, 20, "        UT  31/32.10.1995", "h=20\r\r"},
      {28, 2, 1995, -5, "        UT  28/29.02.1995", "h=-5\r\r"},
      {5, 3, 1995, 45, "        NE  05/06.03.1995", "h=45\r\r"},
  };
  for (const auto& c : cases) {
    MemoryReportPort port;
    NightReport(port, catalog::StarTable{}, DayFromDate(c.day, c.month, c.year),
                NightSettings{c.altitude, VisibilityMode::kStarUp, ColumnMode::kRiseSet});
    EXPECT_EQ(port.chunks()[0], c.date);
    EXPECT_TRUE(port.chunks()[1].ends_with(std::string("       ") + c.altitudeText)) << port.chunks()[1];
  }
}

// Default settings give an altitude of 20 and the indented layout.
TEST(NightReport, TwilightIsTruncatedNotRounded) {
  MemoryReportPort port;
  NightReport(port, catalog::StarTable{}, DayFromDate(21, 6, 1995), NightSettings{});
  EXPECT_EQ(port.chunks()[1], "        SOUMRAK   21.56 - 02.03       h=20\r\r");
  MemoryReportPort december;
  NightReport(december, catalog::StarTable{}, DayFromDate(22, 12, 1995), NightSettings{});
  EXPECT_EQ(december.chunks()[1], "        SOUMRAK   17.23 - 06.36       h=20\r\r");
  // 0.999 of an hour is 59.94 minutes. Rounding would carry it to 08.00.
  EXPECT_EQ(ClockText(7.999), "07.59");
  EXPECT_EQ(ClockText(0), "00.00");
}

// Words replace the times when rise and set are 13 and 35 (never sets) or both 13 (never rises). A
// rise at exactly 24 stays 24.00, while 31.5 wraps to 7.30. A catalog duration of 0 leaves T1 and
// T2 blank, though its own column still shows 0.0. In the last case T1 is 0.21 - 0.5 = -0.29,
// which wraps to 23.71 and prints as 23.42.
TEST(NightReport, RiseSetTextsAndTheEdgesOfTheClock) {
  const catalog::StarRecord noDuration = StarOf("LONG Cyg 8.0 9.0 50000.1 4 0 20 40 2\r\n");
  const catalog::StarRecord hourLong = StarOf("SHRT Cyg 8.0 9.0 50000.1 0.5 1 20 40 3\r\n");
  const struct {
    const char* what;
    const catalog::StarRecord& star;
    double h, rise, set;
    std::uint16_t mode;
    const char* line;
  } cases[] = {
      {"never sets", kBeta, 22.41, 13, 35, 2,
       "+ BETA Per   1     17.36    22.24    03.12       2.1    3.4     nezapadajici"},
      {"never rises", kBeta, 22.41, 13, 13, 2,
       "+ BETA Per   1     17.36    22.24    03.12       2.1    3.4     nevychazejici"},
      {"rise at midnight, set at 7.30", kBeta, 22.41, 24, 31.5, 2,
       "+ BETA Per   1     17.36    22.24    03.12       2.1    3.4     24.00    7.30"},
      {"a 48-hour minimum has no ends on the clock", noDuration, 22.5, 16, 30, 1,
       "+ LONG Cyg   2              22.30                8.0    9.0      4.00    0.0"},
      {"an hour-long minimum just after midnight", hourLong, 0.21, 16, 30, 0,
       "+ SHRT Cyg   3     23.42    00.12    00.42       8.0    9.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineOf(c.star, c.h, VisibilityMark::kPlus, c.rise, c.set, ColumnMode{c.mode}), c.line) << c.what;
  }
}

// 9.25 is exact in binary, so it is a true tie, and it goes up to 9.3 where rounding to even would
// give 9.2. The huge minimum overruns its column and touches the number before it, since digits
// are kept at the cost of alignment.
TEST(NightReport, NumbersAreRoundedHalfAwayFromZeroAndNeverCut) {
  const catalog::StarRecord star = StarOf("BIG  Ori 9.25 1e20 50000.1 0.5 1 20 40 3\r\n");
  const std::string line = LineOf(star, 0.21, VisibilityMark::kPlus, 16, 30, ColumnMode::kNone);
  EXPECT_EQ(line, "+ BIG  Ori   3     23.42    00.12    00.42       9.3100000000000000000000.0");
}

// The extra 30 seconds keep each time clear of the minute's edge. As minutes are cut, a tiny error
// below an exact 18.00 would print 17.59.
TEST(NightReport, AQuarterDayStarHasItsMinimaInTimeOrder) {
  // Epoch 30 s after 05:00 UT of 21 December 1995: minima at 18.00, 00.00, 06.00 and 12.00 on
  // the report clock; the first three lie in the dark part of that night.
  const catalog::StarTable table = TableOf("FAST Lyr 9.0 9.8 50072.70868 0.25 1 18.9 80 3\r\n");
  MemoryReportPort port;
  NightReport(port, table, DayFromDate(21, 12, 1995),
              NightSettings{20, VisibilityMode::kEveryMinimum, ColumnMode::kNone});
  // Each star line is a chunk of its own, after the four of the heading.
  const std::vector<std::string> lines(port.chunks().begin() + 4, port.chunks().end());
  const std::vector<std::string> expected = {
      "\xfe FAST Lyr   3     17.30    18.00    18.30       9.0    9.8\r",
      "\xfe FAST Lyr   3     23.30    00.00    00.30       9.0    9.8\r",
      "\xfe FAST Lyr   3     05.30    06.00    06.30       9.0    9.8\r",
  };
  EXPECT_EQ(lines, expected);
}

// WIDE lasts 14 hours, from 17.00 to 07.00, so it gets the plus. UP lasts one hour around midnight
// and gets the whole mark, and DOWN gets a blank. Mode 0 lists all three, modes 1 and 3 leave out
// the blank, mode 2 keeps the whole minimum alone, and mode 4 lists none.
TEST(NightReport, VisibilityModesChooseTheLines) {
  // The same minimum (00.00 on the report clock) of three stars: never below 20 degrees, never
  // above it, and one whose minimum begins before the end of twilight.
  const catalog::StarTable table = TableOf(
      "UP   Dra 9.0 9.8 50073.45868 2 1 18.9 80 1\r\n"
      "DOWN Sco 9.0 9.8 50073.45868 2 1 18.9 -60 1\r\n"
      "WIDE Dra 9.0 9.8 50073.45868 2 14 18.9 80 1\r\n");
  const struct {
    std::uint8_t mode;
    const char* marks;
  } cases[] = {{0, "\xfe +"}, {1, "\xfe+"}, {2, "\xfe"}, {3, "\xfe+"}, {4, ""}};
  for (const auto& c : cases) {
    MemoryReportPort port;
    NightReport(port, table, DayFromDate(21, 12, 1995), NightSettings{20, VisibilityMode{c.mode}, ColumnMode::kNone});
    std::string marks;
    // The first character of a line is its visibility mark.
    for (std::size_t i = 4; i < port.chunks().size(); ++i) marks += port.chunks()[i][0];
    EXPECT_EQ(marks, c.marks) << "visibility mode " << int{c.mode};
  }
}

TEST(NightRangeReport, NightsAreSeparatedAndTheReportEnds) {
  const double first = DayFromDate(12, 10, 1995);
  MemoryReportPort port;
  NightRangeReport(port, catalog::StarTable{}, first, first + 2, NightSettings{});
  // Four chunks for each of three nights, two separators between them and the empty closing chunk
  // make 15. The second night therefore starts at chunk 5 and the third at chunk 10.
  ASSERT_EQ(port.chunks().size(), 4u * 3 + 2 + 1);
  EXPECT_EQ(port.chunks()[4], "\r\r\r");
  EXPECT_EQ(port.chunks()[5], "        PA  13/14.10.1995");
  EXPECT_EQ(port.chunks()[10], "        SO  14/15.10.1995");
  EXPECT_EQ(port.chunks().back(), "");
  EXPECT_EQ(port.drainCalls(), 2);  // only when another night follows

  // A last night before the first still gives the first night, with no separator and no reading of
  // keys.
  MemoryReportPort backwards;
  NightRangeReport(backwards, catalog::StarTable{}, first, first - 5, NightSettings{});
  ASSERT_EQ(backwards.chunks().size(), 5u);
  EXPECT_EQ(backwards.chunks()[0], "        CT  12/13.10.1995");
  EXPECT_EQ(backwards.chunks().back(), "");
  EXPECT_EQ(backwards.drainCalls(), 0);
}

// The separator is written before the keys are read, so a stopped report has 4 + 1 chunks and then
// the closing one. Esc counts even behind another key in the same batch.
TEST(NightRangeReport, EscBetweenNightsEndsTheReportAfterTheNightInProgress) {
  const double first = DayFromDate(12, 10, 1995);
  MemoryReportPort port;
  port.keyBatches = {{'x', kEscKey}};
  NightRangeReport(port, catalog::StarTable{}, first, first + 5, NightSettings{});
  ASSERT_EQ(port.chunks().size(), 6u);
  EXPECT_EQ(port.chunks()[4], "\r\r\r");
  EXPECT_EQ(port.chunks()[5], "");

  MemoryReportPort other;
  other.keyBatches = {{'x'}};  // any other key is consumed and ignored
  NightRangeReport(other, catalog::StarTable{}, first, first + 1, NightSettings{});
  EXPECT_EQ(other.chunks().size(), 4u * 2 + 1 + 1);
}

// A line takes 60 characters with its CR, so even one line for each of the 40 stars would need
// 2400. The limit of 1000 is thus reached inside the first night.
TEST(NightRangeReport, AFullWindowAbortsTheReport) {
  std::string catalogText;
  for (int i = 0; i < 40; ++i) catalogText += "FAST Lyr 9.0 9.8 50072.75 0.25 1 18.9 80 3\r\n";
  const catalog::StarTable table = TableOf(catalogText);
  const double first = DayFromDate(21, 12, 1995);
  MemoryReportPort full(1000);
  NightRangeReport(full, table, first, first + 3, NightSettings{20, VisibilityMode::kEveryMinimum, ColumnMode::kNone});
  EXPECT_TRUE(full.ReportAborted());
  EXPECT_LE(full.text().size(), 1000u);
  EXPECT_EQ(full.text().find("22/23.12.1995"), std::string::npos);  // no later night
  EXPECT_NE(full.chunks().back(), "");                              // and no closing chunk
}

// Near this value, about 3.6e16 days, neighbouring doubles are 8 apart. Adding one day or the
// period of 2.867343 days rounds back to the same number, while adding 10 does move it, so the
// last night differs from the first. Loops that wait for such a sum to grow would never finish,
// and the closing chunk shows that the report returned normally.
TEST(NightRangeReport, DatesTooFarOffToStepThroughStillEnd) {
  // A day value so large that adding a period no longer changes it.
  const astro::DayValue first = astro::DayFromDate(4, 1, 99599549350748.0);
  MemoryReportPort port;
  NightRangeReport(port, TableOf("BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1\r\n"), first, first + 10,
                   NightSettings{20, VisibilityMode::kEveryMinimum, ColumnMode::kPeriodAndRiseSet});
  EXPECT_EQ(port.chunks().back(), "");
}

}  // namespace
}  // namespace nokturn::reports
