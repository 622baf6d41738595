/*
 * Grades a minimum by how much of it falls in the dark with the star up. ClassifyMinimum takes one
 * whose middle is in the dark, PartlySeenMinimum one whose middle is outside it, and
 * PassesVisibilityMode filters the resulting marks.
 */
#include "astro/visibility.h"

#include "astro/night.h"

namespace nokturn::astro {

namespace {
constexpr double kNeverRisesNightHour = 13;
}

bool StarUpAt(double x, double rise, double set) {
  // Must come first: with rise and set both 13, the last line would hold for every x.
  if (rise == kNeverRisesNightHour && set == kNeverRisesNightHour) return false;
  if (rise < set) return rise <= x && x <= set;
  return x <= set || x >= rise;
}

bool StarUpThroughout(double a, double b, double rise, double set) {
  if (rise < set) return rise < a && b < set;
  // With set 20 and rise 30, a span from 19 to 31 fails both tests, as the star is down in
  // between.
  return b < set || a > rise;
}

VisibilityMark ClassifyMinimum(double nightHour, double halfWidthHours, double eveningTwilightEnd, double rise,
                               double set) {
  if (!StarUpAt(nightHour, rise, set)) return VisibilityMark::kBlank;
  const double begin = nightHour - halfWidthHours;
  const double end = nightHour + halfWidthHours;
  if (DarkThroughout(begin, end, eveningTwilightEnd) && StarUpThroughout(begin, end, rise, set)) {
    return VisibilityMark::kWhole;
  }
  return VisibilityMark::kPlus;
}

bool PassesVisibilityMode(VisibilityMark mark, VisibilityMode mode) {
  switch (mode) {
    case VisibilityMode::kEveryMinimum:
      return true;
    case VisibilityMode::kStarUp:
      return mark != VisibilityMark::kBlank;
    case VisibilityMode::kWholeOnly:
      return mark == VisibilityMark::kWhole;
    case VisibilityMode::kWithPartial:
      return mark != VisibilityMark::kBlank;
    default:
      return false;
  }
}

SeenPart PartlySeenMinimum(double nightHour, double halfWidthHours, double darkFrom, double darkTo, double rise,
                           double set) {
  const double begin = nightHour - halfWidthHours;
  const double end = nightHour + halfWidthHours;
  const auto inDark = [darkFrom, darkTo](double x) { return darkFrom < x && x < darkTo; };
  SeenPart part;
  if (nightHour <= darkFrom && inDark(end) && StarUpAt(end, rise, set)) {
    // Up at the end since its last rise: for a star that sets and rises again (R > S), the rise
    // at R, or before the night when the end comes before its set.
    const bool upSinceTheNightBegan = rise > set && end <= set;
    // With dark from 20, rise 21, set 30, middle 19.5 and half-width 2, the part runs from 21 to
    // 21.5.
    const double from = upSinceTheNightBegan || rise < darkFrom ? darkFrom : rise;
    if (from < end) part = {VisibilityMark::kEndSeen, from, end};
  } else if (nightHour >= darkTo && inDark(begin) && StarUpAt(begin, rise, set)) {
    // With set 20 and rise 30, a beginning at 31 follows the second rise, so the earlier set must
    // not end the part.
    const bool upUntilTheNightEnds = rise > set && begin >= rise;
    const double to = upUntilTheNightEnds || set > darkTo ? darkTo : set;
    if (begin < to) part = {VisibilityMark::kBeginningSeen, begin, to};
  }
  return part;
}

}  // namespace nokturn::astro
