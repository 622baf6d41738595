#include "sky/star_rise_set.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "sky/instant.h"

namespace nokturn::sky {

namespace {

// The first instant from the window's start at which the local rotation angle reaches angle
// (mod 2 pi), or kNoInstant when that lies beyond the window's end.
double FirstAt(const NightSky& night, double angle) {
  const double a = angle - night.localRotationAtStartRadians;
  const double turn = a - ERFA_D2PI * std::floor(a / ERFA_D2PI);
  const double t = night.window.startUtcDay + turn / kEarthRotationRadiansPerDay;
  return t < night.window.endUtcDay ? t : kNoInstant;
}

}  // namespace

StarArc StarArcOf(const StarPlace& place, double latitudeDegrees, double altitudeDegrees) {
  const double lat = std::clamp(latitudeDegrees, -90.0, 90.0) * ERFA_DD2R;
  const double dec = place.declinationRadians;
  const double target = std::sin(altitudeDegrees * ERFA_DD2R);
  StarArc arc;
  arc.rightAscensionRadians = place.rightAscensionRadians;
  if (target >= std::cos(lat - dec)) {  // the sine of the altitude at upper culmination
    arc.kind = ArcKind::kNeverRises;
  } else if (target <= -std::cos(lat + dec)) {  // and at lower culmination
    arc.kind = ArcKind::kNeverSets;
  } else {
    // Between the two the denominator cannot vanish.
    const double x = (target - std::sin(lat) * std::sin(dec)) / (std::cos(lat) * std::cos(dec));
    arc.halfArcRadians = std::acos(std::clamp(x, -1.0, 1.0));
  }
  return arc;
}

StarCrossings StarRiseSet(const NightSky& night, const StarArc& arc) {
  StarCrossings c;
  c.kind = arc.kind;
  if (arc.kind != ArcKind::kCrosses) {
    c.riseUtcDay = kNoInstant;
    c.setUtcDay = kNoInstant;
    return c;
  }
  c.riseUtcDay = FirstAt(night, arc.rightAscensionRadians - arc.halfArcRadians);
  c.setUtcDay = FirstAt(night, arc.rightAscensionRadians + arc.halfArcRadians);
  return c;
}

double StarAltitudeDegrees(const NightSky& night, const StarPlace& place, double latitudeDegrees, double utcDay) {
  const double lat = std::clamp(latitudeDegrees, -90.0, 90.0) * ERFA_DD2R;
  const double dec = place.declinationRadians;
  const double hourAngle = night.localRotationAtStartRadians +
                           kEarthRotationRadiansPerDay * (utcDay - night.window.startUtcDay) -
                           place.rightAscensionRadians;
  const double sine = std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(hourAngle);
  return std::asin(std::clamp(sine, -1.0, 1.0)) * ERFA_DR2D;
}

}  // namespace nokturn::sky
