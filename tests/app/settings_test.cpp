/*
 * Checks how the start-up settings are built from a date text and a day name, and how the dates in
 * them follow a moving today. StartUpSettings fills today and the dates derived from it; the tests
 * then set the sky model and zone and call UpdateToday with fixed clock values, so no result
 * depends on the real clock. The model and zone have to be set first, because they decide which
 * day a clock value belongs to. FirstDayNamed reads today from the same settings.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "astro/calendar.h"
#include "astro/date_text.h"
#include "sky/zone.h"

namespace nokturn::app {
namespace {

// The star range ends 28 days on, a multiple of seven, so its end keeps the day name: Tuesday 22
// December leads to Tuesday 19 January.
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

// 3 + 28 = 31, so the range ends on the last day of July and must not be carried into August.
TEST(StartUpSettings, LastStarDayAcrossAMonthEndAndFontSwitchedOff) {
  const Settings s = StartUpSettings("/d/", "X.DAT", false, "03.07.1995", "PO");
  EXPECT_FALSE(s.installFont);
  EXPECT_EQ(s.starTo.text, "31. 7.1995");
  EXPECT_EQ(s.starTo.dayName, "PO");
}

// A night goes by the date of its evening, so under the true sky today changes at local noon, not
// at midnight. The zone's summer time counts: 1774778400 is 10:00 UTC on 29 March, noon in Prague,
// while a fixed +01:00 would make it 11:00 and still give the 28th.
TEST(UpdateToday, UnderTheTrueSkyTheNightInProgressOnTheZonesClock) {
  const struct {
    const char* zone;
    std::time_t now;
    const char* today;
    const char* dayName;
  } cases[] = {
      {"Europe/Prague", 1797982200, "22.12.2026", "UT"},     // 00:30 of the 23rd: still the night before
      {"Europe/Prague", 1798023599, "22.12.2026", "UT"},     // 11:59:59
      {"Europe/Prague", 1798023600, "23.12.2026", "ST"},     // noon: the next night begins
      {"America/New_York", 1797994800, "22.12.2026", "UT"},  // 22:00 of the 22nd there, 23rd in UTC
      {"-10:00", 1797969600, "21.12.2026", "PO"},
      {"Europe/Prague", 1782945000, "01.07.2026", "ST"},  // 00:30 of the 2nd in summer time
      {"Europe/Prague", 1774778399, "28.03.2026", "SO"},  // 11:59:59 summer time, the clock gone forward
      {"Europe/Prague", 1774778400, "29.03.2026", "NE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.now));
    // A start date that no case expects, so the first UpdateToday has a change to report.
    Settings s = StartUpSettings("/", "katal.dat", false, "01.01.2000", "SO");
    s.lasting.sky.model = settings::SkyModel::kTrue;
    s.lasting.sky.zone = *sky::ParseZone(c.zone);
    EXPECT_TRUE(UpdateToday(s, c.now));
    EXPECT_EQ(s.today.text, c.today);
    EXPECT_EQ(s.today.dayName, c.dayName);
    EXPECT_EQ(s.today.dayValue, astro::DayFromText(c.today));
    EXPECT_FALSE(UpdateToday(s, c.now)) << "the same today again";
  }
}

// A date still at its default moves with today; one set to something else stays.
TEST(UpdateToday, TheDatesAtTheirDefaultsMoveAndTheChosenOnesStay) {
  Settings s = StartUpSettings("/", "katal.dat", false, "22.12.2026", "UT");
  const DateSetting chosen{"01.01.2027", "PA", astro::DayFromDate(1, 1, 2027)};
  s.nightDate = chosen;
  s.lasting.sky.model = settings::SkyModel::kTrue;
  s.lasting.sky.zone = *sky::ParseZone("-10:00");
  ASSERT_TRUE(UpdateToday(s, 1797969600));  // 10:00 of the 22nd there
  EXPECT_EQ(s.today.text, "21.12.2026");
  for (const DateSetting* d : {&s.nightsUntil, &s.starFrom}) {
    EXPECT_EQ(d->text, "21.12.2026");
    EXPECT_EQ(d->dayName, "PO");
  }
  EXPECT_EQ(s.starTo.text, "18. 1.2027");  // blank-padded, as at start-up
  EXPECT_EQ(s.starTo.dayName, "PO");
  EXPECT_EQ(s.nightDate.text, chosen.text);
  s.starFrom = chosen;                                 // one end of the range chosen: the other still follows
  s.lasting.sky.model = settings::SkyModel::kClassic;  // back: the day the run started, whatever the clock
  ASSERT_TRUE(UpdateToday(s, 1797969600 + 86400 * 3));
  EXPECT_EQ(s.today.text, "22.12.2026");
  EXPECT_EQ(s.nightsUntil.text, "22.12.2026");
  // Counted from today, not from the chosen start of the range, which would give 29. 1.2027.
  EXPECT_EQ(s.starTo.text, "19. 1.2027");
  EXPECT_EQ(s.starFrom.text, chosen.text);
  EXPECT_FALSE(UpdateToday(s, 0));
}

// The result is the nearest such day, today included: on a Friday the offset to Friday is 0, on a
// Saturday it is 6. The seven dates run from Monday to Sunday, so each weekday is tried as today.
TEST(FirstDayNamed, FridayAndSaturdayFromEachWeekday) {
  struct Case {
    const char* today;
    const char* name;
    int fridayOffset;
    int saturdayOffset;
  };
  const std::vector<Case> cases = {
      {"21.12.2026", "PO", 4, 5}, {"22.12.2026", "UT", 3, 4}, {"23.12.2026", "ST", 2, 3}, {"24.12.2026", "CT", 1, 2},
      {"25.12.2026", "PA", 0, 1}, {"26.12.2026", "SO", 6, 0}, {"27.12.2026", "NE", 5, 6},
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
