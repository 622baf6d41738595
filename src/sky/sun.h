// The Sun's centre as seen from the site of a night (night_sky.h).
//
// SunGeocentricAu: night, UTC instant -> the Sun's apparent geocentric position in the
//   intermediate system (AU): opposite to the Earth's heliocentric position, displaced by the
//   aberration of the Earth's barycentric velocity.
// SunAt: night, UTC instant -> the Sun's topocentric altitude and azimuth (geometric, no
//   refraction), in degrees.
#pragma once

#include "sky/night_sky.h"
#include "sky/vector3.h"

namespace nokturn::sky {

Vector3 SunGeocentricAu(const NightSky& night, double utcDay);
Horizontal SunAt(const NightSky& night, double utcDay);

}  // namespace nokturn::sky
