// Number forms of the report lines: rounding from the shortest decimal form, widths, chunks.
#include "reports/report_line.h"

#include <gtest/gtest.h>

#include <string>

namespace nokturn::reports {
namespace {

// Copies the text out, since the line that view() looks into ends with this call.
std::string Fixed(double value, int decimals, int width, char pad = ' ') {
  ReportLine line;
  line.AppendFixed(value, decimals, width, pad);
  return std::string(line.view());
}

// 2.675 is stored slightly below its decimal form, so rounding the binary value would give 2.67;
// the expected 2.68 needs the shortest decimal digits. A width is a minimum, and a negative value
// that rounds to zero loses its sign.
TEST(ReportLine, FixedRoundsHalfAwayFromZeroAndNeverCuts) {
  const struct {
    double value;
    int decimals, width;
    const char* text;
  } cases[] = {
      {2.12, 1, 10, "       2.1"},
      {3.39, 1, 7, "    3.4"},
      {9.25, 1, 0, "9.3"},
      {10.75, 1, 0, "10.8"},
      {8.95, 1, 0, "9.0"},
      {2.675, 2, 0, "2.68"},
      {-2.675, 2, 0, "-2.68"},
      {0.05, 1, 0, "0.1"},
      {9.96, 1, 4, "10.0"},
      {-0.04, 1, 0, "0.0"},
      {-5, 0, 0, "-5"},
      {-0.4, 0, 0, "0"},
      {0.5, 0, 0, "1"},
      {2.867343, 3, 6, " 2.867"},
      {0, 1, 4, " 0.0"},
      {1e20, 1, 0, "100000000000000000000.0"},
      {5, 0, 2, "05"},
      {19.45, 2, 10, "     19.45"},
      {123456.5, 0, 0, "123457"},
      {1e-300, 2, 0, "0.00"},
  };
  for (const auto& c : cases) {
    // The pad follows from the width: only the row of width 2 is filled with zeros, giving "05".
    EXPECT_EQ(Fixed(c.value, c.decimals, c.width, c.width == 2 ? '0' : ' '), c.text)
        << c.value << " with " << c.decimals << " decimals in " << c.width;
  }
}

// 7.999 hours is 7 h 59.94 min and stays 07.59, while 24 is not wrapped to 00.00.
TEST(ReportLine, ClockTextTruncates) {
  const struct {
    double hours;
    const char* text;
  } cases[] = {{7.999, "07.59"},   {21.9392, "21.56"}, {2.0608, "02.03"},
               {23.9999, "23.59"}, {0.5, "00.30"},     {24, "24.00"}};
  for (const auto& c : cases) EXPECT_EQ(ClockText(c.hours), c.text) << c.hours;
}

TEST(ReportLine, LongLinesGoOutInChunksOfAtMost255Bytes) {
  MemoryReportPort port;
  ReportLine line;
  line.Append('x', 600);
  line.Send(port);
  // 600 bytes split as 255 + 255 + 90; a fatal check, because chunks()[0] is read next.
  ASSERT_EQ(port.chunks().size(), 3u);
  EXPECT_EQ(port.chunks()[0].size(), kMaxChunk);
  EXPECT_EQ(port.text(), std::string(600, 'x'));
  // Sending also empties the line.
  EXPECT_TRUE(line.view().empty());
}

}  // namespace
}  // namespace nokturn::reports
