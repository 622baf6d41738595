// Reading the exports back as another program would: CSV by RFC 4180, an iCalendar by RFC 5545
// (unfolding its lines and undoing the escapes of its texts), ISO 8601 instants into seconds
// since 1970 through <chrono>.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nokturn::exports::readers {

using CsvRow = std::vector<std::string>;

// Rows of fields: a field in quotes may hold commas, line ends and doubled quotes; every row ends
// with CR LF. A fault fails the test and gives what was read up to it.
inline std::vector<CsvRow> ReadCsv(std::string_view text) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"' && field.empty()) {
      for (++i;; ++i) {
        if (i >= text.size()) {
          ADD_FAILURE() << "a quoted field runs to the end";
          return rows;
        }
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          field += text[i];
        }
      }
    }
    if (i < text.size() && text[i] == ',') {
      row.push_back(field);
      field.clear();
      ++i;
    } else if (text.substr(i, 2) == "\r\n") {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      i += 2;
    } else if (i < text.size()) {
      if (text[i] == '"' || text[i] == '\r' || text[i] == '\n') {
        ADD_FAILURE() << "a bare quote or line end at byte " << i;
        return rows;
      }
      field += text[i++];
    }
  }
  if (!row.empty() || !field.empty()) ADD_FAILURE() << "the last row has no CR LF";
  return rows;
}

// The rows after the header as maps from the header's names.
inline std::vector<std::map<std::string, std::string>> CsvRecords(std::string_view text,
                                                                  std::vector<std::string>* header = nullptr) {
  const std::vector<CsvRow> rows = ReadCsv(text);
  std::vector<std::map<std::string, std::string>> records;
  if (rows.empty()) return records;
  if (header != nullptr) *header = rows[0];
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].size(), rows[0].size()) << "row " << r;
    std::map<std::string, std::string> record;
    for (std::size_t f = 0; f < rows[r].size() && f < rows[0].size(); ++f) record[rows[0][f]] = rows[r][f];
    records.push_back(record);
  }
  return records;
}

// The content lines of an iCalendar, unfolded. Each physical line must end with CR LF, hold at
// most 75 octets and not begin or end inside a UTF-8 character.
inline std::vector<std::string> IcsLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "a line without CR LF at byte " << at;
      break;
    }
    const std::string_view line = text.substr(at, end - at);
    EXPECT_LE(line.size(), 75u) << line;
    EXPECT_NE(line.find('\n'), 0u);
    if (!line.empty()) {
      const auto first = static_cast<unsigned char>(line.front() == ' ' && line.size() > 1 ? line[1] : line[0]);
      EXPECT_NE(first & 0xC0, 0x80) << "a line begins inside a character: " << line;
      const auto last = static_cast<unsigned char>(line.back());
      EXPECT_TRUE(last < 0x80 || (last & 0xC0) == 0x80) << "a line ends after a character's first byte: " << line;
    }
    if (line.starts_with(' ')) {
      if (lines.empty()) {
        ADD_FAILURE() << "the first line continues nothing";
      } else {
        lines.back() += line.substr(1);
      }
    } else {
      lines.emplace_back(line);
    }
    at = end + 2;
  }
  return lines;
}

// A TEXT value with its escapes undone; an escape that RFC 5545 does not know fails the test.
inline std::string IcsText(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == ',' || value[i] == ';') ADD_FAILURE() << "an unescaped " << value[i] << " in " << value;
    if (value[i] != '\\') {
      text += value[i];
      continue;
    }
    if (++i == value.size()) {
      ADD_FAILURE() << "a lone backslash ends " << value;
      break;
    }
    switch (value[i]) {
      case '\\':
        text += '\\';
        break;
      case ';':
        text += ';';
        break;
      case ',':
        text += ',';
        break;
      case 'n':
      case 'N':
        text += '\n';
        break;
      default:
        ADD_FAILURE() << "the escape \\" << value[i] << " in " << value;
    }
  }
  return text;
}

// The events of a calendar as maps from property names to their values (as written).
inline std::vector<std::map<std::string, std::string>> IcsEvents(std::string_view text) {
  std::vector<std::map<std::string, std::string>> events;
  const std::vector<std::string> lines = IcsLines(text);
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return events;
  EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
  EXPECT_EQ(lines.back(), "END:VCALENDAR");
  bool inEvent = false;
  for (const std::string& line : lines) {
    if (line == "BEGIN:VEVENT") {
      EXPECT_FALSE(inEvent);
      inEvent = true;
      events.emplace_back();
    } else if (line == "END:VEVENT") {
      EXPECT_TRUE(inEvent);
      inEvent = false;
    } else if (inEvent) {
      const std::size_t colon = line.find(':');
      EXPECT_NE(colon, std::string::npos) << line;
      events.back()[line.substr(0, colon)] = line.substr(colon + 1);
    }
  }
  EXPECT_FALSE(inEvent);
  return events;
}

// Seconds since 1970 of "2026-12-24T19:22:41Z", "2026-12-24T20:22:41+01:00" or
// "20261224T192241Z"; nothing for another text.
inline std::optional<long long> IsoSeconds(std::string_view text) {
  using namespace std::chrono;
  const bool compact = text.size() == 16;
  if (!(compact || text.size() == 20 || text.size() == 25)) return std::nullopt;
  const auto number = [&text](std::size_t at, std::size_t length) {
    return std::atoi(std::string(text.substr(at, length)).c_str());
  };
  const std::size_t d = compact ? 0 : 1;  // the separators of the extended form
  const int year = number(0, 4), month = number(4 + d, 2), day = number(6 + 2 * d, 2);
  const int hour = number(9 + 2 * d, 2), minute = number(11 + 3 * d, 2), second = number(13 + 4 * d, 2);
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  long long seconds = sys_days{date}.time_since_epoch().count() * 86400LL + hour * 3600 + minute * 60 + second;
  if (text.size() == 25) {
    const int offset = (number(20, 2) * 60 + number(23, 2)) * 60;
    seconds -= text[19] == '-' ? -offset : offset;
  } else if (text.back() != 'Z') {
    return std::nullopt;
  }
  return seconds;
}

// The offset of "…+01:00" in seconds.
inline int OffsetSeconds(std::string_view local) {
  const int offset =
      (std::atoi(std::string(local.substr(20, 2)).c_str()) * 60 + std::atoi(std::string(local.substr(23, 2)).c_str())) *
      60;
  return local[19] == '-' ? -offset : offset;
}

}  // namespace nokturn::exports::readers
