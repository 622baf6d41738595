/*
 * Turns the minima found by the reports' night and star walks into MinimumRecords and hands each
 * to a visitor. The two public functions choose the sky from whether true-sky settings are given,
 * and templates then run the same walk over either one. Overloads taking the concrete sky convert
 * its night hours into UTC instants with a clock offset, and add altitudes and the star's
 * crossings. One record is refilled throughout a walk, so a field that a path does not write keeps
 * its initial value, and anything that can vary between minima has to be written each time.
 */
#include "exports/minimum_record.h"

#include <vector>

#include "astro/calendar.h"
#include "astro/rise_set_at_altitude.h"
#include "reports/classic_sky.h"
#include "reports/night_report.h"

namespace nokturn::exports {

namespace {

constexpr int kClassicOffsetSeconds = 3600;  // the classic clock is UT + 1
constexpr double kHoursPerDay = 24;

// Night hours of the classic axis as UTC instants: the axis counts from the midnight that opens
// the evening date on the clock, an hour ahead of UT.
RecordInstant ClassicInstant(astro::DayValue eveningDate, double nightHour) {
  // Night hour 26 is 02:00 on the clock of the day after the evening date, hence 01:00 UTC.
  return {eveningDate + nightHour / kHoursPerDay - astro::kZoneOffset, kClassicOffsetSeconds};
}

// The offset is looked up for each instant, not once per night, so a minimum that spans a clock
// change can start and end with different offsets.
RecordInstant TrueInstant(const reports::TrueSkySettings& settings, double utcDay) {
  return {utcDay, settings.zone.OffsetSecondsAt(utcDay)};
}

// The classic sentinel pairs, on the night-hour axis (13, 13) and (13, 35).
Crossing ClassicCrossing(const astro::RiseSet& nightHours) {
  // Both hours must equal the pair exactly; a match in only one of them counts as an ordinary rise
  // and set.
  if (nightHours.rise == astro::kNeverRises.rise && nightHours.set == astro::kNeverRises.set) {
    return Crossing::kNeverRises;
  }
  // The set constant is a clock hour, 11, while the night-hour axis runs on past midnight, so 24
  // is added to compare with 35.
  if (nightHours.rise == astro::kNeverSets.rise && nightHours.set == astro::kNeverSets.set + 24) {
    return Crossing::kNeverSets;
  }
  return Crossing::kRisesAndSets;
}

// The true sky's: (+inf, -inf) never rises, (-inf, +inf) never sets.
Crossing TrueCrossing(const astro::RiseSet& nightHours) {
  if (nightHours.rise == reports::kNoHour && nightHours.set == -reports::kNoHour) return Crossing::kNeverRises;
  if (nightHours.rise == -reports::kNoHour && nightHours.set == reports::kNoHour) return Crossing::kNeverSets;
  // A single missing hour also ends here: with a rise at 20 and a set of kNoHour the star counts
  // as rising and setting, and FillCrossings leaves the set empty.
  return Crossing::kRisesAndSets;
}

// What a record needs of its minimum, on a night-hour axis whose instants `instant` turns into
// UTC and whose altitudes `altitude` gives.
template <class Instant, class Altitude>
void FillTimes(MinimumRecord& record, double nightHour, double halfWidth, Instant&& instant, Altitude&& altitude) {
  // A middle at 25.5 with a half width of 2 gives the hours 23.5, 25.5 and 27.5. The altitudes
  // below are taken at the same three hours, so each belongs to its instant.
  record.start = instant(nightHour - halfWidth);
  record.middle = instant(nightHour);
  record.end = instant(nightHour + halfWidth);
  record.startAltitude = altitude(nightHour - halfWidth);
  record.middleAltitude = altitude(nightHour);
  record.endAltitude = altitude(nightHour + halfWidth);
}

template <class Instant>
void FillCrossings(MinimumRecord& record, Crossing crossing, const astro::RiseSet& nightHours, Instant&& instant) {
  record.crossing = crossing;
  // Cleared first because the record still holds the previous minimum; a star that never rises
  // would otherwise carry another star's times.
  record.rise = {};
  record.set = {};
  if (crossing != Crossing::kRisesAndSets) return;
  if (nightHours.rise != reports::kNoHour) record.rise = instant(nightHours.rise);
  if (nightHours.set != reports::kNoHour) record.set = instant(nightHours.set);
}

void FillNight(MinimumRecord& record, const reports::NightMinimum& minimum, astro::DayValue eveningDate) {
  record.starIndex = minimum.starIndex;
  record.kind = minimum.kind;
  record.mark = minimum.mark;
  record.eveningDate = eveningDate;
}

// The record of a night's minimum under each sky.
void NightRecordOf(MinimumRecord& record, reports::ClassicSky& sky, const reports::NightTerms& night,
                   const catalog::StarRecord&, const reports::NightMinimum& minimum, const reports::TrueSkySettings*) {
  const astro::DayValue d = night.eveningDate;
  const auto instant = [d](double nightHour) { return ClassicInstant(d, nightHour); };
  FillNight(record, minimum, d);
  FillTimes(record, minimum.nightHour, minimum.halfWidth, instant,
            [&](double nightHour) { return sky.AltitudeAt(night, minimum.starIndex, nightHour); });
  const astro::RiseSet riseSet{minimum.rise, minimum.set};
  FillCrossings(record, ClassicCrossing(riseSet), riseSet, instant);
  // The evening's hour is the source of both twilights: the morning one is derived from it, on the
  // same axis. The Moon's fields are not written under this sky.
  record.eveningTwilight = instant(night.twilight.evening);
  record.morningTwilight = instant(astro::MorningNightHour(night.twilight.evening));
}

void NightRecordOf(MinimumRecord& record, reports::TrueSky& sky, const reports::TrueNight& night,
                   const catalog::StarRecord&, const reports::NightMinimum& minimum,
                   const reports::TrueSkySettings* settings) {
  // Here hour 12 falls on startUtcDay, so night hour 26 lies 14/24 of a day after it. `settings`
  // is dereferenced and must not be null, which holds because a TrueSky is only built when
  // settings were given.
  const auto instant = [&](double nightHour) {
    return TrueInstant(*settings, night.startUtcDay + (nightHour - 12) / kHoursPerDay);
  };
  FillNight(record, minimum, night.eveningDate);
  FillTimes(record, minimum.nightHour, minimum.halfWidth, instant,
            [&](double nightHour) { return sky.AltitudeAt(night, minimum.starIndex, nightHour); });
  const astro::RiseSet riseSet{minimum.rise, minimum.set};
  FillCrossings(record, TrueCrossing(riseSet), riseSet, instant);
  record.moonKnown = night.moon.known;
  record.moonIllumination = night.moon.illuminatedFraction;
  record.moonNear = minimum.moonNear;
  record.moonSeparation = sky.MoonSeparationDegrees(night, minimum);
  // Either twilight may be missing on its own; it then becomes an empty instant instead of one
  // computed from an infinite hour.
  record.eveningTwilight =
      night.eveningNightHour == reports::kNoHour ? RecordInstant{} : instant(night.eveningNightHour);
  record.morningTwilight =
      night.morningNightHour == reports::kNoHour ? RecordInstant{} : instant(night.morningNightHour);
}

template <class Sky>
void WalkNights(Sky& sky, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                const Selection& selection, const reports::TrueSkySettings* trueSky, const RecordVisit& visit,
                const GoOn& goOn) {
  // Declared outside the nightly callback, so the same vector serves every night of the range.
  std::vector<reports::NightMinimum> gathered;
  MinimumRecord record;
  reports::ForEachNightOfRange(
      first, last,
      [&](astro::DayValue d) {
        const typename Sky::Night night = sky.NightOf(d);
        reports::WalkNightInOrder(sky, table, night, {selection.visibilityMode, selection.secondaryMinima},
                                  selection.order, gathered, [&](const reports::NightMinimum& minimum) {
                                    // The type of `sky` selects the overload; `trueSky` is null
                                    // for the classic one, which ignores it.
                                    NightRecordOf(record, sky, night, table.star(minimum.starIndex), minimum, trueSky);
                                    visit(record);
                                  });
        return true;
      },
      goOn);
}

// The record of a one-star minimum under each sky: its night hours turned into instants from
// the middle's.
void StarRecordOf(MinimumRecord& record, reports::ClassicSky&, const catalog::StarRecord& star,
                  const reports::StarMinimum& minimum, const reports::TrueSkySettings*) {
  // Only the distance from the middle counts: with the middle at 25, hour 23 is utcDay less 2/24.
  // Rise and set go through the same conversion.
  const auto instant = [&minimum](double nightHour) {
    return RecordInstant{minimum.utcDay + (nightHour - minimum.nightHour) / kHoursPerDay, kClassicOffsetSeconds};
  };
  // The classic one-star report judges a minimum with the rise and set of its own date.
  const double siderealAngle = astro::MidnightSiderealAngle(minimum.civilDate.day, minimum.civilDate.month);
  // The sidereal angle stays that of the middle's date even when the hour leaves that date. A
  // middle at clock hour 1 with a half width of 2 asks for hours -1, 1 and 3, not for 23 with
  // another day's angle.
  FillTimes(record, minimum.nightHour, minimum.halfWidth, instant, [&](double nightHour) {
    return astro::AltitudeOn(star.rightAscension, star.declination, siderealAngle,
                             minimum.clockHour + (nightHour - minimum.nightHour));
  });
  FillCrossings(record, ClassicCrossing(minimum.riseSet), minimum.riseSet, instant);
}

void StarRecordOf(MinimumRecord& record, reports::TrueSky& sky, const catalog::StarRecord&,
                  const reports::StarMinimum& minimum, const reports::TrueSkySettings* settings) {
  const auto instant = [&](double nightHour) {
    return TrueInstant(*settings, minimum.utcDay + (nightHour - minimum.nightHour) / kHoursPerDay);
  };
  // The altitudes need a night, which is found from the middle's instant. The star comes from
  // record.starIndex, so the caller must have set that beforehand.
  const reports::TrueNight& night = sky.NightHolding(minimum.utcDay);
  FillTimes(record, minimum.nightHour, minimum.halfWidth, instant,
            [&](double nightHour) { return sky.AltitudeAt(night, record.starIndex, nightHour); });
  FillCrossings(record, TrueCrossing(minimum.riseSet), minimum.riseSet, instant);
}

template <class Sky>
void WalkStar(Sky& sky, const catalog::StarTable& table, int index, astro::DayValue first, astro::DayValue last,
              bool allMinima, const reports::TrueSkySettings* trueSky, const RecordVisit& visit, const GoOn& goOn) {
  MinimumRecord record;
  // Set once, since every minimum of this walk belongs to the same star, and before the first
  // StarRecordOf, which may read it.
  record.starIndex = index;
  const catalog::StarRecord& star = table.star(index);
  reports::WalkStarMinima(
      sky, table, index, first, last,
      [&](const reports::StarMinimum& minimum) {
        // Left out before any instant or altitude is computed, so the visitor sees minima marked
        // kNotDark only when all are asked for.
        if (!allMinima && minimum.mark == reports::kNotDark) return;
        record.kind = minimum.kind;
        record.starMark = minimum.mark;
        StarRecordOf(record, sky, star, minimum, trueSky);
        visit(record);
      },
      goOn);
}

}  // namespace

void ForEachNightRecord(const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                        const Selection& selection, const reports::TrueSkySettings* trueSky, const RecordVisit& visit,
                        const GoOn& goOn) {
  if (trueSky != nullptr) {
    reports::TrueSky sky(table, selection.minAltitude, *trueSky);
    const bool leaveOut = selection.moonDistanceDegrees > 0;
    // Has to come before the walk that uses the sky. A distance of 30 passes 30 and true; a
    // distance of 0 passes kMoonMarkDegrees and false.
    sky.WatchMoon(leaveOut ? selection.moonDistanceDegrees : reports::kMoonMarkDegrees, leaveOut);
    WalkNights(sky, table, first, last, selection, trueSky, visit, goOn);
  } else {
    reports::ClassicSky sky(table, selection.minAltitude);
    WalkNights(sky, table, first, last, selection, trueSky, visit, goOn);
  }
}

// Of the selection only minAltitude and allMinima are used here; order, visibility mode, secondary
// minima and Moon distance have no effect. `index` is passed on unchecked and must name a star of
// the table.
void ForEachStarRecord(const catalog::StarTable& table, int index, astro::DayValue first, astro::DayValue last,
                       const Selection& selection, const reports::TrueSkySettings* trueSky, const RecordVisit& visit,
                       const GoOn& goOn) {
  if (trueSky != nullptr) {
    reports::TrueSky sky(table, selection.minAltitude, *trueSky, index);
    WalkStar(sky, table, index, first, last, selection.allMinima, trueSky, visit, goOn);
  } else {
    reports::ClassicSky sky(table, selection.minAltitude, index);
    WalkStar(sky, table, index, first, last, selection.allMinima, trueSky, visit, goOn);
  }
}

}  // namespace nokturn::exports
