// The chart of a night as an SVG picture (UTF-8, self-contained: no fonts, scripts or images of
// its own), for a browser or a drawing program.
//
// NightChartSvg: one panel per evening from `first` to `last`, stacked from the top. A panel:
//   the night's title (its dates with the evening's day name, the dark part's limits on the
//   report's clock, the altitude) and a line naming the sky (the site, zone, twilight and epochs
//   under the true sky; the classic sky's latitude and clock);
//   a time axis from the hour before the dark part begins to the hour after it ends (within the
//   night's window), hour ticks with their labels above and below the rows, the dark part shaded
//   blue and the twilight on either side sand-coloured, a thin white line at each labelled hour;
//   one row per listed minimum in the order of the middles: the star's name, a bar from the start
//   of the minimum to its end coloured by its mark (green: observable whole, amber: the star up
//   at the middle, grey: below the altitude at the middle), pale where the star is below the
//   altitude, a black line at the middle, a tooltip with the name and times; a secondary minimum
//   has a dashed outline and "²" after the name, one near the Moon an "M" before the plot; and
//   under the bar
//   the star's altitude through the night as a thin curve (0 degrees at the bottom, 90 at the
//   top, a dashed line at the report's altitude);
//   a legend, which tells the secondary minima and the "M" where the panel has them. The minima
//   are those the one-night report lists with the same settings. A night without a dark part has its title and a line
//   saying why.
// Elements carry classes for what they show (panel, title, sky, axis, tick, label, dark,
// twilight, row, name, bar full|partial|none, up|down, secondary, middle, moon, altitude, limit,
// legend); a tick
// and its label stand at the x of their hour, a bar from the x of its start to that of its end.
#pragma once

#include <string>

#include "astro/day_value.h"
#include "catalog/star_table.h"
#include "reports/night_report.h"
#include "reports/true_sky.h"

namespace nokturn::reports {

std::string NightChartSvg(const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                          const NightSettings& settings);
std::string NightChartSvg(const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                          const NightSettings& settings, const TrueSkySettings& trueSky);

}  // namespace nokturn::reports
