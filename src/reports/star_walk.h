// The walk of one star's minima for the one-star report, one for both skies and for every writer:
// every minimum from the midnight that opens the first day to the one that opens the last, in
// time order, each with its date, clock hour and mark; the primary minima alone, a quadratic term
// of the star's line followed. The first minimum is examined even when it lies after the last day. `between` is asked
// only when another minimum follows, and false stops the walk.
//
// StarMarkBetween: the three-character mark of a minimum at night hour H with half-width w in a
//   night whose dark part runs from darkFrom to darkTo, the star rising at R and setting at S
//   (night hours): "-v-" outside darkFrom <= H <= darkTo; otherwise c1 "v" c3, c1 "+" when the
//   beginning can be watched, c3 "+" when the end can. The instant counts as dark at the limits
//   themselves, but the beginning and the end must lie strictly inside them (and strictly after
//   R, before S): the report has always judged so. A star that sets and rises again within the
//   night (R > S) counts as up before S and after R.
#pragma once

#include <array>

#include "astro/calendar.h"
#include "astro/day_value.h"
#include "astro/minima.h"
#include "astro/rise_set_at_altitude.h"
#include "catalog/star_table.h"
#include "reports/star_series.h"

namespace nokturn::reports {

using StarMarkText = std::array<char, 3>;

inline constexpr StarMarkText kNotDark = {'-', 'v', '-'};

// Where a minimum of the one-star report lies, as the sky judges it.
struct StarMinimumPlace {
  astro::DayValue date = 0;  // the midnight that opens the calendar date of the minimum's middle
  astro::CivilDate civilDate;
  double clockHour = 0;  // the middle's hour of that day, 0 to 24
  double nightHour = 0;
  double utcDay = 0;    // the middle as a UTC instant
  double darkFrom = 0;  // the dark part, night hours
  double darkTo = 0;
  astro::RiseSet riseSet;  // night hours
};

struct StarMinimum {
  MinimumKind kind = MinimumKind::kPrimary;  // the one-star report walks the primary minima alone
  astro::DayValue date = 0;
  astro::CivilDate civilDate;
  double clockHour = 0;
  double nightHour = 0;  // the minimum runs from nightHour - halfWidth to nightHour + halfWidth
  double halfWidth = 0;
  StarMarkText mark = kNotDark;
  double utcDay = 0;       // the middle as a UTC instant: a night hour x is utcDay + (x - nightHour) / 24
  astro::RiseSet riseSet;  // night hours
};

// Inline: the walk asks it of every minimum.
inline StarMarkText StarMarkBetween(double nightHour, double halfWidthHours, double darkFrom, double darkTo,
                                    double rise, double set) {
  if (!(darkFrom <= nightHour && nightHour <= darkTo)) return kNotDark;
  const double begin = nightHour - halfWidthHours;
  const double end = nightHour + halfWidthHours;
  // A star that sets at S and rises again at R in the same night (R > S) is up outside the gap.
  const auto upOutsideGap = [rise, set](double x) { return x < set || x > rise; };
  bool beginSeen = false;
  bool endSeen = false;
  if (rise < set) {
    beginSeen = begin > darkFrom && begin > rise;
    endSeen = end < darkTo && end < set;
  } else if (rise > set) {
    beginSeen = begin > darkFrom && upOutsideGap(begin);
    endSeen = end < darkTo && upOutsideGap(end);
  }
  return {beginSeen ? '+' : '-', 'v', endSeen ? '+' : '-'};
}

template <class Sky, class Visit, class Between>
void WalkStarMinima(Sky& sky, const catalog::StarTable& table, int index, astro::DayValue first, astro::DayValue last,
                    Visit&& visit, Between&& between) {
  const StarSeries series = SeriesOf(table, index, false);
  const double halfWidth = astro::StarReportDuration(series.elements) / 2;
  typename Sky::StarCursor t = sky.StarMinimumFrom(series, index, first);
  while (sky.Found(t)) {
    const StarMinimumPlace p = sky.PlaceOfStarMinimum(index, t, first);
    StarMinimum minimum;
    minimum.date = p.date;
    minimum.civilDate = p.civilDate;
    minimum.clockHour = p.clockHour;
    minimum.nightHour = p.nightHour;
    minimum.halfWidth = halfWidth;
    minimum.utcDay = p.utcDay;
    minimum.riseSet = p.riseSet;
    minimum.mark = StarMarkBetween(p.nightHour, halfWidth, p.darkFrom, p.darkTo, p.riseSet.rise, p.riseSet.set);
    visit(minimum);
    const typename Sky::StarCursor next = sky.NextStarMinimum(series, index, t);
    if (sky.After(next, last)) break;
    t = next;
    if (!between()) break;
  }
}

}  // namespace nokturn::reports
