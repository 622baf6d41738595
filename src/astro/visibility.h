// How well a minimum of the one-night report can be watched. All hours are night hours
// (12 to 36, see night.h); R and S are the star's rise and set above the minimum altitude on that
// axis: (13, 13) when it never reaches the altitude, (13, 35) when it never sinks below it.
//
// StarUpAt: whether the star is up at x: R <= x <= S when R < S; x <= S or x >= R when R > S
//   (it sets and rises again within the night); never for (13, 13).
// StarUpThroughout: whether it is up from a to b (a < b): R < a and b < S when R < S; b < S or
//   a > R when R > S.
//   The first counts the instants of rise and set as up and the second does not, so a minimum at
//   the very instant of its star's rise is "+" but never whole; the reports have always judged so.
// ClassifyMinimum: a minimum at H (already in the dark interval) with half-width w hours and the
//   evening twilight limit E -> kBlank when the star is not up at H; kWhole when the whole
//   minimum lies in the dark (DarkThroughout) and the star is up throughout; kPlus otherwise.
// PassesVisibilityMode: whether the mode lists a minimum with that mark.
//
// PartlySeenMinimum: a minimum at H with half-width w whose middle lies outside the dark part
//   (darkFrom to darkTo, night hours), the star rising at R and setting at S -> the part of it
//   that can be watched when its end or its beginning lies strictly inside the dark part with the
//   star up there (StarUpAt): kEndSeen from the later of the dark part's start and the star's rise
//   to the end, when the middle falls before the dark part; kBeginningSeen from the beginning to
//   the earlier of the dark part's end and the star's set, when it falls after. kBlank when neither
//   part has any length. The limits may be infinite: the true sky's nights without a dark part
//   and its stars that never rise or set.
#pragma once

#include <cstdint>

namespace nokturn::astro {

// The mark is also the byte the report prints (0xFE is the filled square of the code page).
enum class VisibilityMark : std::uint8_t {
  kBlank = ' ',
  kPlus = '+',
  kWhole = 0xFE,
  kEndSeen = '(',        // only the part from the dark's start (or the star's rise) to the end
  kBeginningSeen = ')',  // only the part from the beginning to the dark's end (or the star's set)
};

// Which minima in the dark the one-night report lists. The setting is kept as its number; any
// other number lists none.
enum class VisibilityMode : std::uint8_t {
  kEveryMinimum = 0,  // every mark
  kStarUp = 1,        // kPlus and kWhole: the star above the altitude at mid-minimum
  kWholeOnly = 2,     // kWhole alone
  kWithPartial = 3,   // as kStarUp, and the minima whose middle is outside the dark but whose end
                      // or beginning can be watched (PartlySeenMinimum)
};

struct SeenPart {
  VisibilityMark mark = VisibilityMark::kBlank;  // kEndSeen, kBeginningSeen or kBlank
  double from = 0;                               // night hours
  double to = 0;
};

bool StarUpAt(double x, double rise, double set);
bool StarUpThroughout(double a, double b, double rise, double set);
VisibilityMark ClassifyMinimum(double nightHour, double halfWidthHours, double eveningTwilightEnd, double rise,
                               double set);
bool PassesVisibilityMode(VisibilityMark mark, VisibilityMode mode);
SeenPart PartlySeenMinimum(double nightHour, double halfWidthHours, double darkFrom, double darkTo, double rise,
                           double set);

}  // namespace nokturn::astro
