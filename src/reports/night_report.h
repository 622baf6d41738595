// The one-night report: for each evening of a range, the date and twilight line, the heading,
// and one line per minimum of the night that the visibility mode admits, star by star in table
// order.
//
// NightRangeReport: every evening from `first` to `last` (day values of midnights); the first is
//   reported even when `last` is earlier. Three empty lines separate nights; Esc (asked of the
//   port only when another night follows) ends the report after the night in progress; an
//   aborted port ends it at once. The closing empty chunk follows unless the report was aborted.
// NightReport: one night's block.
// WriteStarLine: the line of one minimum at clock hour h with its mark, R and S being the star's
//   rise and set on the night-hour axis.
#pragma once

#include <cstdint>

#include "astro/day_value.h"
#include "astro/visibility.h"
#include "catalog/star_table.h"
#include "reports/report_port.h"

namespace nokturn::reports {

struct NightSettings {
  double minAltitude = 20;           // degrees
  std::uint8_t visibilityMode = 1;   // 0 all minima, 1 marked "+" or whole, 2 whole only
  std::uint16_t columnMode = 2;      // 0 none, 1 period and duration, 2 rise and set, 3 both
};

void NightRangeReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first,
                      astro::DayValue last, const NightSettings& settings);
void NightReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue eveningDate,
                 const NightSettings& settings);
void WriteStarLine(ReportPort& port, const catalog::StarRecord& star, double clockHour, astro::VisibilityMark mark,
                   double rise, double set, std::uint16_t columnMode);

}  // namespace nokturn::reports
