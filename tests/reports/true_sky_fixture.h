// What the tests of the reports under the true sky share: the sky of a site and zone, one-star
// catalogs, the reports' text as lines, and the reference tables computed with astropy
// (tests/sky/reference and tests/reports/reference).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "reports/night_report.h"
#include "reports/star_report.h"
#include "reports/true_sky.h"
#include "sky/zone.h"

namespace nokturn::reports::truesky {

inline TrueSkySettings SkyAt(double latitude, double longitude, double height, std::string_view zone,
                             double twilight = -12, sky::EpochScale epochs = sky::EpochScale::kJd) {
  const std::optional<sky::Zone> parsed = sky::ParseZone(zone);
  EXPECT_TRUE(parsed.has_value()) << zone;
  return {{latitude, longitude, height}, parsed.value_or(sky::Zone{}), twilight, epochs};
}

// A fixed offset as ParseZone takes it, whole minutes: "+01:14", "-04:56".
inline std::string OffsetZone(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                std::abs(minutes) % 60);
  return text;
}

// The local mean solar time of a longitude, to the minute.
inline int MeanSolarMinutes(double longitude) { return static_cast<int>(std::lround(longitude * 4)); }

inline catalog::StarTable TableOf(const std::string& text) {
  catalog::StarTable table;
  catalog::LoadCatalogBytes(table, text);
  return table;
}

// One catalog line: a 9-byte name, magnitudes 9.0 and 9.8, the elements, the place (hours and
// whole degrees) and kb 1.
inline std::string StarLine(std::string_view name, double epoch, double period, double durationHours,
                            double rightAscensionHours, int declination) {
  char text[160];
  std::snprintf(text, sizeof text, "%-9.9s 9.0 9.8 %.8f %.13f %.2f %.9f %d 1\r\n", std::string(name).c_str(), epoch,
                period, durationHours, rightAscensionHours, declination);
  return text;
}

// The report's lines, without their CRs.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> NightLines(const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                                           const NightSettings& settings, const TrueSkySettings& sky) {
  MemoryReportPort port;
  NightRangeReport(port, table, first, last, settings, sky);
  return LinesOf(port.text());
}

inline std::vector<std::string> StarLines(const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                                          double altitude, const TrueSkySettings& sky) {
  MemoryReportPort port;
  EXPECT_TRUE(StarReport(port, table, first, last, table.star(1).name.view(), true, altitude, sky));
  return LinesOf(port.text());
}

// "YYYY-MM-DD" -> the day value of its midnight.
inline astro::DayValue DateOf(const std::string& text) {
  int y = 0;
  int m = 0;
  int d = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d), 3) << text;
  return astro::DayFromDate(d, m, y);
}

// A time of day, and the text a report prints for it: "hh.mm" with both parts truncated.
struct ClockTime {
  int hour = 0;
  int minute = 0;
  double second = 0;

  std::string Text() const {
    char text[8];
    std::snprintf(text, sizeof text, "%02d.%02d", hour, minute);
    return text;
  }
  // As the rise and set columns print it: the hour without a leading zero.
  std::string ColumnText() const {
    char text[8];
    std::snprintf(text, sizeof text, "%d.%02d", hour, minute);
    return text;
  }
  // Whether the time lies within `seconds` of a minute boundary, where a truncated time may
  // fall either side.
  bool NearMinuteBoundary(double seconds) const { return second < seconds || second > 60 - seconds; }
};

// "YYYY-MM-DDTHH:MM:SS.sss"
inline ClockTime LocalTimeOf(const std::string& text) {
  ClockTime t;
  int y = 0;
  int m = 0;
  int d = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &m, &d, &t.hour, &t.minute, &t.second), 6) << text;
  return t;
}

// A UTC day value on a clock `offsetMinutes` ahead of UTC.
inline ClockTime ClockTimeOf(double utcDay, int offsetMinutes) {
  const double days = utcDay + 0.5 + offsetMinutes / 1440.0;
  const double seconds = (days - std::floor(days)) * 86400;
  ClockTime t;
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60) % 60;
  t.second = seconds - t.hour * 3600 - t.minute * 60;
  return t;
}

struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> lines;  // each row as written, for the messages
};

inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// `path` below the source tree, with its header checked.
inline Table Read(const std::string& path, const std::vector<std::string>& columns) {
  Table table;
  std::ifstream in(std::string(NOKTURN_SOURCE_DIR) + path);
  std::string line;
  if (!std::getline(in, line)) {
    ADD_FAILURE() << path << " cannot be read";
    return table;
  }
  table.header = Fields(line);
  EXPECT_EQ(table.header, columns) << path;
  while (std::getline(in, line)) {
    table.rows.push_back(Fields(line));
    table.lines.push_back(line);
    EXPECT_EQ(table.rows.back().size(), columns.size()) << path << ": " << line;
  }
  return table;
}

inline double Number(const std::string& field) { return std::stod(field); }

// A night's first star line under the true sky: after the lines of the site, the date and
// twilight, the Moon, the empty line, the heading and the separator.
inline constexpr std::size_t kFirstStarLine = 6;

// The parts of a one-night report's lines.
inline std::string TwilightField(const std::string& dateLine) {
  const std::size_t at = dateLine.find("SOUMRAK   ");
  return at == std::string::npos ? std::string() : dateLine.substr(at + 10, 13);
}

inline std::string Trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace nokturn::reports::truesky
