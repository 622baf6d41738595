/*
 * Turns catalog coordinates into a unit vector and carries it to the apparent place at the night's
 * middle. The steps follow the light: bending near the Sun, then aberration at the moving Earth,
 * then rotation into the night's axes.
 */
#include "sky/star_place.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace nokturn::sky {

Vector3 StarDirectionOf(double rightAscensionDegrees, double declinationDegrees) {
  const double ra = rightAscensionDegrees * ERFA_DD2R;
  const double dec = declinationDegrees * ERFA_DD2R;
  return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

StarPlace ApparentPlace(const NightSky& night, const Vector3& starDirection) {
  const EarthState earth = EarthDuring(night, night.middleUtcDay);
  const Vector3& e = earth.heliocentric.positionAu;
  const double distance = Length(e);
  double fromSun[3] = {e[0] / distance, e[1] / distance, e[2] / distance};
  double natural[3] = {starDirection[0], starDirection[1], starDirection[2]};
  double deflected[3];
  eraLdsun(natural, fromSun, distance, deflected);
  double velocity[3];
  // Dividing by light's speed in AU per day gives the velocity as a fraction of it, about 0.0001,
  // as eraAb expects.
  for (int i = 0; i < 3; ++i) velocity[i] = earth.barycentric.velocityAuPerDay[i] / ERFA_DC;
  const double v2 = velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2];
  double apparent[3];
  eraAb(deflected, velocity, distance, std::sqrt(1 - v2), apparent);
  StarPlace place;
  place.direction = Turned(night.gcrsToIntermediate, {apparent[0], apparent[1], apparent[2]});
  const Vector3& d = place.direction;
  const double ra = std::atan2(d[1], d[0]);
  place.rightAscensionRadians = ra < 0 ? ra + ERFA_D2PI : ra;
  // atan2 with the hypotenuse stays accurate near the poles, where asin loses digits.
  place.declinationRadians = std::atan2(d[2], std::hypot(d[0], d[1]));
  return place;
}

}  // namespace nokturn::sky
