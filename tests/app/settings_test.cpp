#include "app/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "astro/calendar.h"

namespace nokturn::app {
namespace {

TEST(StartUpSettings, TodayAndTheDatesDerivedFromIt) {
  const Settings s = StartUpSettings("/opt/nokturn/", "KATAL.DAT", true, "22.12.2026", "UT");
  EXPECT_EQ(s.programDir, "/opt/nokturn/");
  EXPECT_EQ(s.catalogPath, "/opt/nokturn/KATAL.DAT");
  EXPECT_TRUE(s.installFont);
  const double today = astro::DayFromDate(22, 12, 2026);
  for (const DateSetting* d : {&s.today, &s.nightDate, &s.nightsUntil, &s.starFrom}) {
    EXPECT_EQ(d->text, "22.12.2026");
    EXPECT_EQ(d->dayName, "UT");
    EXPECT_EQ(d->dayValue, today);
  }
  // Four weeks later, blank-padded, with its own day name.
  EXPECT_EQ(s.starTo.text, "19. 1.2027");
  EXPECT_EQ(s.starTo.dayName, "UT");
  EXPECT_EQ(s.starTo.dayValue, today + 28.0);
  EXPECT_EQ(s.starName, "BETA Per");
  EXPECT_EQ(s.minAltitude, 20.0);
  EXPECT_EQ(s.altitudeText, "20");
  EXPECT_EQ(s.visibilityMode, 1);
  EXPECT_EQ(s.columnMode, 2);
}

TEST(StartUpSettings, LastStarDayAcrossAMonthEndAndFontSwitchedOff) {
  const Settings s = StartUpSettings("/d/", "X.DAT", false, "03.07.1995", "PO");
  EXPECT_FALSE(s.installFont);
  EXPECT_EQ(s.starTo.text, "31. 7.1995");
  EXPECT_EQ(s.starTo.dayName, "PO");
}

TEST(FirstDayNamed, FridayAndSaturdayFromEachWeekday) {
  struct Case {
    const char* today;
    const char* name;
    int fridayOffset;
    int saturdayOffset;
  };
  const std::vector<Case> cases = {
      {"21.12.2026", "PO", 4, 5}, {"22.12.2026", "UT", 3, 4}, {"23.12.2026", "ST", 2, 3},
      {"24.12.2026", "CT", 1, 2}, {"25.12.2026", "PA", 0, 1}, {"26.12.2026", "SO", 6, 0},
      {"27.12.2026", "NE", 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    const Settings s = StartUpSettings("/", "katal.dat", true, c.today, c.name);
    EXPECT_EQ(FirstDayNamed(s, "PA"), s.today.dayValue + c.fridayOffset);
    EXPECT_EQ(FirstDayNamed(s, "SO"), s.today.dayValue + c.saturdayOffset);
  }
}

}  // namespace
}  // namespace nokturn::app
