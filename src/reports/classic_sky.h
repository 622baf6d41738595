// The classic sky as the reports ask it of a night: the astronomy layer's routines exactly as the
// reports have always called them (the fixed site and the clock one hour ahead of UT, twilight
// from the day and month, the epochs read as they stand). Every method is inline, so that the
// walks of night_walk.h and star_walk.h compile to the arithmetic they always did.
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
//     time order (the series epoch + kZoneOffset + k x period, from astro::FirstMinimumFrom).
//   InDark: whether h lies strictly inside the twilight limits (astro::InDarkNight).
//   NightHourOf: h on the night-hour axis; ClockHourOf: h itself.
//   RiseSetOf: the star's rise and set that evening, night hours, with the sentinel pairs
//     (13, 13) and (13, 35).
//   Classify: astro::ClassifyMinimum against the evening limit and its mirror 48 - E.
//   AltitudeAt: the star's altitude at a night hour on the same sky as RiseSetOf
//     (astro::AltitudeOn), so that it stands at the report's altitude at the rise and the set.
//   MoonNear, LeavesOutMoonNear: never; the classic sky has no Moon.
//   The one-star report's own terms: StarMinimumFrom (the first minimum at or after the midnight
//     that opens the first day), NextStarMinimum (kNoMinimum once stepping no longer moves) and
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
#include "reports/star_walk.h"

namespace nokturn::reports {

struct NightTerms {
  astro::DayValue eveningDate = 0;
  astro::Twilight twilight;
  double siderealAngle = 0;  // radians, at the midnight that opens the evening date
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

class ClassicSky {
 public:
  using Night = NightTerms;
  using Placed = double;           // the clock hour of a minimum in its night
  using StarCursor = astro::DayValue;  // a minimum of the one-star report on the report clock

  // The terms of every star of the table, or of `onlyStar` alone.
  ClassicSky(const catalog::StarTable& table, double minAltitude, int onlyStar = 0)
      : table_(table), crossings_(table, minAltitude, onlyStar) {}

  Night NightOf(astro::DayValue eveningDate) const { return NightTermsOf(eveningDate); }

  template <class Visit>
  void ForEachMinimum(const Night& night, const astro::MinimumElements& elements, int, Visit&& visit) const {
    const astro::DayValue d = night.eveningDate;
    astro::DayValue t = astro::FirstMinimumFrom(elements, d, d + 0.5);
    while (t - d < 1.5) {
      visit(astro::ClockHour(t, d));
      const astro::DayValue next = t + elements.periodDays;
      if (!(next > t)) break;  // a date too far off to step through
      t = next;
    }
  }
  static bool InDark(const Night& night, Placed h) { return astro::InDarkNight(h, night.twilight); }
  static double NightHourOf(const Night&, Placed h) { return astro::ToNightHour(h); }
  static double ClockHourOf(const Night&, Placed h) { return h; }

  astro::RiseSet RiseSetOf(const Night& night, int star) const {
    const astro::RiseSet riseSet = astro::RiseSetOn(crossings_.star(star), night.siderealAngle);
    return {astro::ToNightHour(riseSet.rise), astro::ToNightHour(riseSet.set)};
  }
  double AltitudeAt(const Night& night, int star, double nightHour) const {
    const catalog::StarRecord& record = table_.star(star);
    return astro::AltitudeOn(record.rightAscension, record.declination, night.siderealAngle, nightHour);
  }
  static astro::VisibilityMark Classify(const Night& night, double nightHour, double halfWidth, double rise,
                                        double set) {
    return astro::ClassifyMinimum(nightHour, halfWidth, night.twilight.evening, rise, set);
  }

  static constexpr bool MoonNear(const Night&, const NightMinimum&) { return false; }
  static constexpr bool LeavesOutMoonNear() { return false; }

  static StarCursor StarMinimumFrom(const astro::MinimumElements& elements, int, astro::DayValue first) {
    return astro::FirstMinimumFrom(elements, first, first);
  }
  static bool Found(StarCursor t) { return t != astro::kNoMinimum; }
  static StarCursor NextStarMinimum(const astro::MinimumElements& elements, int, StarCursor t) {
    const astro::DayValue next = t + elements.periodDays;
    return next > t ? next : astro::kNoMinimum;  // kNoMinimum: too far off to step through
  }
  static bool After(StarCursor t, astro::DayValue last) { return t > last; }

  StarMinimumPlace PlaceOfStarMinimum(int star, StarCursor t, astro::DayValue first) const {
    StarMinimumPlace p;
    p.date = std::trunc(t + 0.5) - 0.5;
    p.civilDate = astro::DateFromDay(p.date);
    const astro::CivilDate& date = p.civilDate;
    p.clockHour = astro::ClockHour(t, first);
    p.nightHour = astro::ToNightHour(p.clockHour);
    p.darkFrom = astro::EveningTwilightEnd(date.day, date.month);
    p.darkTo = astro::MorningNightHour(p.darkFrom);
    const astro::RiseSet riseSet =
        astro::RiseSetOn(crossings_.star(star), astro::MidnightSiderealAngle(date.day, date.month));
    p.riseSet = {astro::ToNightHour(riseSet.rise), astro::ToNightHour(riseSet.set)};
    return p;
  }

 private:
  const catalog::StarTable& table_;
  StarCrossings crossings_;
};

}  // namespace nokturn::reports
