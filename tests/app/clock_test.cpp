/*
 * Checks how ClockText writes a reading of year, month, day, weekday (0 is Sunday), hour, minute
 * and second: two letters for the weekday, then the date and time in fixed columns.
 */
#include "app/clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/code_page.h"

namespace nokturn::app {
namespace {

TEST(ClockText, Cases) {
  struct Case {
    ClockReading reading;
    std::string text;  // as the screen shows it
  };
  const std::vector<Case> cases = {
      {{1995, 7, 5, 3, 21, 3, 9}, "ST 05.07.1995  21:03:09"},
      {{2026, 12, 24, 4, 0, 0, 0}, "ČT 24.12.2026  00:00:00"},
      {{2027, 1, 1, 5, 23, 59, 59}, "PÁ 01.01.2027  23:59:59"},
      {{2026, 12, 22, 2, 9, 5, 7}, "ÚT 22.12.2026  09:05:07"},
      {{2026, 12, 27, 0, 12, 30, 0}, "NE 27.12.2026  12:30:00"},
      {{995, 3, 4, 6, 1, 2, 3}, "SO 04.03. 995  01:02:03"},  // the year in four columns
  };
  for (const Case& c : cases) {
    // ClockText returns Kamenický bytes; the expected texts are UTF-8.
    EXPECT_EQ(text::Utf8FromKamenicky(ClockText(c.reading)), c.text);
  }
}

}  // namespace
}  // namespace nokturn::app
