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
#pragma once

#include <cstdint>

namespace nokturn::astro {

// The mark is also the byte the report prints (0xFE is the filled square of the code page).
enum class VisibilityMark : std::uint8_t { kBlank = ' ', kPlus = '+', kWhole = 0xFE };

// Which minima in the dark the one-night report lists. The setting is kept as its number; any
// other number lists none.
enum class VisibilityMode : std::uint8_t {
  kEveryMinimum = 0,  // every mark
  kStarUp = 1,        // kPlus and kWhole: the star above the altitude at mid-minimum
  kWholeOnly = 2,     // kWhole alone
};

bool StarUpAt(double x, double rise, double set);
bool StarUpThroughout(double a, double b, double rise, double set);
VisibilityMark ClassifyMinimum(double nightHour, double halfWidthHours, double eveningTwilightEnd, double rise,
                               double set);
bool PassesVisibilityMode(VisibilityMark mark, VisibilityMode mode);

}  // namespace nokturn::astro
