#include "app/settings.h"

#include "astro/calendar.h"
#include "astro/date_text.h"

namespace nokturn::app {

Settings StartUpSettings(const std::string& programDir, const std::string& catalogFileName, bool installFont,
                         const std::string& todayText, const std::string& todayDayName) {
  Settings s;
  s.programDir = programDir;
  s.catalogPath = programDir + catalogFileName;
  s.installFont = installFont;
  s.today.text = todayText;
  s.today.dayName = todayDayName;
  s.today.dayValue = astro::DayFromText(todayText);
  s.nightDate = s.today;
  s.nightsUntil = s.today;
  s.starFrom = s.today;
  s.starTo.dayValue = s.starFrom.dayValue + 28.0;
  const astro::CivilDate to = astro::DateFromDay(s.starTo.dayValue);
  s.starTo.text = astro::FormatDate(to.day, to.month, to.year);
  s.starTo.dayName = std::string(astro::DayName(s.starTo.dayValue));
  return s;
}

double FirstDayNamed(const Settings& settings, const std::string& dayName) {
  double d = settings.today.dayValue;
  // Seven steps visit every day name; a name that is none of them gives today.
  for (int step = 0; step < 7; ++step, d += 1.0) {
    if (astro::DayName(d) == dayName) return d;
  }
  return settings.today.dayValue;
}

}  // namespace nokturn::app
