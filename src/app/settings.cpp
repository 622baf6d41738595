/*
 * Builds the start-up settings and moves the default dates along when today changes. Every default
 * date derives from today, and no flag records whether a date is still at its default: that is
 * judged by comparing day values. So the start-up code and the update must derive the dates in the
 * same way.
 */
#include "app/settings.h"

#include "astro/calendar.h"
#include "astro/date_text.h"
#include "reports/true_sky.h"

namespace nokturn::app {

namespace {

constexpr double kStarReportDays = 28.0;

// The date of a day value with its day name: zero-padded ("05.03.1996") as today is, or
// blank-padded (" 5. 3.1996") as the star report's last day is at start-up.
DateSetting DateOfDay(double dayValue, bool zeroPadded) {
  const astro::CivilDate date = astro::DateFromDay(dayValue);
  DateSetting d;
  if (zeroPadded) {
    // 5 March 1996 is first written "5.3.1996", then normalised to "05.03.1996".
    d.text = std::to_string(static_cast<int>(date.day)) + "." + std::to_string(static_cast<int>(date.month)) + "." +
             std::to_string(static_cast<long long>(date.year));
    astro::NormaliseDateText(d.text);
  } else {
    d.text = astro::FormatDate(date.day, date.month, date.year);
  }
  d.dayName = std::string(astro::DayName(dayValue));
  d.dayValue = dayValue;
  return d;
}

DateSetting TodayUnderTheSky(const Settings& s, std::time_t now) {
  const settings::SkySetting& sky = s.lasting.sky;
  // startDay is left alone by UpdateToday, so going back from the true sky to the classic one
  // brings the start-up date back.
  if (sky.model == settings::SkyModel::kClassic) return s.startDay;
  return DateOfDay(reports::TrueSkyToday(sky.zone, now), true);
}

}  // namespace

Settings StartUpSettings(const std::string& programDir, const std::string& catalogFileName, bool installFont,
                         const std::string& todayText, const std::string& todayDayName) {
  Settings s;
  s.programDir = programDir;
  s.catalogPath = programDir + catalogFileName;
  s.installFont = installFont;
  s.today.text = todayText;
  s.today.dayName = todayDayName;
  s.today.dayValue = astro::DayFromText(todayText);
  s.startDay = s.today;
  s.nightDate = s.today;
  s.nightsUntil = s.today;
  s.starFrom = s.today;
  // From 22.12.2026 this gives "19. 1.2027".
  s.starTo = DateOfDay(s.starFrom.dayValue + kStarReportDays, false);
  return s;
}

bool UpdateToday(Settings& s, std::time_t now) {
  const DateSetting today = TodayUnderTheSky(s, now);
  const double old = s.today.dayValue;
  if (today.dayValue == old) return false;
  for (DateSetting* date : {&s.nightDate, &s.nightsUntil, &s.starFrom}) {
    // The whole record is copied, keeping text, day name and value in step. A date chosen in a
    // menu that equals the old today moves too.
    if (date->dayValue == old) *date = today;
  }
  // The exact comparison of doubles works because the default was made by the same addition.
  if (s.starTo.dayValue == old + kStarReportDays) s.starTo = DateOfDay(today.dayValue + kStarReportDays, false);
  s.today = today;
  return true;
}

// With today "UT" and "PA" asked for, the third step forward matches and today + 3 is returned.
double FirstDayNamed(const Settings& settings, const std::string& dayName) {
  double d = settings.today.dayValue;
  // Seven steps visit every day name; a name that is none of them gives today.
  for (int step = 0; step < 7; ++step, d += 1.0) {
    if (astro::DayName(d) == dayName) return d;
  }
  return settings.today.dayValue;
}

}  // namespace nokturn::app
