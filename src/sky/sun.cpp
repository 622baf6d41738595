#include "sky/sun.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace nokturn::sky {

Vector3 SunGeocentricAu(const NightSky& night, double utcDay) {
  const EarthState earth = EarthDuring(night, utcDay);
  const Vector3& p = earth.heliocentric.positionAu;
  const double distance = Length(p);
  // The Earth's direction from the Sun, aberrated by the reversed velocity, turned round: the
  // same as the Sun's direction aberrated by the Earth's own velocity.
  double fromSun[3] = {p[0] / distance, p[1] / distance, p[2] / distance};
  double velocity[3];
  for (int i = 0; i < 3; ++i) velocity[i] = -earth.barycentric.velocityAuPerDay[i] / ERFA_DC;
  const double v2 = velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2];
  double apparent[3];
  eraAb(fromSun, velocity, distance, std::sqrt(1 - v2), apparent);
  const Vector3 gcrs{-apparent[0] * distance, -apparent[1] * distance, -apparent[2] * distance};
  return Turned(night.gcrsToIntermediate, gcrs);
}

Horizontal SunAt(const NightSky& night, double utcDay) {
  return HorizontalOfBody(night, SunGeocentricAu(night, utcDay), utcDay);
}

}  // namespace nokturn::sky
