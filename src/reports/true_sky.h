// The true sky as the reports ask it of a night (the sky layer: ERFA and the zone's rules): a
// site, a zone's clock, the Sun's altitude that ends twilight and the scale of the catalog's
// epochs.
//
// The night of an evening date D runs from local noon of D to local noon of D + 1 on the zone's
// clock: 24 hours, 23 or 25 on the nights the clock changes (sky::NightOf). Its instants are
// compared on a continuous axis of night hours: 12 at the noon that opens the night, then the
// hours that have passed, so that a night of 25 hours ends at night hour 37. They are printed on
// the zone's clock: ClockOf turns a night hour into clock hours counted from the midnight that
// opens D (so 24 to 48 on the day after), the changes of the zone's offset taken into account.
//
// NightOf: the night of D: its window, the twilight crossings found on their own that evening and
//   that morning (sky::TwilightOfNight) and its kind, its dark part on the axis (none for a white
//   night, the whole window for a polar one, up to the window's end on the evening a polar night
//   begins and from its start on the morning it ends), the light-time terms and the clock. A
//   night outside the years 1 to 9999 that the sky is made for is not `covered`: it has no
//   twilight, no dark part and no minima.
// ForEachMinimum: the night hours of the star's minima in the night, in time order, each with its
//   kind: each instant of its series (M0 + E x P, or the counted cycles of star_series.h) on its
//   epoch's scale (the one its line names, else the setting) turned into the geocentric UTC
//   instant (the light time for the star's direction, TDB for BJD) and kept when that lies in the
//   window. Only those that may lie in the dark part, or within `reachHours` of it, are turned,
//   the others being no concern of the walk.
// InDark: strictly inside the dark part. DarkPartOf: its limits. NightHourOf: the night hour
//   itself.
// ClockHourOf: the minimum's hour on the zone's clock, 0 to 24.
// RiseSetOf: the star's first rise above and first set below the report's altitude in the night,
//   night hours. The catalog's place is read as J2000 (ICRS); its apparent place is worked out
//   once per fixed stretch of kStarPlaceDays nights, for the stretch's first night, so that a
//   night gives the same answer in any report. A star that never rises gives (+inf, -inf), one that never sets
//   (-inf, +inf), a crossing that the window does not hold +inf (the night the clock goes
//   forward is shorter than a sidereal day); with these, astro::StarUpAt and StarUpThroughout
//   read them as they read the classic pairs.
// Classify: as astro::ClassifyMinimum, against the dark part's two limits.
// AltitudeAt: the star's altitude in degrees at a night hour, from the same place as RiseSetOf,
//   so that it stands at the report's altitude at the rise and the set.
// NightHolding: the night that holds a minimum of the one-star report that PlaceOfStarMinimum
//   has just placed.
// The one-star report's terms: StarMinimumFrom (the first minimum at or after the local midnight
//   that opens the first day), NextStarMinimum, After (past the local midnight that opens the last
//   day) and PlaceOfStarMinimum: the minimum belongs to the night that holds it, with that night's
//   dark part and the star's rise and set; its date and clock hour are those of the zone's clock.
//
// A TrueSky is made once per report: it keeps the stars' directions and places, the ephemeris,
// and for the one-star report the night of the minimum in progress. It allocates nothing. Not
// thread-safe.
// TrueSkyToday: the evening date of the night in progress on the zone's clock at `now`, so that
// at 00:30 it is still the night that began the evening before.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <limits>

#include "astro/day_value.h"
#include "astro/minima.h"
#include "astro/rise_set_at_altitude.h"
#include "astro/visibility.h"
#include "catalog/star_table.h"
#include "reports/night_moon.h"
#include "reports/night_walk.h"
#include "reports/star_series.h"
#include "reports/star_walk.h"
#include "sky/ephemeris.h"
#include "sky/instant.h"
#include "sky/light_time.h"
#include "sky/night_sky.h"
#include "sky/site.h"
#include "sky/star_place.h"
#include "sky/star_rise_set.h"
#include "sky/twilight.h"
#include "sky/zone.h"

namespace nokturn::reports {

// The true sky of a report, as the settings in effect give it.
struct TrueSkySettings {
  sky::Site site;
  sky::Zone zone;                // the report's clock
  double twilightDegrees = -12;  // the Sun's altitude that ends twilight
  sky::EpochScale epochs = sky::EpochScale::kHjd;
};

inline constexpr double kNoHour = std::numeric_limits<double>::infinity();

// Where the zone's offset changes within reach of a night, and by how much the clock then differs
// from the one at the night's start.
struct ClockChange {
  double nightHour = kNoHour;
  double shiftHours = 0;
};
inline constexpr int kMostClockChanges = 3;

struct TrueNight {
  astro::DayValue eveningDate = 0;
  bool covered = false;
  sky::NightKind kind = sky::NightKind::kWhite;
  double startUtcDay = 0;  // night hour 12
  double endUtcDay = 0;
  double endNightHour = 36;
  double eveningNightHour = kNoHour;  // the twilight crossings, kNoHour where there is none
  double morningNightHour = kNoHour;
  double darkFrom = kNoHour;  // the dark part, night hours; from +inf to -inf when there is none
  double darkTo = -kNoHour;
  // The UTC instants between which a minimum's epoch instant must lie to be dark after the light
  // time: the dark part widened by the light time's most; empty when there is no dark part.
  double seekFromUtcDay = kNoHour;
  double seekToUtcDay = -kNoHour;
  sky::NightSky sky;
  sky::LightTimeTerms lightTime;
  long long placeStretch = 0;  // which stretch of nights the night belongs to
  // Clock hours from the midnight that opens the evening date are night hours plus the shift:
  // shiftBefore before the first change, each change's shift from it on.
  double shiftBefore = 0;
  int clockChanges = 0;
  std::array<ClockChange, kMostClockChanges> clockChange{};
  NightMoon moon;  // known when the sky watches the Moon
};

// A minimum of the one-star report: its instant on the epochs' scale and the geocentric UTC one,
// kNoInstant when there is none, and its cycle when its series is counted by cycles.
struct TrueStarCursor {
  double epochDay = 0;
  double utcDay = 0;
  double cycle = astro::kNoCycle;
};

// Clock hours from the midnight that opens the night's evening date at a night hour.
inline double ClockOf(const TrueNight& night, double nightHour) {
  double shift = night.shiftBefore;
  for (int k = 0; k < night.clockChanges; ++k) {
    if (nightHour >= night.clockChange[static_cast<std::size_t>(k)].nightHour) {
      shift = night.clockChange[static_cast<std::size_t>(k)].shiftHours;
    }
  }
  return nightHour + shift;
}

// Clock hours of the evening date or the day after (0 to 48) as an hour of the day.
inline double HourOfDay(double clockHours) { return clockHours >= 24 ? clockHours - 24 : clockHours; }

class TrueSky {
 public:
  using Night = TrueNight;
  using Placed = PlacedMinimum;  // hour: the night hour of a minimum in its night
  using StarCursor = TrueStarCursor;

  // The settings must outlive the sky. The terms of every star of the table, or of `onlyStar`.
  TrueSky(const catalog::StarTable& table, double minAltitude, const TrueSkySettings& settings, int onlyStar = 0);

  const TrueSkySettings& settings() const { return settings_; }

  // From now on every night has its Moon, and MoonNear tells a minimum whose star lies closer
  // than `limitDegrees` to it while it is up; `leaveOut`: the walk leaves such minima out.
  void WatchMoon(double limitDegrees, bool leaveOut);

  Night NightOf(astro::DayValue eveningDate) const;

  // Inlined into the walk with the walk's step, as the reports' hottest loop.
  template <class Visit>
  __attribute__((always_inline)) void ForEachMinimum(const Night& night, const StarSeries& series, int star,
                                                     double reachHours, Visit&& visit) const {
    const StarTerms& terms = stars_[static_cast<std::size_t>(star - 1)];
    const double shift = EpochScaleAheadDays(night, terms.scale);
    const double reach = reachHours / 24;
    const double from = night.seekFromUtcDay + shift - reach;
    const double until = night.seekToUtcDay + shift + reach;
    const sky::Vector3& direction = terms.direction;
    const auto place = [&](double c, MinimumKind kind) {
      const double u = sky::GeocentricUtcOfMinimum(night.lightTime, terms.scale, direction, c);
      if (u >= night.startUtcDay && u < night.endUtcDay) visit(Placed{NightHourAt(night, u), kind});
    };
    if (series.plain()) {
      double c = FirstEpochFrom(series.elements, terms.cyclesPerDay, from);
      while (c < until) {
        place(c, MinimumKind::kPrimary);
        const double next = c + series.elements.periodDays;
        if (!(next > c)) break;  // a date too far off to step through
        c = next;
      }
      return;
    }
    MinimumCursor primary;
    MinimumCursor secondary;
    SeriesCursorsFrom(series, terms, from, primary, secondary);
    for (;;) {
      MinimumCursor& next = EarlierOf(primary, secondary);
      if (!(next.at() < until)) break;
      place(next.at(), next.kind());
      next.Next();
    }
  }
  static bool InDark(const Night& night, const Placed& placed) {
    return night.darkFrom < placed.hour && placed.hour < night.darkTo;
  }
  static DarkPart DarkPartOf(const Night& night) { return {night.darkFrom, night.darkTo}; }
  static double NightHourOf(const Night&, const Placed& placed) { return placed.hour; }
  static double ClockHourOf(const Night& night, const Placed& placed) { return HourOfDay(ClockOf(night, placed.hour)); }

  // Not const: it works out the stars' places as the stretches of nights come.
  astro::RiseSet RiseSetOf(const Night& night, int star);
  double AltitudeAt(const Night& night, int star, double nightHour);
  static astro::VisibilityMark Classify(const Night& night, double nightHour, double halfWidth, double rise,
                                        double set) {
    if (!astro::StarUpAt(nightHour, rise, set)) return astro::VisibilityMark::kBlank;
    const double begin = nightHour - halfWidth;
    const double end = nightHour + halfWidth;
    if (begin > night.darkFrom && end < night.darkTo && astro::StarUpThroughout(begin, end, rise, set)) {
      return astro::VisibilityMark::kWhole;
    }
    return astro::VisibilityMark::kPlus;
  }

  // Whether the Moon is up at some instant of the minimum's dark part, and its star closer than
  // the limit to it at the minimum's middle (held at the dark part's ends beyond them).
  bool MoonNear(const Night& night, const NightMinimum& minimum) {
    if (!night.moon.known) return false;
    const double from = std::max(minimum.nightHour - minimum.halfWidth, night.darkFrom);
    const double to = std::min(minimum.nightHour + minimum.halfWidth, night.darkTo);
    if (!(from <= to) || !MoonUpDuring(night.moon, from, to)) return false;
    return MoonCloserThan(night.moon, minimum.nightHour, PlaceOf(minimum.starIndex, night), moonCosLimit_);
  }
  bool LeavesOutMoonNear() const { return moonLeavesOut_; }
  // The angle between the star and the Moon that MoonNear compares with the limit, in degrees;
  // kNoMoonSeparation when the night has no Moon or no dark part.
  double MoonSeparationDegrees(const Night& night, const NightMinimum& minimum) {
    if (!night.moon.known) return kNoMoonSeparation;
    return MoonSeparationDegreesAt(night.moon, minimum.nightHour, PlaceOf(minimum.starIndex, night));
  }

  StarCursor StarMinimumFrom(const StarSeries& series, int star, astro::DayValue first) const;
  const Night& NightHolding(double utcDay) const { return StarNightAt(utcDay); }
  static bool Found(const StarCursor& t) { return t.utcDay != sky::kNoInstant; }
  StarCursor NextStarMinimum(const StarSeries& series, int star, const StarCursor& t) const;
  bool After(const StarCursor& t, astro::DayValue last) const;
  StarMinimumPlace PlaceOfStarMinimum(int star, const StarCursor& t, astro::DayValue first);

  static double NightHourAt(const Night& night, double utcDay) { return 12 + (utcDay - night.startUtcDay) * 24; }

 private:
  // The light time shifts a minimum by under 8.4 minutes from its heliocentric or barycentric
  // instant: candidates this far beyond the window are turned into UTC before they are dropped.
  static constexpr double kLightTimeMarginDays = 0.02;

  struct StarTerms {
    sky::Vector3 direction{};                       // ICRS
    sky::EpochScale scale = sky::EpochScale::kHjd;  // of the epoch
    double cyclesPerDay = 0;                        // 1 / period, 0 for a period the series cannot be stepped through
    sky::StarPlace place;                           // the apparent place the arc was worked out from
    sky::StarArc arc;
    long long arcStretch = 0;
    bool arcKnown = false;
  };

  // The first primary and secondary minimum at or after `from` of a series that is not plain, on
  // the epoch's scale; out of line, so that the walk keeps the plain series' loop inlined.
  static void SeriesCursorsFrom(const StarSeries& series, const StarTerms& terms, double from, MinimumCursor& primary,
                                MinimumCursor& secondary);
  // How far an epoch's scale runs ahead of UTC in the night: TDB - UTC for BJD, else nothing.
  static double EpochScaleAheadDays(const Night& night, sky::EpochScale scale);
  // The cycle and epoch instant after t's in the star's series; kNoInstant for none.
  static StarCursor NextInSeries(const StarSeries& series, const StarCursor& t);
  // The first instant of the series M0 + E x P at or after `bound`; kNoInstant when there is none
  // (an unusable period, or an epoch so far off that the series cannot be placed near the bound).
  // Inline, and with the cycle from a product instead of a quotient: it is asked once per star and
  // night. The product may land a cycle to either side of the quotient's, which the steps mend.
  static double FirstEpochFrom(const astro::MinimumElements& elements, double cyclesPerDay, double bound) {
    if (!(cyclesPerDay > 0)) return sky::kNoInstant;
    const double period = elements.periodDays;
    double t = elements.epoch + std::floor((bound - elements.epoch) * cyclesPerDay) * period;
    if (t - period >= bound) t -= period;
    // From there the series reaches the bound within a step or two, unless the sum above has lost
    // all precision.
    for (int steps = 0; t < bound; ++steps) {
      if (steps > 3) return sky::kNoInstant;
      t += period;
    }
    return t - period < bound && t < sky::kNoInstant ? t : sky::kNoInstant;
  }
  const sky::StarArc& ArcOf(int star, const Night& night);
  const sky::Vector3& PlaceOf(int star, const Night& night) {
    ArcOf(star, night);
    return stars_[static_cast<std::size_t>(star - 1)].place.direction;
  }
  // The geocentric UTC instant of the epoch instant c of the star, with the night that holds it
  // in starNight_; kNoInstant beyond the years the sky is made for.
  double GeocentricOf(int star, double c) const;
  const Night& StarNightAt(double utcDay) const;

  const TrueSkySettings& settings_;
  double minAltitude_;
  bool moonWatched_ = false;
  bool moonLeavesOut_ = false;
  double moonCosLimit_ = 1;
  std::array<StarTerms, catalog::kMaxStars> stars_;
  sky::Ephemeris ephemeris_;
  sky::Ephemeris placeEphemeris_;  // apart, so that the places' nights do not evict the report's
  sky::NightSky placeSky_;         // the first night of the stretch whose places are in use
  long long placeStretch_ = 0;
  bool placeKnown_ = false;
  mutable Night starNight_;
  mutable bool starNightKnown_ = false;
  mutable sky::BodyState lastMoonEnd_;  // the Moon at the end of the last night's window
  mutable double lastMoonEndUtcDay_ = 0;
  mutable bool lastMoonKnown_ = false;
  mutable astro::DayValue lastDay_ = 0;
  mutable double lastUtcDay_ = 0;
  mutable bool lastKnown_ = false;
};

astro::DayValue TrueSkyToday(const sky::Zone& zone, std::time_t now);

}  // namespace nokturn::reports
