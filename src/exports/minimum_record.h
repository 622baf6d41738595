// One minimum of a report as the exports give it: the walks of the reports (night_walk.h,
// star_walk.h) with each night hour turned into a UTC instant and the offset of the report's
// clock at it, and what the text reports do not print: the star's altitude at the start, middle
// and end of the minimum, and the instants of its rise and set.
//
// ForEachNightRecord: the one-night report's minima of every night from `first` to `last`, with
//   the selection and order of the text report (visibility mode, order), under the classic sky
//   when `trueSky` is null. `goOn` is asked before each night after the first; false stops.
// ForEachStarRecord: the one-star report's minima of star `index` from the midnight that opens
//   `first` to the one that opens `last`, with the selection of the text report (allMinima);
//   `goOn` is asked before each minimum after the first.
//
// Under the classic sky the clock is UT + 1 all year, so UTC is the clock less an hour; under the
// true sky the zone's offset at each instant. The altitude is each sky's own (ClassicSky and
// TrueSky::AltitudeAt, astro::AltitudeOn for the classic one-star report's date), the same that
// its rise and set come from.
#pragma once

#include <cstdint>
#include <functional>

#include "astro/day_value.h"
#include "astro/visibility.h"
#include "catalog/star_table.h"
#include "reports/night_order.h"
#include "reports/night_walk.h"
#include "reports/star_walk.h"
#include "reports/true_sky.h"

namespace nokturn::exports {

// An instant as a UTC day value and the offset of the report's clock from UTC there; none when
// the night has no such instant (a twilight that does not end, a rise the night does not hold).
struct RecordInstant {
  double utcDay = sky::kNoInstant;
  int offsetSeconds = 0;

  bool known() const { return utcDay != sky::kNoInstant; }
};

// Whether the star crosses the altitude limit; when it does, a crossing the night does not hold
// (the night the clock goes forward is shorter than a sidereal day) is an unknown instant.
enum class Crossing : std::uint8_t { kRisesAndSets, kNeverRises, kNeverSets };

struct MinimumRecord {
  int starIndex = 0;
  reports::MinimumKind kind = reports::MinimumKind::kPrimary;
  RecordInstant start, middle, end;
  double startAltitude = 0;  // degrees
  double middleAltitude = 0;
  double endAltitude = 0;
  Crossing crossing = Crossing::kRisesAndSets;
  RecordInstant rise, set;
  // The one-night report's.
  astro::DayValue eveningDate = 0;
  astro::VisibilityMark mark = astro::VisibilityMark::kBlank;
  RecordInstant eveningTwilight, morningTwilight;
  // Under the true sky: the night's Moon (its illuminated fraction at the middle of the dark part),
  // whether the star is near it while it is up during the minimum (the report's mark M) and the
  // angle between them at the middle (held at the dark part's ends beyond them) that the mark
  // compares with its limit; reports::kNoMoonSeparation where there is none.
  bool moonKnown = false;
  double moonIllumination = 0;
  bool moonNear = false;
  double moonSeparation = reports::kNoMoonSeparation;
  // The one-star report's.
  reports::StarMarkText starMark = reports::kNotDark;
};

using RecordVisit = std::function<void(const MinimumRecord&)>;
using GoOn = std::function<bool()>;

// Which minima a report lists, as the text reports choose them.
struct Selection {
  double minAltitude = 20;                                                // degrees
  astro::VisibilityMode visibilityMode = astro::VisibilityMode::kStarUp;  // the one-night report's
  bool secondaryMinima = false;                                           // the one-night report's
  double moonDistanceDegrees = 0;  // under the true sky: above 0 minima nearer the Moon are left out
  reports::NightOrder order = reports::NightOrder::kCatalog;
  bool allMinima = false;  // the one-star report's: else only those whose start or end can be watched
};

void ForEachNightRecord(const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                        const Selection& selection, const reports::TrueSkySettings* trueSky, const RecordVisit& visit,
                        const GoOn& goOn);
void ForEachStarRecord(const catalog::StarTable& table, int index, astro::DayValue first, astro::DayValue last,
                       const Selection& selection, const reports::TrueSkySettings* trueSky, const RecordVisit& visit,
                       const GoOn& goOn);

}  // namespace nokturn::exports
