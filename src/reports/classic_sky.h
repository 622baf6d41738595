// The classic sky as the reports ask it of a night: the astronomy layer's routines exactly as the
// reports have always called them (the fixed site and the clock one hour ahead of UT, twilight
// from the day and month, the epochs read as they stand). Every method is inline, so that the
// walks of night_walk.h and star_walk.h compile to the arithmetic they always did.
//
// A star whose catalog line names the scale of its epoch (hjd or bjd) has its minima moved by
// the light time for its direction (sky/light_time.h), with the Earth's place at the middle of
// each night (or at each minimum, in the one-star report); a quadratic term and the secondary
// minima follow its series (star_series.h). A star without them keeps the arithmetic above.
//
// NightTermsOf: what the walk needs of one night, once for all the stars: its evening date, the
//   twilight limits and the sidereal angle at the midnight that opens it.
// StarCrossings: what the rise and set of each star of a table at an altitude owe to the star
//   alone (astro::AltitudeCrossingOf), once for all the nights of a report; of one star only when
//   `onlyStar` names it. It has room for as many stars as a table, so that making one allocates
//   nothing.
//
// ClassicSky, for the walks:
//   ForEachMinimum: the clock hours h of the star's minima in the night's noon-to-noon span, in
//     time order, each with its kind (the series epoch + kZoneOffset + k x period, from
//     astro::FirstMinimumFrom, for the primary minima of linear elements).
//   InDark: whether h lies strictly inside the twilight limits (astro::InDarkNight).
//   DarkPart: the limits on the night-hour axis, E and 48 - E.
//   NightHourOf: h on the night-hour axis; ClockHourOf: h itself.
//   RiseSetOf: the star's rise and set that evening, night hours, with the sentinel pairs
//     (13, 13) and (13, 35).
//   Classify: astro::ClassifyMinimum against the evening limit and its mirror 48 - E.
//   AltitudeAt: the star's altitude at a night hour on the same sky as RiseSetOf
//     (astro::AltitudeOn), so that it stands at the report's altitude at the rise and the set.
//   MoonNear, LeavesOutMoonNear: never; the classic sky has no Moon.
//   The one-star report's own terms: StarMinimumFrom (the first minimum at or after the midnight
//     that opens the first day), NextStarMinimum (none once stepping no longer moves) and
//     PlaceOfStarMinimum (the minimum's calendar date, its hour of that day and the twilight limit
//     and rise and set of that date, as the report has always judged a minimum).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "astro/calendar.h"
#include "astro/day_value.h"
#include "astro/evening_twilight_end.h"
#include "astro/minima.h"
#include "astro/night.h"
#include "astro/rise_set_at_altitude.h"
#include "astro/visibility.h"
#include "catalog/star_table.h"
#include "reports/night_walk.h"
#include "reports/star_series.h"
#include "reports/star_walk.h"
#include "sky/ephemeris.h"
#include "sky/light_time.h"
#include "sky/vector3.h"

namespace nokturn::reports {

struct NightTerms {
  astro::DayValue eveningDate = 0;
  astro::Twilight twilight;
  double siderealAngle = 0;       // radians, at the midnight that opens the evening date
  sky::LightTimeTerms lightTime;  // about the night's middle, when a star of the table names a scale
};

NightTerms NightTermsOf(astro::DayValue eveningDate);

class StarCrossings {
 public:
  StarCrossings(const catalog::StarTable& table, double minAltitude, int onlyStar = 0);
  // Star i of the table, 1 <= i <= starCount().
  const astro::AltitudeCrossing& star(int i) const { return crossings_[static_cast<std::size_t>(i - 1)]; }

 private:
  std::array<astro::AltitudeCrossing, catalog::kMaxStars> crossings_;
};

// A minimum of the one-star report: its instant on the report clock; for a star whose line
// changes its series, also the instant before the light time and its cycle.
struct ClassicStarCursor {
  astro::DayValue at = astro::kNoMinimum;
  astro::DayValue seriesAt = astro::kNoMinimum;
  double cycle = astro::kNoCycle;
};

class ClassicSky {
 public:
  using Night = NightTerms;
  using Placed = PlacedMinimum;  // hour: the clock hour of a minimum in its night
  using StarCursor = ClassicStarCursor;

  // The terms of every star of the table, or of `onlyStar` alone.
  ClassicSky(const catalog::StarTable& table, double minAltitude, int onlyStar = 0);

  Night NightOf(astro::DayValue eveningDate) const {
    Night night = NightTermsOf(eveningDate);
    if (anyLightTimed_) night.lightTime = sky::LightTimeTermsAt(ephemeris_, eveningDate + 1 - astro::kZoneOffset);
    return night;
  }

  template <class Visit>
  void ForEachMinimum(const Night& night, const StarSeries& series, int star, double, Visit&& visit) const {
    const astro::DayValue d = night.eveningDate;
    // The scales are looked at only when a star of the table has one, to keep them out of the
    // cache otherwise.
    const bool lightTimed = anyLightTimed_ && scales_[static_cast<std::size_t>(star - 1)].lightTimed;
    if (series.plain() && !lightTimed) {
      astro::DayValue t = astro::FirstMinimumFrom(series.elements, d, d + 0.5);
      while (t - d < 1.5) {
        visit(Placed{astro::ClockHour(t, d), MinimumKind::kPrimary});
        const astro::DayValue next = t + series.elements.periodDays;
        if (!(next > t)) break;  // a date too far off to step through
        t = next;
      }
      return;
    }
    // The series' instants as the catalog gives them: the light time moves them by under
    // kLightTimeMarginDays, so those that far beyond the span are looked at too.
    const StarScale& scale = scales_[static_cast<std::size_t>(star - 1)];
    const double margin = lightTimed ? kLightTimeMarginDays : 0;
    MinimumCursor primary = PrimaryFrom(series, d, d + 0.5 - margin);
    MinimumCursor secondary = series.secondary ? SecondaryFrom(series, d, d + 0.5 - margin) : MinimumCursor{};
    for (;;) {
      MinimumCursor& next = EarlierOf(primary, secondary);
      if (!(next.at() - d < 1.5 + margin)) break;
      const astro::DayValue t = lightTimed ? Observed(night.lightTime, scale, next.at()) : next.at();
      if (t - d >= 0.5 && t - d < 1.5) visit(Placed{astro::ClockHour(t, d), next.kind()});
      next.Next();
    }
  }
  static bool InDark(const Night& night, const Placed& placed) {
    return astro::InDarkNight(placed.hour, night.twilight);
  }
  static DarkPart DarkPartOf(const Night& night) {
    return {night.twilight.evening, astro::MorningNightHour(night.twilight.evening)};
  }
  static double NightHourOf(const Night&, const Placed& placed) { return astro::ToNightHour(placed.hour); }
  static double ClockHourOf(const Night&, const Placed& placed) { return placed.hour; }

  astro::RiseSet RiseSetOf(const Night& night, int star) const {
    const astro::RiseSet riseSet = astro::RiseSetOn(crossings_.star(star), night.siderealAngle);
    return {astro::ToNightHour(riseSet.rise), astro::ToNightHour(riseSet.set)};
  }
  double AltitudeAt(const Night& night, int star, double nightHour) const {
    return astro::AltitudeOn(altitudeTerms_[static_cast<std::size_t>(star - 1)], night.siderealAngle, nightHour);
  }
  static astro::VisibilityMark Classify(const Night& night, double nightHour, double halfWidth, double rise,
                                        double set) {
    return astro::ClassifyMinimum(nightHour, halfWidth, night.twilight.evening, rise, set);
  }

  static constexpr bool MoonNear(const Night&, const NightMinimum&) { return false; }
  static constexpr bool LeavesOutMoonNear() { return false; }

  StarCursor StarMinimumFrom(const StarSeries& series, int star, astro::DayValue first) const {
    const StarScale& scale = scales_[static_cast<std::size_t>(star - 1)];
    if (series.linear() && !scale.lightTimed) return {astro::FirstMinimumFrom(series.elements, first, first)};
    const double margin = scale.lightTimed ? kLightTimeMarginDays : 0;
    StarCursor t;
    if (series.linear()) {
      t.seriesAt = astro::FirstMinimumFrom(series.elements, first, first - margin);
    } else {
      t.cycle = astro::FirstCycleFrom(series.cycles(astro::kZoneOffset), 0, first - margin);
      if (t.cycle != astro::kNoCycle) t.seriesAt = astro::MinimumOfCycle(series.cycles(astro::kZoneOffset), t.cycle);
    }
    t.at = ObservedAt(scale, t.seriesAt);
    while (Found(t) && t.at < first) t = NextInSeries(series, scale, t);
    return t;
  }
  static bool Found(const StarCursor& t) { return t.at != astro::kNoMinimum; }
  StarCursor NextStarMinimum(const StarSeries& series, int star, const StarCursor& t) const {
    const StarScale& scale = scales_[static_cast<std::size_t>(star - 1)];
    if (series.linear() && !scale.lightTimed) {
      const astro::DayValue next = t.at + series.elements.periodDays;
      return {next > t.at ? next : astro::kNoMinimum};  // kNoMinimum: too far off to step through
    }
    return NextInSeries(series, scale, t);
  }
  static bool After(const StarCursor& t, astro::DayValue last) { return t.at > last; }

  StarMinimumPlace PlaceOfStarMinimum(int star, const StarCursor& cursor, astro::DayValue first) const {
    const astro::DayValue t = cursor.at;
    StarMinimumPlace p;
    p.date = std::trunc(t + 0.5) - 0.5;
    p.civilDate = astro::DateFromDay(p.date);
    const astro::CivilDate& date = p.civilDate;
    p.clockHour = astro::ClockHour(t, first);
    p.nightHour = astro::ToNightHour(p.clockHour);
    p.utcDay = t - astro::kZoneOffset;
    p.darkFrom = astro::EveningTwilightEnd(date.day, date.month);
    p.darkTo = astro::MorningNightHour(p.darkFrom);
    const astro::RiseSet riseSet =
        astro::RiseSetOn(crossings_.star(star), astro::MidnightSiderealAngle(date.day, date.month));
    p.riseSet = {astro::ToNightHour(riseSet.rise), astro::ToNightHour(riseSet.set)};
    return p;
  }

 private:
  // The light time moves a minimum by under 8.4 minutes.
  static constexpr double kLightTimeMarginDays = 0.02;

  struct StarScale {
    bool lightTimed = false;  // its line names hjd or bjd
    sky::EpochScale scale = sky::EpochScale::kJd;
    sky::Vector3 direction{};
  };

  // The first primary and secondary minimum of the series at or after `bound`, on the report
  // clock as the catalog's epoch gives it; the primary minima of linear elements from the
  // evening date as the reports have always found them.
  static MinimumCursor PrimaryFrom(const StarSeries& series, astro::DayValue d, astro::DayValue bound) {
    if (series.linear()) {
      return MinimumCursor::Stepping(astro::FirstMinimumFrom(series.elements, d, bound), series.elements.periodDays,
                                     MinimumKind::kPrimary);
    }
    const astro::CycleElements cycles = series.cycles(astro::kZoneOffset);
    return MinimumCursor::Counting(cycles, astro::FirstCycleFrom(cycles, 0, bound), MinimumKind::kPrimary);
  }
  static MinimumCursor SecondaryFrom(const StarSeries& series, astro::DayValue d, astro::DayValue bound) {
    if (series.linear()) {
      return MinimumCursor::Stepping(astro::FirstMinimumFrom(series.secondaryElements(), d, bound),
                                     series.elements.periodDays, MinimumKind::kSecondary);
    }
    const astro::CycleElements cycles = series.cycles(astro::kZoneOffset);
    return MinimumCursor::Counting(cycles, astro::FirstCycleFrom(cycles, series.secondaryPhase, bound),
                                   MinimumKind::kSecondary);
  }
  StarCursor NextInSeries(const StarSeries& series, const StarScale& scale, const StarCursor& t) const {
    StarCursor next;
    if (series.linear()) {
      const astro::DayValue at = t.seriesAt + series.elements.periodDays;
      if (at > t.seriesAt) next.seriesAt = at;
    } else {
      next.cycle = astro::NextCycle(series.cycles(astro::kZoneOffset), t.cycle);
      if (next.cycle != astro::kNoCycle)
        next.seriesAt = astro::MinimumOfCycle(series.cycles(astro::kZoneOffset), next.cycle);
    }
    next.at = ObservedAt(scale, next.seriesAt);
    return next;
  }

  // The report-clock instant of a minimum that the catalog's scale puts at `t` on the report
  // clock: the light time taken off in UT.
  static astro::DayValue Observed(const sky::LightTimeTerms& terms, const StarScale& scale, astro::DayValue t) {
    return sky::GeocentricUtcOfMinimum(terms, scale.scale, scale.direction, t - astro::kZoneOffset) +
           astro::kZoneOffset;
  }
  // The same with the Earth's place about the minimum itself.
  astro::DayValue ObservedAt(const StarScale& scale, astro::DayValue t) const {
    if (!scale.lightTimed || t == astro::kNoMinimum) return t;
    return Observed(sky::LightTimeTermsAt(ephemeris_, t - astro::kZoneOffset), scale, t);
  }

  const catalog::StarTable& table_;
  StarCrossings crossings_;
  std::array<StarScale, catalog::kMaxStars> scales_{};
  std::array<astro::AltitudeTerms, catalog::kMaxStars> altitudeTerms_;
  bool anyLightTimed_ = false;
  sky::Ephemeris ephemeris_;
};

}  // namespace nokturn::reports
