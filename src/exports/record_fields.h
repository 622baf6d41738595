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
  kName,    // the star's name: the one text that may hold anything (quotes, commas, letters of any kind)
  kWord,    // ASCII without blanks, quotes, commas or backslashes: words, dates and instants
  kNumber,
  kBool,    // true or false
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

// The values of the fields for a writer: those of the star alone made once for each star, those
// of the night alone once for each night.
class FieldValues {
 public:
  FieldValues(const std::vector<RecordField>& fields, int starCount);

  // Writes the value of field i for the record at `at` and returns its end; null where there is
  // none.
  char* Put(std::size_t i, char* at, const MinimumRecord& record, const catalog::StarRecord& star);

 private:
  struct Kept {
    bool known = false;
    bool none = false;
    std::string text;
  };

  char* PutKept(Kept& kept, const RecordField& field, char* at, const MinimumRecord& record,
                const catalog::StarRecord& star);

  const std::vector<RecordField>& fields_;
  std::vector<Kept> ofStars_;  // star i's value of field f at i x fields + f
  std::vector<Kept> ofNight_;
  astro::DayValue night_ = 0;
  bool nightKnown_ = false;
};

std::string ExportName(const catalog::StarName& name);

}  // namespace nokturn::exports
