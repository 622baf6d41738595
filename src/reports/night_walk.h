// The walk of a night's minima, one for both skies and for every writer of the one-night report:
// the minima in the night's dark part that pass the visibility mode, star by star in table order
// and in time order for each star. The sky (classic_sky.h, true_sky.h) says where each minimum
// lies, whether it is dark, when its star rises and sets and how it is classified; the walk does
// the rest, the same way for both, and hands each minimum on with all a writer needs. A sky that
// watches the Moon (the true sky's one-night report) tells the minima near it, and may have them
// left out.
#pragma once

#include <cstdint>

#include "astro/minima.h"
#include "astro/visibility.h"
#include "catalog/star_table.h"

namespace nokturn::reports {

// Which minimum of the star's light curve: only primary minima are predicted so far.
enum class MinimumKind : std::uint8_t { kPrimary };

// One minimum of a night that the visibility mode admits. Night hours run from 12 at the noon that
// opens the night, continuously (classic_sky.h, true_sky.h); clock hours are those printed.
struct NightMinimum {
  MinimumKind kind = MinimumKind::kPrimary;
  int starIndex = 0;
  astro::VisibilityMark mark = astro::VisibilityMark::kBlank;
  double nightHour = 0;  // H: the middle; the minimum runs from H - halfWidth to H + halfWidth
  double halfWidth = 0;  // hours
  double clockHour = 0;  // h: the middle on the clock, 0 to 24
  double rise = 0;       // R, night hours
  double set = 0;        // S, night hours
  bool moonNear = false;  // the star close to the Moon while it is up during the minimum
};

template <class Sky, class Visit>
void WalkNightMinima(Sky& sky, const catalog::StarTable& table, const typename Sky::Night& night,
                     astro::VisibilityMode visibilityMode, Visit&& visit) {
  for (int i = 1; i <= table.starCount(); ++i) {
    const astro::MinimumElements elements = table.star(i).Elements();
    bool riseSetKnown = false;
    NightMinimum minimum;
    minimum.starIndex = i;
    sky.ForEachMinimum(night, elements, i, [&](const typename Sky::Placed placed) {
      if (!sky.InDark(night, placed)) return;
      const double nightHour = sky.NightHourOf(night, placed);
      const double halfWidth = astro::EffectiveDuration(elements) / 2;
      if (!riseSetKnown) {
        // The same for every minimum of the night.
        const astro::RiseSet riseSet = sky.RiseSetOf(night, i);
        minimum.rise = riseSet.rise;
        minimum.set = riseSet.set;
        riseSetKnown = true;
      }
      minimum.mark = sky.Classify(night, nightHour, halfWidth, minimum.rise, minimum.set);
      if (astro::PassesVisibilityMode(minimum.mark, visibilityMode)) {
        minimum.nightHour = nightHour;
        minimum.halfWidth = halfWidth;
        minimum.clockHour = sky.ClockHourOf(night, placed);
        minimum.moonNear = sky.MoonNear(night, minimum);
        if (minimum.moonNear && sky.LeavesOutMoonNear()) return;
        visit(minimum);
      }
    });
  }
}

}  // namespace nokturn::reports
