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

struct RecordField {
  std::string_view name;
  FieldKind kind;
  // Appends the field's value, or nothing and false where the record has none. kName fields
  // append nothing: each writer writes the name in its own form.
  bool (*append)(std::string& out, const MinimumRecord& record, const catalog::StarRecord& star);
};

enum class ExportReport : std::uint8_t { kNight, kStar };

const std::vector<RecordField>& FieldsOf(ExportReport report);

std::string ExportName(const catalog::StarName& name);

}  // namespace nokturn::exports
