// The one-night and one-star reports as data, for other programs: CSV (RFC 4180), one JSON
// document, or an iCalendar (RFC 5545) with one event per minimum. The same walks and the same
// selection as the text reports (minimum_record.h); the fields are those of record_fields.h.
//
// ExportNights: every night from `first` to `last` (the first also when `last` is earlier).
// ExportStar: the star whose name has the key of `name` (Kamenický bytes, catalog::FindStar);
//   false, and nothing written, when there is none.
// A sink that fails stops the export at the next night or minimum.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

#include "astro/day_value.h"
#include "catalog/star_table.h"
#include "exports/export_sink.h"
#include "exports/minimum_record.h"
#include "exports/record_fields.h"
#include "reports/true_sky.h"

namespace nokturn::exports {

enum class ExportFormat : std::uint8_t { kCsv, kJson, kIcs };

struct ExportRequest {
  ExportFormat format = ExportFormat::kCsv;
  const reports::TrueSkySettings* trueSky = nullptr;  // null: the classic sky
  astro::DayValue first = 0;
  astro::DayValue last = 0;
  Selection selection;
  std::time_t now = 0;  // when the export is made: the iCalendar's DTSTAMP
};

void ExportNights(ExportSink& sink, const catalog::StarTable& table, const ExportRequest& request);
bool ExportStar(ExportSink& sink, const catalog::StarTable& table, std::string_view name, const ExportRequest& request);

}  // namespace nokturn::exports
