// The user's settings: one record for the whole run, made at start-up, changed only by the
// program's commands and dialogs, kept when "Zavři všechny" rebuilds the application.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "settings/settings_file.h"

namespace nokturn::app {

// One date as the menus show it; the three fields always change together.
struct DateSetting {
  std::string text;     // "05.03.1996", or blank-padded " 5. 3.1996"
  std::string dayName;  // unaccented: "NE", "PO", "UT", "ST", "CT", "PA", "SO"
  double dayValue = 0;  // day value of the date's midnight
};

struct Settings {
  std::string catalogPath;  // the catalog file: programDir + its name, or as the command line or F3 named it
  std::string programDir;   // ends with "/"
  bool installFont = true;
  DateSetting today;        // the night of "dnes", by the rule of the sky in effect (UpdateToday)
  DateSetting nightDate;    // night of "Předpověď na ..."
  DateSetting nightsUntil;  // last night of every one-night report
  DateSetting starFrom;     // first day of the one-star report
  DateSetting starTo;       // last day of the one-star report
  std::string starName = "BETA Per";
  double minAltitude = 20.0;        // degrees above the horizon
  std::string altitudeText = "20";  // at most 2 characters, always the same number as minAltitude
  std::uint8_t visibilityMode = 1;  // 0 all minima, 1 above the altitude, 2 observable whole,
                                    // 3 as 1 and those observable in part
  std::uint16_t columnMode = 2;     // 0 none, 1 "P,D", 2 "V,Z", 3 "P,D,V,Z"
  // The star chooser's focused entry as the chooser last left it (empty until then): choosing
  // from an empty list takes it.
  std::string focusedStarItem;
  // The settings file (empty when there is none: HOME and XDG_CONFIG_HOME unset) and what the
  // run takes from it: the sky of every report and the reports' switches. The classic sky and
  // the switches off when the file is missing or cannot be used; "Místo pozorování" changes the
  // sky, "Viditelnost hvězd" the secondary minima's switch.
  std::string settingsPath;
  settings::Settings lasting;
  DateSetting startDay;  // the system's date at start-up: today under the classic sky
};

// The settings of a fresh start: the catalog path and font switch from the command line, today
// given as its normalised text and day name ("22.12.2026", "UT"), the other dates derived from
// it (starTo 28 days later, blank-padded), the rest at their defaults.
Settings StartUpSettings(const std::string& programDir, const std::string& catalogFileName, bool installFont,
                         const std::string& todayText, const std::string& todayDayName);

// Puts today by the rule of the sky in effect: under the classic sky the day the run started
// (a run past midnight keeps it); under the true sky the evening date of the night in progress
// at `now` on the zone's clock, so that at 00:30 it is still the night that began the evening
// before, and at noon the next night begins. When today changes, each date that still stands at
// its start-up default from the old today (the night of "Předpověď na", the last night, the
// star report's first and last day) moves to its default from the new one; dates chosen in the
// menus stay. True when today changed.
bool UpdateToday(Settings& settings, std::time_t now);

// The first day from today on (today included) whose unaccented day name is `dayName`.
double FirstDayNamed(const Settings& settings, const std::string& dayName);

}  // namespace nokturn::app
