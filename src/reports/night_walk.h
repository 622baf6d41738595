// The walk of a night's minima, one for both skies and for every writer of the one-night report:
// the minima in the night's dark part that pass the visibility mode, star by star in table order
// and in time order for each star, the secondary minima among the primary ones when the report
// asks for them. The sky (classic_sky.h, true_sky.h) says where each minimum lies, whether it is
// dark, when its star rises and sets and how it is classified; the walk does the rest, the same
// way for both, and hands each minimum on with all a writer needs. A sky that watches the Moon
// (the true sky's one-night report) tells the minima near it, and may have them left out.
//
// In the visibility mode kWithPartial, a minimum whose middle lies outside the dark part is
// handed on too when its end or its beginning can be watched (astro::PartlySeenMinimum), marked
// kEndSeen or kBeginningSeen, with the part that can be watched; the sky is asked for minima up
// to the longest half-width of the star's minima beyond the dark part.
#pragma once

#include <algorithm>

#include "astro/day_value.h"
#include "astro/minima.h"
#include "astro/rise_set_at_altitude.h"
#include "astro/visibility.h"
#include "catalog/star_table.h"
#include "reports/star_series.h"

namespace nokturn::reports {

// A minimum as a sky places it in a night: the hour on the sky's own axis (see the sky) and its
// kind.
struct PlacedMinimum {
  double hour = 0;
  MinimumKind kind = MinimumKind::kPrimary;
};

// The dark part of a night, night hours.
struct DarkPart {
  double from = 0;
  double to = 0;
};

// Which minima a walk hands on.
struct MinimaChoice {
  // A mode alone: the primary minima only.
  MinimaChoice(astro::VisibilityMode mode, bool secondary = false) : visibilityMode(mode), secondaryMinima(secondary) {}

  astro::VisibilityMode visibilityMode;
  bool secondaryMinima;
};

// One minimum of a night that the visibility mode admits. Night hours run from 12 at the noon that
// opens the night, continuously (classic_sky.h, true_sky.h); clock hours are those printed.
struct NightMinimum {
  MinimumKind kind = MinimumKind::kPrimary;
  int starIndex = 0;
  astro::VisibilityMark mark = astro::VisibilityMark::kBlank;
  double nightHour = 0;   // H: the middle; the minimum runs from H - halfWidth to H + halfWidth
  double halfWidth = 0;   // hours
  double clockHour = 0;   // h: the middle on the clock, 0 to 24
  double rise = 0;        // R, night hours
  double set = 0;         // S, night hours
  bool moonNear = false;  // the star close to the Moon while it is up during the minimum
  // The part that can be watched, night hours: for kEndSeen and kBeginningSeen the part of
  // astro::PartlySeenMinimum, else the whole minimum.
  double seenFrom = 0;
  double seenTo = 0;
};

// The evening dates of a range, first to last, for each writer of a range of nights: `night` is
// handed each date and says whether to go on; `between` runs before each further night and may
// end the range too. A date that would not advance (a range too far off to count nights in) ends
// it. False when `night` ended it.
template <class Night, class Between>
bool ForEachNightOfRange(astro::DayValue first, astro::DayValue last, const Night& night, const Between& between) {
  for (astro::DayValue d = first;;) {
    if (!night(d)) return false;
    const astro::DayValue next = d + 1;
    if (!(next <= last) || !(next > d)) return true;
    if (!between()) return true;
    d = next;
  }
}

template <class Sky, class Visit>
void WalkNightMinima(Sky& sky, const catalog::StarTable& table, const typename Sky::Night& night,
                     const MinimaChoice& choice, Visit&& visit) {
  const bool partly = choice.visibilityMode == astro::VisibilityMode::kWithPartial;
  for (int i = 1; i <= table.starCount(); ++i) {
    const StarSeries series = SeriesOf(table, i, choice.secondaryMinima);
    const double reachHours =
        partly ? std::max(series.primaryHalfWidth, series.secondary ? series.secondaryHalfWidth : 0) : 0;
    bool riseSetKnown = false;
    NightMinimum minimum;
    minimum.starIndex = i;
    // Inlined into the sky's loop, as it was before the partly seen minima made it larger: it
    // runs for every minimum of every star-night.
    sky.ForEachMinimum(
        night, series, i, reachHours, [&](const typename Sky::Placed placed) __attribute__((always_inline)) {
          const bool dark = sky.InDark(night, placed);
          if (!dark && !partly) return;
          const double nightHour = sky.NightHourOf(night, placed);
          const double halfWidth = series.halfWidth(placed.kind);
          if (!riseSetKnown) {
            // The same for every minimum of the night.
            const astro::RiseSet riseSet = sky.RiseSetOf(night, i);
            minimum.rise = riseSet.rise;
            minimum.set = riseSet.set;
            riseSetKnown = true;
          }
          if (dark) {
            minimum.mark = sky.Classify(night, nightHour, halfWidth, minimum.rise, minimum.set);
            if (!astro::PassesVisibilityMode(minimum.mark, choice.visibilityMode)) return;
            minimum.seenFrom = nightHour - halfWidth;
            minimum.seenTo = nightHour + halfWidth;
          } else {
            const DarkPart darkPart = sky.DarkPartOf(night);
            const astro::SeenPart part =
                astro::PartlySeenMinimum(nightHour, halfWidth, darkPart.from, darkPart.to, minimum.rise, minimum.set);
            if (part.mark == astro::VisibilityMark::kBlank) return;
            minimum.mark = part.mark;
            minimum.seenFrom = part.from;
            minimum.seenTo = part.to;
          }
          minimum.kind = placed.kind;
          minimum.nightHour = nightHour;
          minimum.halfWidth = halfWidth;
          minimum.clockHour = sky.ClockHourOf(night, placed);
          minimum.moonNear = sky.MoonNear(night, minimum);
          if (minimum.moonNear && sky.LeavesOutMoonNear()) return;
          visit(minimum);
        });
  }
}

}  // namespace nokturn::reports
