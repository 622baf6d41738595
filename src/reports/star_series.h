// What the walks take of a star for the series of its minima: the linear elements as the reports
// have always read them, and what the group of its catalog line adds (extension_group.h): a
// quadratic term, and the secondary minima, when the report lists them, with their phase and
// duration.
//
// SeriesOf: star i of the table, and whether the report lists secondary minima -> its series.
// ScaleOf: the scale of star i's epoch: the one its line names, or `setting`.
// DirectionOf: star i's J2000 direction: its exact position where its line gives one, else the
//   right ascension in hours and declination in whole degrees.
//
// MinimumCursor: one kind of a star's minima, forward in time from a first one. Stepping adds the
//   period to the instant, as the reports have always stepped through the primary minima of
//   linear elements, so that those come out to the last bit as before; Counting works out each
//   instant from its cycle (astro::MinimumOfCycle), for a quadratic term and for the secondary
//   minima. at() is kNoMinimum when there is none, or no further one.
// EarlierOf: of two cursors the one whose minimum comes first (the first on a tie), for walking
//   a star's primary and secondary minima in time order.
#pragma once

#include <cstdint>

#include "astro/day_value.h"
#include "astro/minima.h"
#include "catalog/star_table.h"
#include "sky/light_time.h"
#include "sky/star_place.h"
#include "sky/vector3.h"

namespace nokturn::reports {

// Which minimum of the star's light curve.
enum class MinimumKind : std::uint8_t { kPrimary, kSecondary };

struct StarSeries {
  astro::MinimumElements elements;
  double quadraticDays = 0;  // Q; 0: linear elements
  bool secondary = false;    // the secondary minima are walked too
  double secondaryPhase = 0.5;
  double primaryHalfWidth = 0;  // hours, as the one-night report takes them
  double secondaryHalfWidth = 0;

  bool linear() const { return quadraticDays == 0; }
  // Linear elements and the primary minima alone: the reports' arithmetic as it has always been.
  bool plain() const { return quadraticDays == 0 && !secondary; }
  // The secondary minima of linear elements as a series of their own: its epoch the first
  // secondary minimum after the catalog's epoch.
  astro::MinimumElements secondaryElements() const {
    astro::MinimumElements secondaries = elements;
    secondaries.epoch += secondaryPhase * elements.periodDays;
    return secondaries;
  }
  astro::CycleElements cycles(astro::DayValue epochShift = 0) const {
    return {elements.epoch + epochShift, elements.periodDays, quadraticDays};
  }
  double halfWidth(MinimumKind kind) const {
    return kind == MinimumKind::kPrimary ? primaryHalfWidth : secondaryHalfWidth;
  }
};

inline StarSeries SeriesOf(const catalog::StarTable& table, int i, bool secondaryMinima) {
  const catalog::StarRecord& star = table.star(i);
  StarSeries series;
  series.elements = star.Elements();
  series.primaryHalfWidth = astro::EffectiveDuration(series.elements) / 2;
  series.secondary = secondaryMinima;
  series.secondaryHalfWidth = series.primaryHalfWidth;
  // Most lines give their exact position alone, which the series does not take.
  constexpr std::uint8_t kSeriesFields =
      catalog::kGivenQuadratic | catalog::kGivenSecondaryPhase | catalog::kGivenSecondaryDuration;
  if ((star.given & kSeriesFields) == 0) return series;
  const catalog::StarExtension& extension = table.extension(i);
  if ((star.given & catalog::kGivenQuadratic) != 0) series.quadraticDays = extension.quadraticDays;
  if ((star.given & catalog::kGivenSecondaryPhase) != 0) series.secondaryPhase = extension.secondaryPhase;
  // A duration of 0 is one not known, as for the primary.
  if ((star.given & catalog::kGivenSecondaryDuration) != 0 && extension.secondaryDurationHours > 0) {
    series.secondaryHalfWidth = extension.secondaryDurationHours / 2;
  }
  return series;
}

inline sky::EpochScale ScaleOf(const catalog::StarTable& table, int i, sky::EpochScale setting) {
  if ((table.star(i).given & catalog::kGivenScale) == 0) return setting;
  switch (table.extension(i).scale) {
    case catalog::EpochScale::kJd:
      return sky::EpochScale::kJd;
    case catalog::EpochScale::kHjd:
      return sky::EpochScale::kHjd;
    case catalog::EpochScale::kBjd:
      return sky::EpochScale::kBjd;
  }
  return setting;
}

inline sky::Vector3 DirectionOf(const catalog::StarTable& table, int i) {
  const catalog::StarRecord& star = table.star(i);
  if ((star.given & catalog::kGivenPosition) != 0) {
    const catalog::StarExtension& extension = table.extension(i);
    return sky::StarDirectionOf(extension.rightAscensionHours * 15, extension.declinationDegrees);
  }
  return sky::StarDirectionOf(star.rightAscension * 15, static_cast<double>(star.declination));
}

class MinimumCursor {
 public:
  MinimumCursor() = default;

  static MinimumCursor Stepping(astro::DayValue first, double periodDays, MinimumKind kind) {
    MinimumCursor c;
    c.at_ = first;
    c.elements_.periodDays = periodDays;
    c.kind_ = kind;
    return c;
  }
  static MinimumCursor Counting(const astro::CycleElements& elements, double cycle, MinimumKind kind) {
    MinimumCursor c;
    c.elements_ = elements;
    c.counting_ = true;
    c.cycle_ = cycle;
    c.at_ = cycle == astro::kNoCycle ? astro::kNoMinimum : astro::MinimumOfCycle(elements, cycle);
    c.kind_ = kind;
    return c;
  }

  astro::DayValue at() const { return at_; }
  MinimumKind kind() const { return kind_; }

  void Next() {
    if (counting_) {
      cycle_ = astro::NextCycle(elements_, cycle_);
      at_ = cycle_ == astro::kNoCycle ? astro::kNoMinimum : astro::MinimumOfCycle(elements_, cycle_);
    } else {
      const astro::DayValue next = at_ + elements_.periodDays;
      at_ = next > at_ ? next : astro::kNoMinimum;  // too far off to step through
    }
  }

 private:
  astro::CycleElements elements_;
  double cycle_ = astro::kNoCycle;
  astro::DayValue at_ = astro::kNoMinimum;
  bool counting_ = false;
  MinimumKind kind_ = MinimumKind::kPrimary;
};

inline MinimumCursor& EarlierOf(MinimumCursor& a, MinimumCursor& b) { return b.at() < a.at() ? b : a; }

}  // namespace nokturn::reports
