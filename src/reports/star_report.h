// The one-star report: the minima of one star from the midnight that opens `first` to the one
// that opens `last`, one line each with its own date, clock time and mark.
//
// StarMark: the three-character mark of a minimum at night hour H with half-width w, twilight
//   limit E and rise R and set S (night hours) of its own date: "-v-" outside E <= H <= 48 - E;
//   otherwise c1 "v" c3, c1 "+" when the beginning can be watched, c3 "+" when the end can. The
//   instant counts as dark at the limits themselves, but the beginning and the end must lie
//   strictly inside them (and strictly after R, before S): the report has always judged so.
// StarReport: false (and only the closing empty chunk) when no star has the name's key. With
//   allMinima every minimum is listed, else those whose mark is not "-v-". Esc, asked after every
//   minimum, ends the report; so does an aborted port.
#pragma once

#include <array>
#include <string_view>

#include "astro/day_value.h"
#include "catalog/star_table.h"
#include "reports/report_port.h"

namespace nokturn::reports {

using StarMarkText = std::array<char, 3>;

StarMarkText StarMark(double nightHour, double halfWidthHours, double eveningTwilightEnd, double rise, double set);

bool StarReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                std::string_view name, bool allMinima, double minAltitude);

}  // namespace nokturn::reports
