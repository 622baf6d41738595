// The chart of a night: its minima as a timeline in text of a given width, in the code page's
// block and line characters, so that it is saved and printed like a report.
//
// NightChart: one chart per evening from `first` to `last`, as the one-night report walks them
//   (three empty lines between nights, Esc asked of the port only when another night follows, an
//   aborted port ends it at once, the closing empty chunk unless aborted). Under the true sky the
//   site line (site_line.h) comes first. A night's chart:
//     the report's date and twilight line (no indent) and an empty line;
//     the hour labels, the time axis with a tick at each labelled hour, from the end of evening
//       twilight on the left to the start of morning twilight on the right;
//     one row per listed minimum in the order of the middles: the report's mark, the
//       secondary minimum's "²" as the report has it, the star's name, then a bar from the start of the minimum to its
//       end, drawn "█" while the star stands above the altitude and "░" while it is below it, "│" in the cell of the
//       middle; "«" before the axis and "»" after it where the minimum goes on beyond the dark part; "·" marks the
//       hours in the empty cells;
//     the axis and the hour labels again, and a legend line, with a second one for "²" where the
//       chart has a secondary minimum.
//   The minima are those the one-night report lists with the same settings (secondary minima,
//   and under the true sky the Moon's distance).
//   A night without a dark part (a white night, one the true sky cannot tell) has its date line
//   alone. `width` is the line's length in characters, kNarrowestChart to kWidestChart (other
//   values are taken to the nearer bound); the name takes 12 of them and the right margin one.
// The settings' column mode plays no part.
#pragma once

#include "astro/day_value.h"
#include "catalog/star_table.h"
#include "reports/night_report.h"
#include "reports/report_port.h"
#include "reports/true_sky.h"

namespace nokturn::reports {

inline constexpr int kNarrowestChart = 80;
inline constexpr int kWidestChart = 1000;

void NightChart(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                const NightSettings& settings, int width);
void NightChart(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                const NightSettings& settings, int width, const TrueSkySettings& trueSky);

}  // namespace nokturn::reports
