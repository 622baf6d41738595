// A star's rising and setting through an altitude under the true sky (geometric, no refraction).
//
// StarArcOf: the star's apparent place (star_place.h), the site's latitude and the altitude, both
//   in degrees -> whether its daily circle crosses that altitude and, if so, the hour angle of the
//   crossings (the half arc, 0 to pi radians): kNeverRises when its highest point is at or below
//   the altitude, kNeverSets when its lowest is at or above it. Worked out once per star and
//   place; also right at the poles and for a star at a pole (no division by zero).
// StarRiseSet: night (night_sky.h) and the star's arc -> the first upward and the first downward
//   crossing in the night's window, kNoInstant for one that the window does not hold (a window
//   shorter than a sidereal day, as on the night the clock goes forward, may miss one) and both
//   for a star that never rises or never sets. A few operations per star and night: the place
//   is held fixed through the night.
// StarAltitudeDegrees: night, the star's apparent place, the site's latitude in degrees and a UTC
//   instant in or near the window -> the star's altitude then, in degrees, on the same circle:
//   at StarRiseSet's crossings it is the altitude of StarArcOf.
#pragma once

#include "sky/night_sky.h"
#include "sky/star_place.h"

namespace nokturn::sky {

enum class ArcKind { kCrosses, kNeverRises, kNeverSets };

struct StarArc {
  ArcKind kind = ArcKind::kCrosses;
  double rightAscensionRadians = 0;  // from the CIO
  double halfArcRadians = 0;         // 0 to pi, when it crosses
};

struct StarCrossings {
  ArcKind kind = ArcKind::kCrosses;
  double riseUtcDay = 0;
  double setUtcDay = 0;
};

StarArc StarArcOf(const StarPlace& place, double latitudeDegrees, double altitudeDegrees);
StarCrossings StarRiseSet(const NightSky& night, const StarArc& arc);
double StarAltitudeDegrees(const NightSky& night, const StarPlace& place, double latitudeDegrees, double utcDay);

}  // namespace nokturn::sky
