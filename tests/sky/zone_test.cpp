// Time zones: what the user may type, offsets with daylight saving, clock times that a change
// skips or shows twice, and the nights on which the clock changes, in three hemispheres' rules.
#include "sky/zone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sky/instant.h"

namespace nokturn::sky {
namespace {

constexpr double kSecondTolerance = 1e-3 / 86400;  // a millisecond, in days

double Utc(int y, int mo, int d, int h = 0, int mi = 0) { return UtcDayFromCivil({y, mo, d, h, mi, 0}); }

// The failure is recorded with EXPECT because an ASSERT cannot return from a function that gives
// back a value; the caller then goes on with a default Zone.
Zone Parsed(const std::string& text) {
  const std::optional<Zone> zone = ParseZone(text);
  EXPECT_TRUE(zone.has_value()) << text;
  return zone.value_or(Zone{});
}

// The day value of a civil date's midnight, as an evening date.
double Evening(int y, int mo, int d) { return Utc(y, mo, d); }

TEST(Zone, TextsThatNameAZoneAndTheirNames) {
  const struct {
    // The Unicode minus stands in a literal of its own below, because a \x escape takes in all hex
    // digits that follow it and would swallow the 05.
    const char* typed;
    const char* name;
    // Seconds to add to UTC in January: Sydney then has summer time, 11 h or 39600 s. The sign in
    // Etc/GMT+5 is reversed by the naming rule of those zones, so it is 5 h behind UTC.
    int offsetSeconds;
  } cases[] = {
      {"UTC", "UTC", 0},
      {"+01:00", "+01:00", 3600},
      {"-05:30", "-05:30", -19800},
      {"\xE2\x88\x92"
       "05:30",
       "-05:30", -19800},  // the Unicode minus
      {"+00:00", "+00:00", 0},
      {"-00:00", "+00:00", 0},
      {"+14:00", "+14:00", 50400},
      {"-12:00", "-12:00", -43200},
      {"Europe/Prague", "Europe/Prague", 3600},  // in January
      {"America/New_York", "America/New_York", -18000},
      {"Australia/Sydney", "Australia/Sydney", 39600},
      {"Asia/Kolkata", "Asia/Kolkata", 19800},
      {"Etc/GMT+5", "Etc/GMT+5", -18000},
  };
  const double january = Utc(2026, 1, 15, 12);
  for (const auto& c : cases) {
    const std::optional<Zone> zone = ParseZone(c.typed);
    ASSERT_TRUE(zone.has_value()) << c.typed;
    EXPECT_EQ(zone->Name(), c.name) << c.typed;
    EXPECT_EQ(zone->OffsetSecondsAt(january), c.offsetSeconds) << c.typed;
  }
}

TEST(Zone, TextsThatNameNone) {
  // Names must match letter for letter, and offsets need a sign, two digits, a colon and two
  // digits, with nothing around them. +14:00 is accepted above, so +14:01 marks the upper bound to
  // the minute. Texts that look like paths are turned down even if such a file exists.
  for (const char* typed : {"",
                            "utc",
                            "Europe/Nowhere",
                            "europe/prague",
                            "+1:00",
                            "+01:60",
                            "+14:01",
                            "+15:00",
                            "01:00",
                            "+0100",
                            "+01:00 ",
                            " UTC",
                            "+01:00:00",
                            "--01:00",
                            "\xE2\x88\x92",
                            "../../etc/passwd",
                            "/etc/localtime",
                            "Europe/Prague\n",
                            "Europe/Prague/",
                            "Europe\\Prague"}) {
    EXPECT_FALSE(ParseZone(typed).has_value()) << '"' << typed << '"';
  }
  // The length keeps the zero byte and the x in the string; without it the text would end at UTC
  // and name a valid zone.
  EXPECT_FALSE(ParseZone(std::string("UTC\0x", 5)).has_value());
  EXPECT_FALSE(ParseZone(std::string(200, 'A')).has_value());
}

TEST(Zone, OffsetsFollowDaylightSaving) {
  const struct {
    const char* zone;
    // Each change is tried one minute before and at the very moment, which already has the new
    // offset. Times such as 01:00 are no exact fraction of a day in binary, so the lookup must not
    // take a value rounded slightly low for one before the change.
    double utc;
    int offsetSeconds;
  } cases[] = {
      {"Europe/Prague", Utc(2026, 3, 29, 0, 59), 3600},  // the change is at 01:00 UTC
      {"Europe/Prague", Utc(2026, 3, 29, 1, 0), 7200},
      {"Europe/Prague", Utc(2026, 10, 25, 0, 59), 7200},
      {"Europe/Prague", Utc(2026, 10, 25, 1, 0), 3600},
      {"America/New_York", Utc(2026, 3, 8, 6, 59), -18000},  // 02:00 EST
      {"America/New_York", Utc(2026, 3, 8, 7, 0), -14400},
      {"America/New_York", Utc(2026, 11, 1, 5, 59), -14400},  // 02:00 EDT
      {"America/New_York", Utc(2026, 11, 1, 6, 0), -18000},
      {"Australia/Sydney", Utc(2026, 4, 4, 15, 59), 39600},  // 03:00 AEDT on 5 April
      {"Australia/Sydney", Utc(2026, 4, 4, 16, 0), 36000},
      {"Australia/Sydney", Utc(2026, 10, 3, 15, 59), 36000},  // 02:00 AEST on 4 October
      {"Australia/Sydney", Utc(2026, 10, 3, 16, 0), 39600},
      {"+01:00", Utc(2026, 7, 1), 3600},  // a fixed offset has no summer time
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parsed(c.zone).OffsetSecondsAt(c.utc), c.offsetSeconds) << c.zone << " at " << c.utc;
  }
}

TEST(Zone, LocalClockAndBack) {
  const Zone prague = Parsed("Europe/Prague");
  const Zone kolkata = Parsed("Asia/Kolkata");
  const Zone minus = Parsed("-05:30");
  const struct {
    const Zone& zone;
    double utc;
    double local;
  } cases[] = {
      {prague, Utc(2026, 1, 15, 22, 15), Utc(2026, 1, 15, 23, 15)},
      {prague, Utc(2026, 7, 15, 22, 15), Utc(2026, 7, 16, 0, 15)},  // the local date is the next day
      {kolkata, Utc(2026, 12, 31, 20, 0), Utc(2027, 1, 1, 1, 30)},
      {minus, Utc(2026, 1, 1, 3, 0), Utc(2025, 12, 31, 21, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone.Name() << " at " << c.utc);
    EXPECT_NEAR(c.zone.LocalDayFromUtc(c.utc), c.local, kSecondTolerance);
    // The way back is unique for these times because none lies in an hour that a change skips or
    // repeats.
    EXPECT_NEAR(c.zone.UtcDayFromLocal(c.local), c.utc, kSecondTolerance);
  }
}

TEST(Zone, SkippedAndDoubledClockTimesTakeTheOffsetBeforeTheChange) {
  const Zone prague = Parsed("Europe/Prague");
  // 02:30 on 29 March 2026 does not exist: read in winter time, it is 03:30 summer time.
  EXPECT_NEAR(prague.UtcDayFromLocal(Utc(2026, 3, 29, 2, 30)), Utc(2026, 3, 29, 1, 30), kSecondTolerance);
  // 02:30 on 25 October 2026 is shown twice: its first showing, in summer time.
  EXPECT_NEAR(prague.UtcDayFromLocal(Utc(2026, 10, 25, 2, 30)), Utc(2026, 10, 25, 0, 30), kSecondTolerance);
  const Zone sydney = Parsed("Australia/Sydney");
  // The same rule in the south: 02:30 on 4 October is skipped and read at +10 h, which gives 16:30
  // UTC the day before, when the clock shows 03:30.
  EXPECT_NEAR(sydney.UtcDayFromLocal(Utc(2026, 10, 4, 2, 30)), Utc(2026, 10, 3, 16, 30), kSecondTolerance);
  // 02:30 on 5 April comes twice; the first showing is at +11 h, so 15:30 UTC and not 16:30.
  EXPECT_NEAR(sydney.UtcDayFromLocal(Utc(2026, 4, 5, 2, 30)), Utc(2026, 4, 4, 15, 30), kSecondTolerance);
}

TEST(Zone, NightsRunFromLocalNoonToLocalNoonAlsoWhenTheClockChanges) {
  const struct {
    const char* zone;
    double evening;
    double startUtc, endUtc;
    // From noon to noon by the local clock: Prague's noon is 11:00 UTC on 28 March 2026 and 10:00
    // UTC on the 29th, which leaves 23 hours.
    double hours;
  } cases[] = {
      {"Europe/Prague", Evening(2026, 1, 10), Utc(2026, 1, 10, 11), Utc(2026, 1, 11, 11), 24},
      {"Europe/Prague", Evening(2026, 3, 28), Utc(2026, 3, 28, 11), Utc(2026, 3, 29, 10), 23},
      {"Europe/Prague", Evening(2026, 10, 24), Utc(2026, 10, 24, 10), Utc(2026, 10, 25, 11), 25},
      {"America/New_York", Evening(2026, 3, 7), Utc(2026, 3, 7, 17), Utc(2026, 3, 8, 16), 23},
      {"America/New_York", Evening(2026, 10, 31), Utc(2026, 10, 31, 16), Utc(2026, 11, 1, 17), 25},
      {"Australia/Sydney", Evening(2026, 4, 4), Utc(2026, 4, 4, 1), Utc(2026, 4, 5, 2), 25},
      {"Australia/Sydney", Evening(2026, 10, 3), Utc(2026, 10, 3, 2), Utc(2026, 10, 4, 1), 23},
      // After 2037, where the compiled tzdata stops listing the changes, the rules go on.
      {"Europe/Prague", Evening(2040, 3, 24), Utc(2040, 3, 24, 11), Utc(2040, 3, 25, 10), 23},
      {"America/New_York", Evening(2040, 3, 10), Utc(2040, 3, 10, 17), Utc(2040, 3, 11, 16), 23},
      {"Australia/Sydney", Evening(2040, 3, 31), Utc(2040, 3, 31, 1), Utc(2040, 4, 1, 2), 25},
      {"Europe/Prague", Evening(9999, 10, 30), Utc(9999, 10, 30, 10), Utc(9999, 10, 31, 11), 25},
      {"-05:30", Evening(2026, 6, 1), Utc(2026, 6, 1, 17, 30), Utc(2026, 6, 2, 17, 30), 24},
      {"UTC", Evening(2026, 6, 1), Utc(2026, 6, 1, 12), Utc(2026, 6, 2, 12), 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << ", evening " << c.evening);
    const Zone zone = Parsed(c.zone);
    // The end of one night and the start of the next are compared exactly below, so NightOf must
    // reach the same double for a noon from either side.
    const NightWindow night = NightOf(zone, c.evening);
    EXPECT_NEAR(night.startUtcDay, c.startUtc, kSecondTolerance);
    EXPECT_NEAR(night.endUtcDay, c.endUtc, kSecondTolerance);
    EXPECT_NEAR((night.endUtcDay - night.startUtcDay) * 24, c.hours, 1e-6);
    // The night in progress: from its noon on, up to the next noon, also after midnight.
    EXPECT_EQ(EveningDateAt(zone, night.startUtcDay), c.evening);
    // In these nights the changes come after midnight, so half a day past noon the clock shows
    // 0:00 of the next date, yet the evening stays the same.
    EXPECT_EQ(EveningDateAt(zone, night.startUtcDay + 0.5), c.evening);
    EXPECT_EQ(EveningDateAt(zone, night.endUtcDay - 1.0 / 86400), c.evening);
    // The end belongs to the next night, so endUtcDay itself must read as local noon and not,
    // through rounding, as an instant short of it.
    EXPECT_EQ(EveningDateAt(zone, night.endUtcDay), c.evening + 1);
    // Consecutive nights meet.
    EXPECT_EQ(NightOf(zone, c.evening + 1).startUtcDay, night.endUtcDay);
  }
}

TEST(Zone, HalfPastMidnightBelongsToTheNightThatBeganTheEveningBefore) {
  const Zone prague = Parsed("Europe/Prague");
  EXPECT_EQ(EveningDateAt(prague, Utc(2026, 3, 28, 23, 30)), Evening(2026, 3, 28));  // 00:30 CET on the 29th
  EXPECT_EQ(EveningDateAt(prague, Utc(2026, 3, 29, 9, 59)), Evening(2026, 3, 28));   // 11:59 CEST
  // With the winter offset this would read 11:00 and still belong to the 28th; the change during
  // the night moves noon to 10:00 UTC.
  EXPECT_EQ(EveningDateAt(prague, Utc(2026, 3, 29, 10, 0)), Evening(2026, 3, 29));   // noon
}

TEST(Zone, YearsOneAnd9999) {
  const Zone prague = Parsed("Europe/Prague");
  // Before standard time Prague kept its local mean time, 0:57:44 ahead of Greenwich.
  EXPECT_EQ(prague.OffsetSecondsAt(Utc(1, 7, 1)), 3464);
  EXPECT_EQ(prague.OffsetSecondsAt(Utc(9999, 1, 15)), 3600);
  EXPECT_EQ(prague.OffsetSecondsAt(Utc(9999, 7, 15)), 7200);
  const Zone newYork = Parsed("America/New_York");
  for (const Zone* zone : {&prague, &newYork}) {
    // The last evening is 30 December, since the night of 31 December 9999 would end at noon on 1
    // January 10000, beyond kLastUtcDay.
    for (const double evening : {Evening(1, 1, 1), Evening(1, 6, 30), Evening(9999, 6, 30), Evening(9999, 12, 30)}) {
      SCOPED_TRACE(testing::Message() << zone->Name() << ", evening " << evening);
      const NightWindow night = NightOf(*zone, evening);
      EXPECT_NEAR((night.endUtcDay - night.startUtcDay) * 24, 24, 1e-6);
      // The start is checked through the local clock because the mean-time offsets of year 1 put
      // noon at no round UTC hour.
      EXPECT_NEAR(zone->LocalDayFromUtc(night.startUtcDay), evening + 0.5, kSecondTolerance);
      EXPECT_EQ(EveningDateAt(*zone, night.startUtcDay + 0.5), evening);
    }
  }
}

}  // namespace
}  // namespace nokturn::sky
