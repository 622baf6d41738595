// The fields of an exported minimum, one list for the CSV columns and the JSON keys, in their
// order. The README's "Exports" section tells each one.
//
// FieldsOf: the fields of the one-night or the one-star report's records.
// ExportName: a star's name as one types it, in UTF-8: the catalog's nine bytes without the
//   blanks before and after it, and a run of blanks inside it as one ("AB   And" is "AB And");
//   a control byte as the screen shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/star_table.h"
#include "exports/export_buffer.h"
#include "exports/minimum_record.h"

namespace nokturn::exports {

enum class FieldKind : std::uint8_t {
  kName,  // the star's name: the one text that may hold anything (quotes, commas, letters of any kind)
  kWord,  // ASCII without blanks, quotes, commas or backslashes: words, dates and instants
  kNumber,
  kBool,  // true or false
};

inline constexpr std::size_t kMostValueBytes = kMostInstantBytes;

// What a field's value depends on: the record, or the star or the night alone, so that a writer
// may keep the value's text from one record to the next.
enum class FieldScope : std::uint8_t { kRecord, kStar, kNight };

struct RecordField {
  std::string_view name;
  FieldKind kind;
  FieldScope scope;
  // Writes the field's value at `at` (at most kMostValueBytes) and returns its end; null where
  // the record has none. A kName field writes nothing: each writer writes the name in its own
  // form.
  char* (*put)(char* at, const MinimumRecord& record, const catalog::StarRecord& star);
};

enum class ExportReport : std::uint8_t { kNight, kStar };

const std::vector<RecordField>& FieldsOf(ExportReport report);

// Runs of neighbouring fields of the same scope: a writer writes a run of the star alone or the
// night alone once for each star or each night, its separators and keys included, and copies
// that text into every later record; a run of the record's own fields it writes every time.
struct FieldRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  FieldScope scope = FieldScope::kRecord;
};

std::vector<FieldRun> RunsOf(const std::vector<RecordField>& fields);

class KeptRuns {
 public:
  KeptRuns(const std::vector<FieldRun>& runs, int starCount);

  // The text kept of run r for the record's star or night; null when there is none yet (and
  // always for a run of the record), and the writer writes the run and gives it to Keep.
  const std::string* Find(std::size_t r, const MinimumRecord& record);
  void Keep(std::size_t r, const MinimumRecord& record, std::string_view text);

 private:
  std::string& Slot(std::size_t r, const MinimumRecord& record);

  const std::vector<FieldRun>& runs_;
  std::vector<std::string> ofStars_;  // star i's text of run r at i x runs + r; empty: not yet
  std::vector<std::string> ofNight_;
  astro::DayValue night_ = 0;
  bool nightKnown_ = false;
};

std::string ExportName(const catalog::StarName& name);

}  // namespace nokturn::exports
