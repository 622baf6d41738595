/*
 * Computes nights, rise and set, and the instants of minima for a real site and time zone. An
 * instant on the catalog's epoch scale becomes a geocentric UTC instant through the light-time
 * terms of the night that holds it, and is then dated and judged in that night's hours. The last
 * star night, the Moon at a night's end, the stars' arcs and the sky of a stretch are kept between
 * calls, some of them changed by const methods, so threads must not use one object at the same
 * time.
 */
#include "reports/true_sky.h"

#include <cmath>

#include "astro/calendar.h"
#include "sky/instant.h"
#include "sky/star_place.h"
#include "sky/time_scales.h"

namespace nokturn::reports {

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kUnixEpochDay = 40587.5;  // 1 January 1970, 0 h
// The stars' apparent places serve stretches of kStarPlaceDays nights, counted from the night of
// 1 January 2000; each place is that of the stretch's first night, which a walk through the
// nights meets anyway.
constexpr astro::DayValue kFirstStretchNight = 51544.5;
constexpr double kClockChangeToleranceDays = 1e-8;   // about a millisecond
constexpr double kQuarterTurn = 1.5707963267948966;  // radians
constexpr double kRadiansPerDegree = kQuarterTurn / 90;

// The zone's offset seen from the night's start on either side: half a day beyond each end of the
// window reaches the midnights that open the evening date and close the day after.
constexpr double kClockReachDays = 0.5;

// The instant in (a, b] at which the zone's offset stops being `before`, the offset at a.
double OffsetChangeBetween(const sky::Zone& zone, double a, int before, double b) {
  // The offset at a stays `before` while b moves down to instants where it differs, so the
  // returned b already has another offset. Halving a one-day interval down to the tolerance takes
  // 27 rounds.
  while (b - a > kClockChangeToleranceDays) {
    const double m = (a + b) / 2;
    if (zone.OffsetSecondsAt(m) == before) {
      a = m;
    } else {
      b = m;
    }
  }
  return b;
}

}  // namespace

// With a nonzero onlyStar the other stars keep their default terms, so only that star may be asked
// about afterwards.
TrueSky::TrueSky(const catalog::StarTable& table, double minAltitude, const TrueSkySettings& settings, int onlyStar)
    : settings_(settings), minAltitude_(minAltitude) {
  for (int i = 1; i <= table.starCount(); ++i) {
    if (onlyStar != 0 && i != onlyStar) continue;
    const catalog::StarRecord& star = table.star(i);
    StarTerms& terms = stars_[static_cast<std::size_t>(i - 1)];
    terms.direction = DirectionOf(table, i);
    terms.scale = ScaleOf(table, i, settings.epochs);
    if (astro::UsablePeriod(star.period)) terms.cyclesPerDay = 1 / star.period;
  }
}

// A night that is not covered returns early with little more than its date and window ends, so
// test covered before relying on the twilight, light-time or clock fields.
TrueNight TrueSky::NightOf(astro::DayValue eveningDate) const {
  Night n;
  n.eveningDate = eveningDate;
  const sky::NightWindow window = sky::NightOf(settings_.zone, eveningDate);
  n.startUtcDay = window.startUtcDay;
  n.endUtcDay = window.endUtcDay;
  // A window that the sky's range cuts, on either clock, is not the night asked for.
  n.covered = eveningDate + 0.5 > sky::kFirstUtcDay && eveningDate + 1.5 < sky::kLastUtcDay &&
              window.startUtcDay > sky::kFirstUtcDay && window.endUtcDay < sky::kLastUtcDay &&
              window.endUtcDay > window.startUtcDay;
  if (!n.covered) return n;
  n.endNightHour = NightHourAt(n, n.endUtcDay);
  n.sky = sky::MakeNightSky(ephemeris_, settings_.site, window);
  const sky::SunNight sun = sky::TwilightOfNight(n.sky, settings_.twilightDegrees);
  n.kind = sun.kind;
  if (sun.eveningUtcDay != sky::kNoInstant) n.eveningNightHour = NightHourAt(n, sun.eveningUtcDay);
  if (sun.morningUtcDay != sky::kNoInstant) n.morningNightHour = NightHourAt(n, sun.morningUtcDay);
  if (sun.kind != sky::NightKind::kWhite) {
    n.darkFrom = NightHourAt(n, sun.darkFromUtcDay);
    n.darkTo = NightHourAt(n, sun.darkToUtcDay);
    // Light time shifts a minimum against its epoch instant, so the range to search is wider than
    // the dark part at both ends.
    n.seekFromUtcDay = sun.darkFromUtcDay - kLightTimeMarginDays;
    n.seekToUtcDay = sun.darkToUtcDay + kLightTimeMarginDays;
  }
  n.lightTime = sky::LightTimeTermsOf(n.sky);
  if (moonWatched_) {
    // A walk through the nights takes the Moon at a night's start from the night before.
    const sky::MoonNight moon = lastMoonKnown_ && lastMoonEndUtcDay_ == n.sky.window.startUtcDay
                                    ? sky::MoonOfNight(n.sky, lastMoonEnd_)
                                    : sky::MoonOfNight(n.sky);
    // Reused only when the next night asked for starts exactly where this one ends; nights in
    // another order work out their start afresh.
    lastMoonEnd_ = moon.atEnd;
    lastMoonEndUtcDay_ = n.sky.window.endUtcDay;
    lastMoonKnown_ = true;
    n.moon = NightMoonOf(n.sky, moon, n.startUtcDay, n.darkFrom, n.darkTo);
  }
  // The floor matters before 2000: a quotient of -0.1 belongs to stretch -1, where a bare cast
  // would give 0.
  n.placeStretch = static_cast<long long>(std::floor((eveningDate - kFirstStretchNight) / sky::kStarPlaceDays));

  const sky::Zone& zone = settings_.zone;
  // Shifts are hours relative to the offset at the night's start, at[1]. Offsets of 3600, 3600,
  // 7200, 7200 seconds record one change with shift 1 and leave shiftBefore at 0; 3600, 7200,
  // 7200, 7200 record a change with shift 0 and make shiftBefore -1.
  const double at[4] = {n.startUtcDay - kClockReachDays, n.startUtcDay, n.endUtcDay, n.endUtcDay + kClockReachDays};
  int offset[4];
  for (int k = 0; k < 4; ++k) offset[k] = zone.OffsetSecondsAt(at[k]);
  for (int k = 0; k < 3; ++k) {
    if (offset[k] == offset[k + 1]) continue;
    const double change = OffsetChangeBetween(zone, at[k], offset[k], at[k + 1]);
    n.clockChange[static_cast<std::size_t>(n.clockChanges++)] = {NightHourAt(n, change),
                                                                 (offset[k + 1] - offset[1]) / 3600.0};
  }
  n.shiftBefore = (offset[0] - offset[1]) / 3600.0;
  return n;
}

// Call it before the nights are made, since NightOf fills in the Moon only once moonWatched_ is
// set.
void TrueSky::WatchMoon(double limitDegrees, bool leaveOut) {
  moonWatched_ = true;
  moonLeavesOut_ = leaveOut;
  moonCosLimit_ = std::cos(limitDegrees * kRadiansPerDegree);
}

// A missing crossing becomes kNoHour, used as an hour beyond the night's. A star that only sets,
// at 20, gives {kNoHour, 20}, which StarMarkBetween reads as up before 20; one that only rises, at
// 22, gives {22, kNoHour}, up after 22.
astro::RiseSet TrueSky::RiseSetOf(const Night& night, int star) {
  constexpr astro::RiseSet kDown{kNoHour, -kNoHour};
  constexpr astro::RiseSet kUp{-kNoHour, kNoHour};
  const sky::StarArc& arc = ArcOf(star, night);
  if (arc.kind == sky::ArcKind::kNeverRises) return kDown;
  if (arc.kind == sky::ArcKind::kNeverSets) return kUp;
  const sky::StarCrossings c = sky::StarRiseSet(night.sky, arc);
  if (c.riseUtcDay == sky::kNoInstant && c.setUtcDay == sky::kNoInstant) {
    // Neither crossing in a window shorter than a sidereal day but longer than half of one: the
    // star stays all through it on the side of the altitude where it spends most of its day.
    return arc.halfArcRadians > kQuarterTurn ? kUp : kDown;
  }
  const double rise = c.riseUtcDay == sky::kNoInstant ? kNoHour : NightHourAt(night, c.riseUtcDay);
  const double set = c.setUtcDay == sky::kNoInstant ? kNoHour : NightHourAt(night, c.setUtcDay);
  if (rise == set) return kDown;  // it touches the altitude for an instant
  return {rise, set};
}

double TrueSky::AltitudeAt(const Night& night, int star, double nightHour) {
  // Called for its side effect: it brings the star's place to this night's stretch before the next
  // statement reads it.
  ArcOf(star, night);
  return sky::StarAltitudeDegrees(night.sky, stars_[static_cast<std::size_t>(star - 1)].place,
                                  settings_.site.latitudeDegrees, night.startUtcDay + (nightHour - 12) / 24);
}

double TrueSky::EpochScaleAheadDays(const Night& night, sky::EpochScale scale) {
  return scale == sky::EpochScale::kBjd ? night.lightTime.tdbMinusUtcSeconds / kSecondsPerDay : 0;
}

// Linear elements step by a constant period; a quadratic term changes the interval, so those
// series count cycles instead. An epoch of 100 with period 4 and phase 0.5 starts the linear
// secondary series from 102.
void TrueSky::SeriesCursorsFrom(const StarSeries& series, const StarTerms& terms, double from, MinimumCursor& primary,
                                MinimumCursor& secondary) {
  if (series.linear()) {
    primary = MinimumCursor::Stepping(FirstEpochFrom(series.elements, terms.cyclesPerDay, from),
                                      series.elements.periodDays, MinimumKind::kPrimary);
  } else {
    primary = MinimumCursor::Counting(series.cycles(), astro::FirstCycleFrom(series.cycles(), 0, from),
                                      MinimumKind::kPrimary);
  }
  if (!series.secondary) {
    secondary = MinimumCursor();
  } else if (series.linear()) {
    secondary = MinimumCursor::Stepping(FirstEpochFrom(series.secondaryElements(), terms.cyclesPerDay, from),
                                        series.elements.periodDays, MinimumKind::kSecondary);
  } else {
    secondary = MinimumCursor::Counting(
        series.cycles(), astro::FirstCycleFrom(series.cycles(), series.secondaryPhase, from), MinimumKind::kSecondary);
  }
}

TrueStarCursor TrueSky::NextInSeries(const StarSeries& series, const StarCursor& t) {
  StarCursor next{sky::kNoInstant, sky::kNoInstant};
  if (series.linear()) {
    next.epochDay = t.epochDay + series.elements.periodDays;
    // Far enough off, adding the period no longer changes the sum; the series then ends instead of
    // repeating one instant forever.
    if (!(next.epochDay > t.epochDay)) next.epochDay = sky::kNoInstant;
  } else {
    next.cycle = astro::NextCycle(series.cycles(), t.cycle);
    if (next.cycle != astro::kNoCycle) next.epochDay = astro::MinimumOfCycle(series.cycles(), next.cycle);
  }
  return next;
}

// Two levels are kept: each star's arc, and one sky shared by the stars of a stretch. Both depend
// on the stretch's first night, not on the night that asks, and a new stretch overwrites them.
const sky::StarArc& TrueSky::ArcOf(int star, const Night& night) {
  const long long stretch = night.placeStretch;
  StarTerms& terms = stars_[static_cast<std::size_t>(star - 1)];
  if (!terms.arcKnown || terms.arcStretch != stretch) {
    if (!placeKnown_ || placeStretch_ != stretch) {
      const astro::DayValue first = kFirstStretchNight + static_cast<double>(stretch) * sky::kStarPlaceDays;
      placeSky_ = night.eveningDate == first
                      ? night.sky
                      : sky::MakeNightSky(placeEphemeris_, settings_.site, sky::NightOf(settings_.zone, first));
      placeStretch_ = stretch;
      placeKnown_ = true;
    }
    terms.place = sky::ApparentPlace(placeSky_, terms.direction);
    terms.arc = sky::StarArcOf(terms.place, settings_.site.latitudeDegrees, minAltitude_);
    terms.arcStretch = stretch;
    terms.arcKnown = true;
  }
  return terms.arc;
}

// The end is exclusive, so an instant at noon belongs to the night it opens. The reference is to
// the one stored night, which a later call may overwrite.
const TrueNight& TrueSky::StarNightAt(double utcDay) const {
  if (!(starNightKnown_ && starNight_.covered && utcDay >= starNight_.startUtcDay && utcDay < starNight_.endUtcDay)) {
    starNight_ = NightOf(sky::EveningDateAt(settings_.zone, utcDay));
    starNightKnown_ = true;
  }
  return starNight_;
}

double TrueSky::GeocentricOf(int star, double c) const {
  const StarTerms& terms = stars_[static_cast<std::size_t>(star - 1)];
  double ahead = 0;
  if (terms.scale == sky::EpochScale::kBjd) {
    ahead =
        (starNightKnown_ && starNight_.covered ? starNight_.lightTime.tdbMinusUtcSeconds : sky::TdbMinusUtcSeconds(c)) /
        kSecondsPerDay;
  }
  // The night is first guessed without the light time, whose terms are known only once a night is
  // chosen.
  const Night* night = &StarNightAt(c - ahead);
  if (!night->covered) return sky::kNoInstant;
  double u = sky::GeocentricUtcOfMinimum(night->lightTime, terms.scale, terms.direction, c);
  if (!(u >= night->startUtcDay && u < night->endUtcDay)) {
    // The light time carried it across a noon: the next night's terms hold it.
    night = &StarNightAt(u);
    if (!night->covered) return sky::kNoInstant;
    u = sky::GeocentricUtcOfMinimum(night->lightTime, terms.scale, terms.direction, c);
  }
  return u;
}

TrueStarCursor TrueSky::StarMinimumFrom(const StarSeries& series, int star, astro::DayValue first) const {
  const StarTerms& terms = stars_[static_cast<std::size_t>(star - 1)];
  const double from = settings_.zone.UtcDayFromLocal(first);
  const double ahead = terms.scale == sky::EpochScale::kBjd ? sky::TdbMinusUtcSeconds(from) / kSecondsPerDay : 0;
  // A minimum whose epoch instant falls just before `from` may arrive just after it, so the search
  // starts a margin early and the loop below steps past those still too early.
  const double bound = from + ahead - kLightTimeMarginDays;
  StarCursor t{sky::kNoInstant, sky::kNoInstant};
  if (series.linear()) {
    t.epochDay = FirstEpochFrom(series.elements, terms.cyclesPerDay, bound);
  } else {
    t.cycle = astro::FirstCycleFrom(series.cycles(), 0, bound);
    if (t.cycle != astro::kNoCycle) t.epochDay = astro::MinimumOfCycle(series.cycles(), t.cycle);
  }
  while (t.epochDay != sky::kNoInstant) {
    t.utcDay = GeocentricOf(star, t.epochDay);
    if (!(t.utcDay < from)) return t;
    t = NextInSeries(series, t);
  }
  return t;
}

TrueStarCursor TrueSky::NextStarMinimum(const StarSeries& series, int star, const StarCursor& t) const {
  StarCursor next = NextInSeries(series, t);
  if (next.epochDay != sky::kNoInstant) next.utcDay = GeocentricOf(star, next.epochDay);
  return next;
}

// A minimum exactly at `last` is not after it and stays in the range. The converted limit is kept
// because the walk asks with the same day each time.
bool TrueSky::After(const StarCursor& t, astro::DayValue last) const {
  if (!lastKnown_ || lastDay_ != last) {
    lastUtcDay_ = settings_.zone.UtcDayFromLocal(last);
    lastDay_ = last;
    lastKnown_ = true;
  }
  return t.utcDay > lastUtcDay_;
}

// A clock of 25.5 falls on the day after the evening date, at 1.5. Dark limits, rise and set stay
// in night hours, to be compared with nightHour and not with clockHour.
StarMinimumPlace TrueSky::PlaceOfStarMinimum(int star, const StarCursor& t, astro::DayValue) {
  const Night& night = StarNightAt(t.utcDay);
  StarMinimumPlace p;
  p.nightHour = NightHourAt(night, t.utcDay);
  p.utcDay = t.utcDay;
  const double clock = ClockOf(night, p.nightHour);
  p.date = clock >= 24 ? night.eveningDate + 1 : night.eveningDate;
  p.civilDate = astro::DateFromDay(p.date);
  p.clockHour = HourOfDay(clock);
  p.darkFrom = night.darkFrom;
  p.darkTo = night.darkTo;
  p.riseSet = RiseSetOf(night, star);
  return p;
}

// Between midnight and noon this is still the previous day's date, since a night runs from noon to
// noon.
astro::DayValue TrueSkyToday(const sky::Zone& zone, std::time_t now) {
  return sky::EveningDateAt(zone, kUnixEpochDay + static_cast<double>(now) / kSecondsPerDay);
}

}  // namespace nokturn::reports
