// The exports read back as other programs read them (export_readers.h): every format holds the
// same minima as the text report with the same selection, each field as the text shows it
// where the text shows it, and the three formats agree with one another field by field.
#include "exports/export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "export_readers.h"
#include "reports/night_report.h"
#include "reports/star_report.h"
#include "sky/ephemeris.h"
#include "sky/moon.h"
#include "sky/night_sky.h"
#include "sky/star_place.h"
#include "sky/zone.h"
#include "support/files.h"
#include "text/code_page.h"

namespace nokturn::exports {
namespace {

using readers::CsvRecords;
using readers::IcsEvents;
using readers::IcsText;
using readers::IsoSeconds;
using Record = std::map<std::string, std::string>;
using astro::DayFromDate;
using text::operator""_k;

// Loaded on the first call and kept to the end of the program, so the cases can hold plain
// pointers to it. The macro's path is joined without a separator and must end in one.
const catalog::StarTable& BundledCatalog() {
  static const catalog::StarTable table = [] {
    catalog::StarTable t;
    catalog::LoadCatalogBytes(t, support::ReadFile(std::string(NOKTURN_BUILD_DIR) + "katal.dat"));
    return t;
  }();
  return table;
}

// The bytes are catalog rows in the program's code page, each ended by CR LF. Callers check
// starCount(), because a row that was not taken would otherwise go unnoticed.
catalog::StarTable TableOf(const std::string& bytes) {
  catalog::StarTable table;
  catalog::LoadCatalogBytes(table, bytes);
  return table;
}

// Callers keep the result in a local variable, since a request holds no more than a pointer to it.
reports::TrueSkySettings Prague() {
  return {{50.08, 14.42, 300}, sky::ParseZone("Europe/Prague").value(), -12, sky::EpochScale::kHjd};
}

// The request is taken by value, so setting its format here leaves the caller's untouched and one
// request can be exported in each format in turn.
std::string Exported(const catalog::StarTable& table, ExportRequest request, ExportFormat format) {
  request.format = format;
  StringExportSink sink;
  ExportNights(sink, table, request);
  return sink.text();
}

// The text report's lines of minima, in order, for the same request.
std::vector<std::string> TextLines(const catalog::StarTable& table, const ExportRequest& request) {
  reports::MemoryReportPort port;
  // The settings repeat the request's selection field by field. A field passed on to one side
  // alone would make the two lists differ for no fault of the export. The rise and set columns are
  // asked for because the tests read them at columns 64 and 72.
  const reports::NightSettings settings{request.selection.minAltitude,         request.selection.visibilityMode,
                                        reports::ColumnMode::kRiseSet,         request.selection.secondaryMinima,
                                        request.selection.moonDistanceDegrees, request.selection.order};
  if (request.trueSky != nullptr) {
    reports::NightRangeReport(port, table, request.first, request.last, settings, *request.trueSky);
  } else {
    reports::NightRangeReport(port, table, request.first, request.last, settings);
  }
  std::vector<std::string> lines;
  std::string line;
  // A CR ends a line. Text after the last CR would not be looked at.
  for (const char c : port.text()) {
    if (c != '\r') {
      line += c;
      continue;
    }
    // An empty line has no first character, so 0 stands in, which matches none of the marks.
    const char mark = line.empty() ? 0 : line[0];
    const bool kind = line.size() > 1 && (line[1] == ' ' || line[1] == '\xfd');  // "²": a secondary minimum
    // Minima are told from headings by their shape: a mark in column 0, a blank or "²" in column
    // 1, and the dot of the middle's time in column 30. A time such as "20.14" starts in column
    // 28, which puts its dot there.
    if (line.size() > 40 && kind && line[30] == '.' &&
        (mark == ' ' || mark == '+' || mark == '\xfe' || mark == '(' || mark == ')')) {
      lines.push_back(line);
    }
    line.clear();
  }
  return lines;
}

// "2026-12-24T20:14:01+01:00" as the text report writes the clock: "20.14". Both truncate, the
// export to the second, the report to the minute.
std::string ClockOfLocal(const std::string& local) { return local.substr(11, 2) + "." + local.substr(14, 2); }

// The same as the columns of rise and set write it: " 9.05", "--.--" where there is none.
std::string HoursOf(const std::string& local) {
  // The CSV leaves the field empty for a star that does not rise or set.
  if (local.empty()) return "--.--";
  const std::string clock = ClockOfLocal(local);
  // The report pads the hour with a blank instead of a zero: "09.05" becomes " 9.05".
  return clock[0] == '0' ? " " + clock.substr(1) : clock;
}

// Brings a name from the catalog or the report, in code page bytes, to the form the exports use:
// no blanks at either end, single blanks inside, UTF-8. "POLE  Cep" becomes "POLE Cep".
std::string CollapsedName(std::string_view bytes) {
  std::string name;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Skipping a blank at the start or after another blank leaves at most one at the end, which
    // the loop below takes off.
    if (bytes[i] == ' ' && (name.empty() || name.back() == ' ')) continue;
    name += bytes[i];
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return text::Utf8FromKamenicky(name);
}

// The report's mark as the word in the visibility column. '(' stands for a minimum of which the
// end is seen, ')' for one of which the beginning is.
std::string VisibilityOfMark(char mark) {
  switch (mark) {
    case '\xfe':
      return "full";
    case '+':
      return "partial";
    case '(':
      return "end_seen";
    case ')':
      return "beginning_seen";
  }
  // The blank mark ends up here. TextLines lets no marks through but this one and the four above.
  return "none";
}

// One selection of nights and minima, run by the comparison with the text report and by the
// comparison of the three formats.
struct Case {
  const char* what;
  // Not owned. It must outlive the case, which the static bundled catalog does.
  const catalog::StarTable* table;
  bool trueSky;
  astro::DayValue first;
  // Counts the first night too: the last one is first + nights - 1, so 3 nights from 24 December
  // end with the 26th.
  int nights;
  astro::VisibilityMode visibility;
  bool secondary = false;
  // In degrees. The last case alone sets it.
  double moonDistance = 0;
};

// The cases cover both skies, four visibility modes, secondary minima, the autumn change of the
// clock and the limit of distance from the Moon, since each takes its own way through the
// selection.
std::vector<Case> Cases() {
  static const catalog::StarTable& bundled = BundledCatalog();
  return {
      {"classic, three winter nights", &bundled, false, DayFromDate(24, 12, 2026), 3, astro::VisibilityMode::kStarUp},
      {"classic, every dark minimum", &bundled, false, DayFromDate(1, 6, 2027), 2,
       astro::VisibilityMode::kEveryMinimum},
      {"classic, whole minima", &bundled, false, DayFromDate(10, 3, 2027), 2, astro::VisibilityMode::kWholeOnly},
      {"true sky in Prague", &bundled, true, DayFromDate(24, 12, 2026), 2, astro::VisibilityMode::kEveryMinimum},
      {"true sky, the clock goes back", &bundled, true, DayFromDate(24, 10, 2026), 2, astro::VisibilityMode::kStarUp},
      {"classic, the secondary minima too", &bundled, false, DayFromDate(1, 9, 2027), 2,
       astro::VisibilityMode::kEveryMinimum, true},
      {"true sky, minima seen in part, the secondary minima too", &bundled, true, DayFromDate(1, 9, 2027), 2,
       astro::VisibilityMode::kWithPartial, true},
      {"true sky, minima near the Moon left out", &bundled, true, DayFromDate(24, 12, 2026), 2,
       astro::VisibilityMode::kEveryMinimum, false, 40},
  };
}

// Records and lines are paired by their index, so the test also holds the export to the report's
// order. The report's values are cut out at fixed columns, and a change of its layout has to be
// followed here and in TextLines.
TEST(Exports, TheRecordsAreTheTextReportsMinimaWithItsTimes) {
  const reports::TrueSkySettings prague = Prague();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    ExportRequest request;
    request.trueSky = c.trueSky ? &prague : nullptr;
    request.first = c.first;
    request.last = c.first + c.nights - 1;
    request.selection.visibilityMode = c.visibility;
    request.selection.secondaryMinima = c.secondary;
    request.selection.moonDistanceDegrees = c.moonDistance;
    const std::vector<std::string> lines = TextLines(*c.table, request);
    const std::vector<Record> records = CsvRecords(Exported(*c.table, request, ExportFormat::kCsv));
    // Two empty lists would agree without testing anything.
    ASSERT_FALSE(lines.empty());
    // The loop indexes both lists by one counter, so unequal sizes must end the test here.
    ASSERT_EQ(records.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const Record& r = records[i];
      SCOPED_TRACE(line);
      // The name takes the nine bytes from column 2, still padded and in the code page.
      EXPECT_EQ(r.at("star"), CollapsedName(line.substr(2, 9)));
      EXPECT_EQ(r.at("visibility"), VisibilityOfMark(line[0]));
      EXPECT_EQ(r.at("kind"), line[1] == '\xfd' ? "secondary" : "primary");
      // The Moon's mark, under the true sky, in the column before T1.
      EXPECT_EQ(r.at("moon_near"), !c.trueSky ? "" : line[16] == 'M' ? "true" : "false") << line;
      EXPECT_EQ(ClockOfLocal(r.at("middle_local")), line.substr(28, 5));
      // T1 and T2 are shown, and are the minimum's (for one seen in part, the part seen).
      if (line[19] != ' ' && line[0] != '(' && line[0] != ')') {
        EXPECT_EQ(ClockOfLocal(r.at("start_local")), line.substr(19, 5));
        EXPECT_EQ(ClockOfLocal(r.at("end_local")), line.substr(37, 5));
      }
      // Each instant twice, once in UTC and once on the clock with its offset.
      for (const char* part : {"start", "middle", "end"}) {
        const std::string utc = r.at(std::string(part) + "_utc");
        const std::string local = r.at(std::string(part) + "_local");
        // Checked before the values are dereferenced below, as IsoSeconds gives nothing for a text
        // it cannot read.
        ASSERT_TRUE(IsoSeconds(utc) && IsoSeconds(local)) << utc << " " << local;
        EXPECT_EQ(*IsoSeconds(utc), *IsoSeconds(local)) << utc << " " << local;
        // Equal seconds do not show which form was written. A UTC field with an offset would pass
        // the comparison above, so the final Z is asked for separately.
        EXPECT_EQ(utc.back(), 'Z');
      }
      // Rise and set as the columns Vychod and Zapad show them.
      const std::string crossing = line.substr(64);
      if (crossing.starts_with("nezapadajici") || crossing.starts_with("nevychazejici")) {
        // Both words begin with "ne" and the third letter decides: "nez" for the star that never
        // sets, "nev" for the one that never rises.
        EXPECT_EQ(r.at("rise_set"), crossing.starts_with("nez") ? "never_sets" : "never_rises");
        EXPECT_EQ(r.at("rise"), "");
        EXPECT_EQ(r.at("set"), "");
      } else {
        EXPECT_EQ(r.at("rise_set"), "rises_and_sets");
        EXPECT_EQ(HoursOf(r.at("rise")), line.substr(64, 5));
        EXPECT_EQ(HoursOf(r.at("set")), line.substr(72, 5));
      }
      EXPECT_LT(*IsoSeconds(r.at("start_utc")), *IsoSeconds(r.at("middle_utc")));
      EXPECT_LT(*IsoSeconds(r.at("middle_utc")), *IsoSeconds(r.at("end_utc")));
      // The middle in the dark, but for a minimum seen in part: only its end or its beginning is.
      const bool inPart = line[0] == '(' || line[0] == ')';
      // For '(' the middle comes no later than the end of evening twilight, so this comparison
      // must be false. For ')' it is the next one, with the morning, that must be false. For the
      // other marks both hold.
      EXPECT_EQ(*IsoSeconds(r.at("evening_twilight")) < *IsoSeconds(r.at("middle_utc")), !inPart || line[0] == ')');
      EXPECT_EQ(*IsoSeconds(r.at("morning_twilight")) > *IsoSeconds(r.at("middle_utc")), !inPart || line[0] == '(');
    }
  }
}

// A minimum the report lists whole has the star above the altitude from start to end; one it
// marks blank has it below at the middle.
TEST(Exports, TheAltitudesAgreeWithTheVisibility) {
  const reports::TrueSkySettings prague = Prague();
  for (const bool trueSky : {false, true}) {
    SCOPED_TRACE(trueSky ? "true sky" : "classic sky");
    ExportRequest request;
    request.trueSky = trueSky ? &prague : nullptr;
    request.first = DayFromDate(1, 9, 2027);
    request.last = request.first + 2;
    request.selection.visibilityMode = astro::VisibilityMode::kEveryMinimum;
    // Counts of full, partial and remaining minima, to prove at the end that each branch was
    // taken.
    int seen[3] = {};
    for (const Record& r : CsvRecords(Exported(BundledCatalog(), request, ExportFormat::kCsv))) {
      const double start = std::stod(r.at("start_altitude"));
      const double middle = std::stod(r.at("middle_altitude"));
      const double end = std::stod(r.at("end_altitude"));
      const std::string& visibility = r.at("visibility");
      SCOPED_TRACE(r.at("star") + " " + r.at("middle_utc") + " " + visibility);
      // 0.05 degrees for the rounding to a tenth.
      if (visibility == "full") {
        ++seen[0];
        // The lowest of the three altitudes has to reach the limit of 20 degrees, less the
        // rounding: 19.95 may be written as 20.0.
        EXPECT_GE(std::min({start, middle, end}), 19.95);
      } else if (visibility == "partial") {
        ++seen[1];
        // A partial minimum promises the altitude at its middle but not at both ends.
        EXPECT_GE(middle, 19.95);
      } else {
        ++seen[2];
        EXPECT_LE(middle, 20.05);
      }
    }
    // The product is zero as soon as one of the three counts is.
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0) << "every class is tried";
  }
}

// JSON numbers against the CSV's text: the same number; null against an empty field.
void ExpectSameValue(const nlohmann::ordered_json& value, const std::string& csv, const std::string& key) {
  // Null is tested first, because an empty CSV field cannot be read as a number: stod would throw
  // on it.
  if (value.is_null()) {
    EXPECT_EQ(csv, "") << key;
  } else if (value.is_string()) {
    EXPECT_EQ(value.get<std::string>(), csv) << key;
  } else if (value.is_boolean()) {
    // The CSV writes a truth value as a word, so the JSON boolean is turned into the same word.
    EXPECT_EQ(value.get<bool>() ? "true" : "false", csv) << key;
  } else {
    ASSERT_TRUE(value.is_number()) << key;
    // Compared without a tolerance: both formats must write digits that read back as the same
    // double.
    EXPECT_EQ(value.get<double>(), std::stod(csv)) << key;
  }
}

// Turns "2026-12-24T19:00:00Z" into the iCalendar form "20261224T190000Z". It suits UTC times
// alone, since it would also strip the sign and colon from an offset.
std::string CompactOf(const std::string& utc) {
  std::string compact;
  for (const char c : utc) {
    if (c != '-' && c != ':') compact += c;
  }
  return compact;
}

TEST(Exports, CsvJsonAndICalendarCarryTheSameValues) {
  const reports::TrueSkySettings prague = Prague();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    ExportRequest request;
    request.trueSky = c.trueSky ? &prague : nullptr;
    request.first = c.first;
    request.last = c.first + c.nights - 1;
    request.selection.visibilityMode = c.visibility;
    request.selection.secondaryMinima = c.secondary;
    request.selection.moonDistanceDegrees = c.moonDistance;
    // A fixed moment for the events' DTSTAMP. It lies 79600 seconds after midnight UTC of 24
    // December 2026, which is 22:06:40.
    request.now = 1798150000;
    std::vector<std::string> header;
    const std::vector<Record> csv = CsvRecords(Exported(*c.table, request, ExportFormat::kCsv), &header);
    // The ordered kind of JSON keeps the keys as they were written. The plain kind would sort
    // them, and their order could not be compared with the header.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(Exported(*c.table, request, ExportFormat::kJson));
    const std::vector<Record> events = IcsEvents(Exported(*c.table, request, ExportFormat::kIcs));

    EXPECT_EQ(json["report"], "night");
    EXPECT_EQ(json["settings"]["sky"], c.trueSky ? "true" : "classic");
    // The classic sky has a constant offset in place of a named zone.
    EXPECT_EQ(json["settings"]["zone"], c.trueSky ? "Europe/Prague" : "+01:00");
    // The mode is written as the number of its enum value, so renumbering the enum would change
    // the exported files.
    EXPECT_EQ(json["settings"]["visibility"], static_cast<int>(c.visibility));
    // The request sets neither the altitude nor the order, so this and the next line also pin the
    // defaults.
    EXPECT_EQ(json["settings"]["altitude"], 20.0);
    EXPECT_EQ(json["settings"]["sort"], "catalog");
    EXPECT_EQ(json["settings"]["secondary"], c.secondary);
    const nlohmann::ordered_json& minima = json["minima"];
    ASSERT_EQ(minima.size(), csv.size());
    ASSERT_EQ(events.size(), csv.size());
    for (std::size_t i = 0; i < csv.size(); ++i) {
      const nlohmann::ordered_json& record = minima[i];
      // Equal sizes keep the index k inside the header during the loop below.
      ASSERT_EQ(record.size(), header.size());
      std::size_t k = 0;
      for (const auto& [key, value] : record.items()) {
        EXPECT_EQ(key, header[k++]) << "the keys in the columns' order";
        ExpectSameValue(value, csv[i].at(key), key);
      }
      // ExpectSameValue compares doubles and cannot tell 4 from 4.0, so the integer type is
      // checked here.
      EXPECT_TRUE(record["kb"].is_number_integer());
      // A null altitude would agree with an empty CSV field, so the number is asked for
      // explicitly.
      EXPECT_TRUE(record["middle_altitude"].is_number());

      const Record& event = events[i];
      EXPECT_EQ(event.at("DTSTART"), CompactOf(csv[i].at("start_utc")));
      EXPECT_EQ(event.at("DTEND"), CompactOf(csv[i].at("end_utc")));
      EXPECT_EQ(event.at("DTSTAMP"), "20261224T220640Z");
      // The suffix tells a secondary minimum from a primary one in a calendar that shows little
      // more than the title.
      EXPECT_EQ(IcsText(event.at("SUMMARY")),
                "Minimum " + csv[i].at("star") + (csv[i].at("kind") == "secondary" ? " (sekundární)" : ""));
      EXPECT_TRUE(event.at("UID").starts_with(CompactOf(csv[i].at("middle_utc")) + "-")) << event.at("UID");
      const std::string description = IcsText(event.at("DESCRIPTION"));
      // The altitude must appear with the same digits as in the CSV, not merely the same value.
      EXPECT_NE(description.find("střed " + csv[i].at("middle_altitude") + "°"), std::string::npos) << description;
      // Under the true sky the Moon as the CSV gives it, after the altitudes.
      EXPECT_EQ(description.find("\nMěsíc: vzdálenost " + csv[i].at("moon_separation") + "°, osvětlení " +
                                 csv[i].at("moon_illumination") + "\n"),
                c.trueSky ? description.find("\nMěsíc") : std::string::npos)
          << description;
      // Needed beside the check above, which compares two positions and would accept a description
      // lacking the Moon altogether, as both would then be npos.
      EXPECT_EQ(description.find("Měsíc") == std::string::npos, !c.trueSky) << description;
    }
    // One event for each minimum: no two UIDs alike.
    std::vector<std::string> uids;
    // After sorting, equal UIDs stand side by side, where adjacent_find can see them.
    for (const Record& event : events) uids.push_back(event.at("UID"));
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(std::adjacent_find(uids.begin(), uids.end()), uids.end());
  }
}

// The Moon's separation from each minimum's star at its middle is the sky's own, and the Moon's
// mark says exactly that it is below the limit while the Moon is up during the minimum. Stars
// along the ecliptic with a minimum every seven hours or so, over a month of the Moon's path,
// and one near the pole that it never comes near.
TEST(Exports, TheMoonsSeparationIsTheSkysAndDecidesItsMark) {
  const reports::TrueSkySettings prague = Prague();
  // The first four stars lie six hours of right ascension apart, so the Moon passes each in turn
  // within the month. A period of 0.31 days is about 7.4 hours, which gives most nights a minimum
  // of each star.
  const catalog::StarTable table = TableOf(
      "ECL0  Psc  9.0 9.8 61399.375 0.31 2.0 0.0 0 1\r\n"
      "ECL6  Gem  9.0 9.8 61399.4 0.29 2.0 6.0 23 2\r\n"
      "ECL12 Vir  9.0 9.8 61399.45 0.33 2.0 12.0 0 3\r\n"
      "ECL18 Sgr  9.0 9.8 61399.5 0.27 2.0 18.0 -23 4\r\n"
      "POLE  Cep  9.0 9.8 61399.3 0.3 2.0 2.0 85 5\r\n");
  ASSERT_EQ(table.starCount(), 5);
  ExportRequest request;
  request.trueSky = &prague;
  request.first = DayFromDate(10, 12, 2026);
  request.last = request.first + 29;
  request.selection.visibilityMode = astro::VisibilityMode::kEveryMinimum;
  const std::vector<Record> records = CsvRecords(Exported(table, request, ExportFormat::kCsv));
  // Also guards the loop below, whose checks would pass on an empty list.
  ASSERT_GT(records.size(), 200u);

  const sky::Ephemeris ephemeris;
  std::map<std::string, sky::Vector3> directions;
  // The table numbers its stars from 1 to starCount(), both included.
  for (int i = 1; i <= table.starCount(); ++i) {
    const catalog::StarRecord& star = table.star(i);
    // Keyed by the name as the CSV writes it, to be found from a record. The right ascension is in
    // hours and times 15 gives degrees: 6 hours are 90 degrees.
    directions[CollapsedName(star.name.view())] =
        sky::StarDirectionOf(star.rightAscension * 15, static_cast<double>(star.declination));
  }
  // Days on the scale of the catalog's epochs, on which 1 January 1970 began at 40587.5. 21:00 UTC
  // on 24 December 2026 is 20811.875 days later, hence 61399.375.
  const auto utcDayOf = [](const std::string& iso) { return 40587.5 + static_cast<double>(*IsoSeconds(iso)) / 86400; };
  std::string night;
  sky::NightSky nightSky;
  sky::MoonNight moon;
  int near = 0, far = 0, closeButDown = 0;
  for (const Record& r : records) {
    SCOPED_TRACE(r.at("star") + " " + r.at("middle_utc"));
    // The records come night by night, so the sky and the Moon are worked out once for each night
    // and kept until the date changes.
    if (r.at("night") != night) {
      night = r.at("night");
      // The date reads year, month, day, while DayFromDate takes day, month, year.
      const astro::DayValue date =
          DayFromDate(std::stoi(night.substr(8, 2)), std::stoi(night.substr(5, 2)), std::stoi(night.substr(0, 4)));
      nightSky = sky::MakeNightSky(ephemeris, prague.site, sky::NightOf(prague.zone, date));
      moon = sky::MoonOfNight(nightSky);
    }
    const double middle = utcDayOf(r.at("middle_utc"));
    // Worked out from the ephemeris for this very instant, without the report's own tables.
    const double separation = sky::MoonSeparationDegrees(sky::MoonAt(nightSky, moon, middle),
                                                         sky::ApparentPlace(nightSky, directions.at(r.at("star"))));
    // An empty field would make stod throw, so it is caught here first.
    ASSERT_NE(r.at("moon_separation"), "");
    EXPECT_NEAR(std::stod(r.at("moon_separation")), separation, 0.1);
    // Whether the Moon is up at some instant of the minimum's dark part, looked at every minute.
    const double from = std::max(utcDayOf(r.at("start_utc")), utcDayOf(r.at("evening_twilight")));
    // With the start above, this cuts the minimum to the hours between the two twilights, since
    // the Moon counts during the dark part alone.
    const double to = std::min(utcDayOf(r.at("end_utc")), utcDayOf(r.at("morning_twilight")));
    // No altitude is lower. If the dark part is empty the loop does not run and the Moon counts as
    // down.
    double highest = -90;
    // A step of one minute. The small addition keeps a last step that rounding has pushed just
    // past the end, and std::min brings it back to the end.
    for (double t = from; t <= to + 1e-9; t += 1.0 / 1440) {
      highest = std::max(highest, sky::MoonAt(nightSky, moon, std::min(t, to)).altitudeDegrees);
    }
    // Margins for the rounding, the interpolations of the report and the minute's steps.
    const bool up = highest > reports::kMoonUpAltitudeDegrees + 0.05;
    // Within 0.05 degrees of the limit both up and down are false, so a borderline Moon fails
    // neither check.
    const bool down = highest < reports::kMoonUpAltitudeDegrees - 0.05;
    if (r.at("moon_near") == "true") {
      ++near;
      EXPECT_LT(separation, reports::kMoonMarkDegrees + 0.1);
      EXPECT_FALSE(down) << highest;
    } else if (separation < reports::kMoonMarkDegrees - 0.1) {
      ++closeButDown;
      // Close to the star yet unmarked is right when the Moon is not clearly up.
      EXPECT_FALSE(up) << highest;
    } else {
      // Takes the unmarked rest, including separations within 0.1 degree of the limit, where
      // rounding could decide either way.
      ++far;
    }
    if (r.at("star") == "POLE Cep") {
      // The star is at declination 85, so even a Moon at 29 degrees north stays 85 - 29 = 56
      // degrees away.
      EXPECT_GT(separation, 40) << "the Moon keeps within 29 degrees of the equator";
    }
  }
  // Each of the three outcomes must have occurred, or its checks proved nothing.
  EXPECT_GT(near * far * closeButDown, 0) << near << " " << far << " " << closeButDown;

  // Under the classic sky there is no Moon: an empty field, null in JSON.
  request.trueSky = nullptr;
  const std::vector<Record> classic = CsvRecords(Exported(table, request, ExportFormat::kCsv));
  ASSERT_FALSE(classic.empty());
  for (const Record& r : classic) EXPECT_EQ(r.at("moon_separation"), "");
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(Exported(table, request, ExportFormat::kJson));
  EXPECT_TRUE(json["minima"][0]["moon_separation"].is_null());
}

TEST(Exports, NamesWithCzechLettersQuotesAndSeparatorsReadBackWhole) {
  // Names of nine bytes of the code page, one of quotes and separators, one with a run of blanks.
  const std::string names[] = {std::string("Ř\"Ů,;\\ Cy"_k), std::string("ŽLUŤ  Lyr"_k)};
  // The same names as UTF-8, the second with its two blanks made one.
  const std::string typed[] = {"Ř\"Ů,;\\ Cy", "ŽLUŤ Lyr"};
  std::string catalog;
  // The names fill exactly nine bytes, so the columns after them stay in place. The epoch is a
  // noon UT and the period half a day, so one minimum of each star falls at midnight UT, in the
  // dark.
  for (const std::string& name : names) catalog += name + " 9.0 9.8 61400.0 0.5 2.0 6.0 40 7\r\n";
  const catalog::StarTable table = TableOf(catalog);
  ASSERT_EQ(table.starCount(), 2);
  ExportRequest request;
  request.first = DayFromDate(24, 12, 2026);
  request.last = request.first;
  request.selection.visibilityMode = astro::VisibilityMode::kEveryMinimum;

  const std::vector<Record> csv = CsvRecords(Exported(table, request, ExportFormat::kCsv));
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(Exported(table, request, ExportFormat::kJson));
  const std::vector<Record> events = IcsEvents(Exported(table, request, ExportFormat::kIcs));
  ASSERT_EQ(csv.size(), 2u);
  ASSERT_EQ(json["minima"].size(), 2u);
  ASSERT_EQ(events.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(csv[i].at("star"), typed[i]);
    EXPECT_EQ(json["minima"][i]["star"], typed[i]);
    EXPECT_EQ(IcsText(events[i].at("SUMMARY")), "Minimum " + typed[i]);
    EXPECT_EQ(csv[i].at("kb"), "7");
  }
  // The UID carries the name percent-encoded from its UTF-8 bytes: "Ř" is C5 98, the comma 2C, the
  // blank 20. It is compared as written, without IcsText, because the encoding leaves nothing to
  // escape.
  EXPECT_NE(events[0].at("UID").find("-%C5%98%22%C5%AE%2C%3B%5C%20Cy@nokturn"), std::string::npos)
      << events[0].at("UID");
}

TEST(Exports, AnEmptyResultIsAHeaderAnEmptyArrayAndACalendarWithoutEvents) {
  // A star at the south pole never rises at 49.5 degrees north; whole minima only.
  const catalog::StarTable table = TableOf("NEVER Oct 9.0 9.8 61400.0 0.5 2.0 6.0 -89 1\r\n");
  ExportRequest request;
  request.first = DayFromDate(24, 12, 2026);
  request.last = request.first + 6;
  request.selection.visibilityMode = astro::VisibilityMode::kWholeOnly;
  const std::string csv = Exported(table, request, ExportFormat::kCsv);
  EXPECT_TRUE(csv.starts_with("night,star,kb,kind,start_utc,")) << csv;
  // One line end means the header stands alone.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1) << csv;
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(Exported(table, request, ExportFormat::kJson));
  // Asked for besides empty(), which is also true for null.
  EXPECT_TRUE(json["minima"].is_array());
  EXPECT_TRUE(json["minima"].empty());
  EXPECT_EQ(json["settings"]["from"], "2026-12-24");
  // The last night belongs to the range: 24 + 6 = 30.
  EXPECT_EQ(json["settings"]["to"], "2026-12-30");
  const std::string ics = Exported(table, request, ExportFormat::kIcs);
  EXPECT_TRUE(IcsEvents(ics).empty());
  EXPECT_EQ(ics.find("VEVENT"), std::string::npos);
}

// On the night of 24/25 October 2026 Prague's clock goes back from 03:00 summer time to 02:00:
// minima before 01:00 UTC read +02:00, those after it +01:00, and the hour between shows twice.
TEST(Exports, ANightAcrossTheChangeOfTheClock) {
  const reports::TrueSkySettings prague = Prague();
  // A minimum every 25 minutes, 10 minutes long, in a star that never sets in Prague.
  const catalog::StarTable table = TableOf("FAST Cas  9.0 9.8 61300.0 0.0173611 0.17 1.0 70 1\r\n");
  ExportRequest request;
  request.trueSky = &prague;
  request.first = DayFromDate(24, 10, 2026);
  request.last = request.first;
  const std::vector<Record> records = CsvRecords(Exported(table, request, ExportFormat::kCsv));
  const std::vector<std::string> lines = TextLines(table, request);
  ASSERT_EQ(records.size(), lines.size());
  // With a minimum every 25 minutes a long autumn night holds more than twenty. Fewer would mean
  // that part of it was lost.
  ASSERT_GT(records.size(), 20u);
  // The instant at which the offset drops from 7200 to 3600 seconds.
  const long long change = *IsoSeconds("2026-10-25T01:00:00Z");
  int summer = 0, winter = 0, twice = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string& local = records[i].at("middle_local");
    const long long utc = *IsoSeconds(records[i].at("middle_utc"));
    EXPECT_EQ(readers::OffsetSeconds(local), utc < change ? 7200 : 3600) << local;
    // The local text alone must lead back to the right instant. Without its offset, 02:10 would
    // name two of them.
    EXPECT_EQ(*IsoSeconds(local), utc) << local;
    EXPECT_EQ(ClockOfLocal(local), lines[i].substr(28, 5));
    (utc < change ? summer : winter)++;
    if (local.substr(11, 2) == "02") ++twice;
  }
  EXPECT_GT(summer, 0);
  EXPECT_GT(winter, 0);
  // The clock shows 02:xx for two hours running, and 120 minutes hold at least four middles that
  // are 25 minutes apart.
  EXPECT_GE(twice, 4) << "02:xx both in summer time and in winter time";
  // The two twilights lie on either side of the change, so each needs the offset of its own
  // instant and not one for the whole night.
  EXPECT_TRUE(records.front().at("evening_twilight").ends_with("+02:00"));
  EXPECT_TRUE(records.front().at("morning_twilight").ends_with("+01:00"));
}

TEST(Exports, TimeOrderListsEachNightFromDuskToDawn) {
  ExportRequest request;
  request.first = DayFromDate(24, 12, 2026);
  request.last = request.first + 2;
  const std::vector<Record> catalogOrder = CsvRecords(Exported(BundledCatalog(), request, ExportFormat::kCsv));
  // Set after the first export, so that the two requests differ in nothing but the order.
  request.selection.order = reports::NightOrder::kTime;
  const std::vector<Record> timeOrder = CsvRecords(Exported(BundledCatalog(), request, ExportFormat::kCsv));
  ASSERT_EQ(timeOrder.size(), catalogOrder.size());
  // ISO dates and UTC times sort as text in the order of time. The local times would not do across
  // a change of the clock. The star's name settles equal instants.
  const auto key = [](const Record& r) { return r.at("night") + r.at("middle_utc") + r.at("star"); };
  std::vector<std::string> sorted, listed;
  for (const Record& r : catalogOrder) sorted.push_back(key(r));
  for (const Record& r : timeOrder) listed.push_back(key(r));
  std::sort(sorted.begin(), sorted.end());
  // Guards the comparison below: if the catalog's order were already that of time, an export that
  // ignored the setting would pass.
  EXPECT_NE(listed, [&] {
    std::vector<std::string> original;
    for (const Record& r : catalogOrder) original.push_back(key(r));
    return original;
  }()) << "the catalog's order is not the time order already";
  EXPECT_EQ(listed, sorted);
  EXPECT_EQ(nlohmann::ordered_json::parse(Exported(BundledCatalog(), request, ExportFormat::kJson))["settings"]["sort"],
            "time");
}

// The name is typed in small letters and must come out as the catalog writes it. The star's report
// and its export run over the same three months, under each sky, with and without the minima that
// cannot be watched.
TEST(Exports, TheOneStarReportsMinimaWithTheirMarks) {
  const reports::TrueSkySettings prague = Prague();
  for (const bool trueSky : {false, true}) {
    for (const bool all : {false, true}) {
      SCOPED_TRACE(std::string(trueSky ? "true sky" : "classic sky") + (all ? ", all" : ", visible"));
      const astro::DayValue first = DayFromDate(1, 1, 2027);
      const astro::DayValue last = DayFromDate(31, 3, 2027);
      reports::MemoryReportPort port;
      if (trueSky) {
        reports::StarReport(port, BundledCatalog(), first, last, "beta per", all, 20, prague);
      } else {
        reports::StarReport(port, BundledCatalog(), first, last, "beta per", all, 20);
      }
      std::vector<std::string> lines;
      std::string line;
      for (const char c : port.text()) {
        if (c != '\r') {
          line += c;
        } else {
          // A minimum's line has exactly 30 characters, the last being the mark of its end in
          // column 29. The length alone sets these lines apart from the headings.
          if (line.size() == 30) lines.push_back(line);
          line.clear();
        }
      }
      // The format is left at its default, and the first export is read as CSV.
      ExportRequest request;
      request.trueSky = trueSky ? &prague : nullptr;
      request.first = first;
      request.last = last;
      request.selection.allMinima = all;
      StringExportSink sink;
      ASSERT_TRUE(ExportStar(sink, BundledCatalog(), "beta per", request));
      const std::vector<Record> records = CsvRecords(sink.text());
      ASSERT_EQ(records.size(), lines.size());
      ASSERT_FALSE(records.empty());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const Record& r = records[i];
        const std::string& local = r.at("middle_local");
        // Puts "2027-01-05" into the report's order, "05.01.2027", which stands from column 5.
        EXPECT_EQ(local.substr(8, 2) + "." + local.substr(5, 2) + "." + local.substr(0, 4), lines[i].substr(5, 10));
        EXPECT_EQ(ClockOfLocal(local), lines[i].substr(19, 5));
        // Column 27 marks the beginning and column 29 the end, each with '+' when it can be
        // watched.
        EXPECT_EQ(r.at("start_visible"), lines[i][27] == '+' ? "true" : "false");
        EXPECT_EQ(r.at("end_visible"), lines[i][29] == '+' ? "true" : "false");
        // A beginning or end that can be watched has the star above the altitude (to a tenth).
        if (r.at("start_visible") == "true") {
          EXPECT_GE(std::stod(r.at("start_altitude")), 19.95);
        }
        if (r.at("end_visible") == "true") {
          EXPECT_GE(std::stod(r.at("end_altitude")), 19.95);
        }
        EXPECT_EQ(r.at("star"), "BETA Per");
      }
      request.format = ExportFormat::kJson;
      StringExportSink json;
      ASSERT_TRUE(ExportStar(json, BundledCatalog(), "beta per", request));
      const nlohmann::ordered_json document = nlohmann::ordered_json::parse(json.text());
      EXPECT_EQ(document["report"], "star");
      EXPECT_EQ(document["settings"]["star"], "BETA Per");
      EXPECT_EQ(document["settings"]["all"], all);
      EXPECT_EQ(document["minima"].size(), records.size());
    }
  }
  StringExportSink none;
  // An unknown star is told by the return value, and the sink gets nothing, not even a header.
  EXPECT_FALSE(ExportStar(none, BundledCatalog(), "no such", {}));
  EXPECT_EQ(none.text(), "");
}

// A sink that fails takes nothing more: the export ends at the next night.
TEST(Exports, ASinkThatFailsEndsTheExport) {
  // Accepts one write and reports failure from then on, as a full disk might.
  class FailingSink : public ExportSink {
   public:
    void Write(std::string_view) override { ++writes; }
    bool Failed() const override { return writes > 0; }
    int writes = 0;
  } sink;
  ExportRequest request;
  request.first = DayFromDate(1, 1, 2027);
  // Ten years of nights, so an export that kept going would write far more than once.
  request.last = request.first + 3650;
  request.selection.visibilityMode = astro::VisibilityMode::kEveryMinimum;
  ExportNights(sink, BundledCatalog(), request);
  // Exactly one: the failure is noticed before a second write, and no closing text follows it.
  EXPECT_EQ(sink.writes, 1);
}

}  // namespace
}  // namespace nokturn::exports
