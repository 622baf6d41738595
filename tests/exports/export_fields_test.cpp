// The fields of small catalogs whose minima fall on whole hours, read back from each format:
// the values are known without the program (the epoch is the minimum's instant, the classic
// clock an hour ahead of UT, a star at the pole stands at the site's latitude).
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "export_readers.h"
#include "exports/export.h"
#include "sky/zone.h"
#include "support/files.h"
#include "text/code_page.h"

namespace nokturn::exports {
namespace {

using readers::CsvRecords;
using readers::IcsEvents;
using readers::IcsLines;
using readers::IcsText;
using Record = std::map<std::string, std::string>;
using Json = nlohmann::ordered_json;
using text::operator""_k;

std::string Exported(const catalog::StarTable& table, ExportRequest request, ExportFormat format) {
  request.format = format;
  StringExportSink sink;
  ExportNights(sink, table, request);
  return sink.text();
}

catalog::StarTable TableOf(const std::string& bytes) {
  catalog::StarTable table;
  catalog::LoadCatalogBytes(table, bytes);
  return table;
}

// 61399.375 is 24 December 2026, 21:00 UT; a period of a day brings one minimum a night.
const std::string kPole = "POLE  UMi  9.0 9.8 61399.375 1.0 4.0 2.0 90 4\r\n";
const std::string kSouth = "SOUTH Oct  9.1 9.75 61399.375 1.0 0 2.0 -89 2\r\n";
const std::string kQuoted = std::string("Ž,Ř\"Ů Cyg"_k) + " 9.0 9.8 61399.375 1.0 4.0 2.0 90 1\r\n";

struct FieldCase {
  const char* what;
  std::string catalog;
  bool trueSky;  // in UTC, the epochs as they stand
  astro::VisibilityMode visibility;
  std::map<std::string, std::string> fields;  // as the CSV writes them; "" none
  const char* description;                    // the iCalendar's first line of it
};

std::vector<FieldCase> FieldCases() {
  const std::map<std::string, std::string> pole = {
      {"night", "2026-12-24"},
      {"star", "POLE UMi"},
      {"kb", "4"},
      {"kind", "primary"},
      {"start_utc", "2026-12-24T19:00:00Z"},
      {"middle_utc", "2026-12-24T21:00:00Z"},
      {"end_utc", "2026-12-24T23:00:00Z"},
      {"start_local", "2026-12-24T20:00:00+01:00"},
      {"middle_local", "2026-12-24T22:00:00+01:00"},
      {"end_local", "2026-12-25T00:00:00+01:00"},
      {"start_altitude", "49.5"},
      {"middle_altitude", "49.5"},
      {"end_altitude", "49.5"},
      {"visibility", "full"},
      {"rise_set", "never_sets"},
      {"rise", ""},
      {"set", ""},
      {"mag_max", "9"},
      {"mag_min", "9.8"},
      {"period", "1"},
      {"duration", "4"},
  };
  std::map<std::string, std::string> south = pole;
  south.insert_or_assign("star", "SOUTH Oct");
  south.insert_or_assign("kb", "2");
  south.insert_or_assign("visibility", "none");
  south.insert_or_assign("rise_set", "never_rises");
  south.insert_or_assign("mag_max", "9.1");
  south.insert_or_assign("mag_min", "9.75");
  // Without a duration a minimum lasts half the period.
  south.insert_or_assign("duration", "");
  south.insert_or_assign("start_utc", "2026-12-24T15:00:00Z");
  south.insert_or_assign("end_utc", "2026-12-25T03:00:00Z");
  south.insert_or_assign("start_local", "2026-12-24T16:00:00+01:00");
  south.insert_or_assign("end_local", "2026-12-25T04:00:00+01:00");
  // The south pole stands at minus the latitude; the star, a degree from it, within a degree.
  south.erase("start_altitude");
  south.erase("middle_altitude");
  south.erase("end_altitude");
  std::map<std::string, std::string> quoted = pole;
  quoted.insert_or_assign("star", "Ž,Ř\"Ů Cyg");
  quoted.insert_or_assign("kb", "1");
  std::map<std::string, std::string> utc = pole;
  utc.insert_or_assign("start_local", "2026-12-24T19:00:00+00:00");
  utc.insert_or_assign("middle_local", "2026-12-24T21:00:00+00:00");
  utc.insert_or_assign("end_local", "2026-12-24T23:00:00+00:00");
  // The catalog's place precessed to the night is no longer at the pole.
  utc.erase("start_altitude");
  utc.erase("middle_altitude");
  utc.erase("end_altitude");
  return {
      {"classic, a star that never sets", kPole, false, astro::VisibilityMode::kStarUp, pole,
       "celé minimum pozorovatelné"},
      {"classic, a star that never rises", kSouth, false, astro::VisibilityMode::kEveryMinimum, south,
       "hvězda ve středu minima pod výškou 20°"},
      {"classic, a name of Czech letters, a comma and a quote", kQuoted, false, astro::VisibilityMode::kWholeOnly,
       quoted, "celé minimum pozorovatelné"},
      {"true sky in UTC", kPole, true, astro::VisibilityMode::kStarUp, utc, "celé minimum pozorovatelné"},
  };
}

std::string CompactOf(const std::string& utc) {
  std::string compact;
  for (const char c : utc) {
    if (c != '-' && c != ':') compact += c;
  }
  return compact;
}

// The value of a JSON field as the CSV writes it, checking its type: numbers as numbers, null
// for none, the rest strings.
std::string AsCsv(const Json& value, const std::string& key) {
  static const std::vector<std::string> numbers = {"kb",      "start_altitude", "middle_altitude", "end_altitude",
                                                   "mag_max", "mag_min",        "period",          "duration"};
  if (value.is_null()) return "";
  if (std::find(numbers.begin(), numbers.end(), key) != numbers.end()) {
    EXPECT_TRUE(value.is_number()) << key << " " << value.dump();
    return value.dump();
  }
  EXPECT_TRUE(value.is_string()) << key << " " << value.dump();
  return value.is_string() ? value.get<std::string>() : value.dump();
}

TEST(ExportFields, EachFormatReadsBackTheKnownValues) {
  const reports::TrueSkySettings utc{{49.5, 15, 0}, sky::ParseZone("UTC").value(), -12, sky::EpochScale::kJd};
  for (const FieldCase& c : FieldCases()) {
    SCOPED_TRACE(c.what);
    const catalog::StarTable table = TableOf(c.catalog);
    ASSERT_EQ(table.starCount(), 1);
    ExportRequest request;
    request.trueSky = c.trueSky ? &utc : nullptr;
    request.first = astro::DayFromDate(24, 12, 2026);
    request.last = request.first;
    request.selection.visibilityMode = c.visibility;

    const std::vector<Record> csv = CsvRecords(Exported(table, request, ExportFormat::kCsv));
    ASSERT_EQ(csv.size(), 1u);
    const Json json = Json::parse(Exported(table, request, ExportFormat::kJson));
    ASSERT_EQ(json["minima"].size(), 1u);
    const Json& object = json["minima"][0];
    for (const auto& [key, expected] : c.fields) {
      EXPECT_EQ(csv[0].at(key), expected) << key;
      ASSERT_TRUE(object.contains(key)) << key;
      EXPECT_EQ(AsCsv(object[key], key), expected) << key;
    }
    if (!c.fields.contains("middle_altitude")) {
      const double middle = std::stod(csv[0].at("middle_altitude"));
      EXPECT_NEAR(middle, c.trueSky ? 49.5 : -49.5, 1.05);
    }
    EXPECT_LT(csv[0].at("evening_twilight"), csv[0].at("middle_local"));
    EXPECT_GT(csv[0].at("morning_twilight"), csv[0].at("middle_local"));

    const std::vector<Record> events = IcsEvents(Exported(table, request, ExportFormat::kIcs));
    ASSERT_EQ(events.size(), 1u);
    const Record& event = events[0];
    const std::string& name = c.fields.at("star");
    EXPECT_EQ(event.at("DTSTART"), CompactOf(c.fields.at("start_utc")));
    EXPECT_EQ(event.at("DTEND"), CompactOf(c.fields.at("end_utc")));
    EXPECT_EQ(IcsText(event.at("SUMMARY")), "Minimum " + name);
    EXPECT_TRUE(event.at("UID").starts_with("20261224T210000Z-")) << event.at("UID");
    EXPECT_TRUE(event.at("UID").ends_with("@nokturn")) << event.at("UID");
    const std::string description = IcsText(event.at("DESCRIPTION"));
    EXPECT_TRUE(description.starts_with(std::string(c.description) + "\nvýška hvězdy: začátek ")) << description;
    EXPECT_NE(
        description.find("\njasnost " + c.fields.at("mag_max") + " - " + c.fields.at("mag_min") + " mag, perioda 1 d"),
        std::string::npos)
        << description;
  }
}

// The events' long lines, folded: each piece at most 75 octets and cut between characters. The
// descriptions of a winter's week hold Czech letters and degree signs at every place, so that
// some pieces end short of 75 octets where a character would have been cut.
TEST(ExportFields, ICalendarLinesFoldBetweenCharacters) {
  catalog::StarTable table;
  catalog::LoadCatalogBytes(table, support::ReadFile(std::string(NOKTURN_BUILD_DIR) + "katal.dat"));
  ExportRequest request;
  request.first = astro::DayFromDate(24, 12, 2026);
  request.last = request.first + 6;
  request.selection.visibilityMode = astro::VisibilityMode::kEveryMinimum;
  const std::string ics = Exported(table, request, ExportFormat::kIcs);
  int full = 0, short_of_a_character = 0;
  for (std::size_t at = 0; at < ics.size();) {
    const std::size_t end = ics.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::size_t next = end + 2;
    const bool continued = next < ics.size() && ics[next] == ' ';
    if (end - at == 75) ++full;
    if (continued && end - at < 75) {
      // The piece stopped short: the next one begins with a character of more octets.
      EXPECT_GE(static_cast<unsigned char>(ics[next + 1]), 0xC0) << ics.substr(at, end - at);
      ++short_of_a_character;
    }
    at = next;
  }
  EXPECT_GT(full, 100);
  EXPECT_GT(short_of_a_character, 10);
  // Unfolded, every description is whole again.
  for (const std::string& line : IcsLines(ics)) {
    if (line.starts_with("DESCRIPTION:")) {
      EXPECT_NE(IcsText(line).find(" mag, perioda "), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace nokturn::exports
