// The one-star report: the minima of one star from the midnight that opens `first` to the one
// that opens `last`, one line each with its own date, clock time and mark.
//
// StarMark: StarMarkBetween (star_walk.h) for a minimum at night hour H with half-width w,
//   twilight limit E and rise R and set S (night hours) of its own date, the dark part running
//   from E to 48 - E.
// StarReport: false (and only the closing empty chunk) when no star has the name's key. With
//   allMinima every minimum is listed, else those whose mark is not "-v-". Esc, asked after every
//   minimum that another follows, ends the report; so does an aborted port. Under the classic sky
//   without `trueSky`. Under the true sky with it: the report begins with the line of the site,
//   the zone and the epochs (site_line.h), its range runs between the local midnights on the
//   zone's clock, each minimum is judged in the night that holds it (local noon to local noon),
//   with that night's twilight and the star's rise and set, and is dated and timed on the
//   zone's clock.
#pragma once

#include <string_view>

#include "astro/day_value.h"
#include "catalog/star_table.h"
#include "reports/report_port.h"
#include "reports/star_walk.h"
#include "reports/true_sky.h"

namespace nokturn::reports {

StarMarkText StarMark(double nightHour, double halfWidthHours, double eveningTwilightEnd, double rise, double set);

bool StarReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                std::string_view name, bool allMinima, double minAltitude);
bool StarReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                std::string_view name, bool allMinima, double minAltitude, const TrueSkySettings& trueSky);

}  // namespace nokturn::reports
