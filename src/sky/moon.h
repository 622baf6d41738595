// The Moon under the true sky, from ERFA's Moon (eraMoon98, a few arcseconds).
//
// MoonOfNight: night (night_sky.h) -> the Moon's geocentric position and velocity at the
//   window's start, middle and end; between them the Moon follows cubic Hermite interpolation,
//   within an arcsecond. Three evaluations of the series per night. Given the state at the
//   window's start, as that at the end of the night before whose window ended where this one
//   starts (a walk through the nights), one evaluation: the state at the end, the middle
//   interpolated between the two, within 3 arcseconds over a window of 25 hours.
// MoonAt: night, its Moon, UTC instant in the window -> the Moon's topocentric altitude and
//   azimuth (geometric, no refraction), its illuminated fraction seen from the site (0 new, 1
//   full) and its topocentric direction in the intermediate system. The Moon's light time and
//   aberration, which nearly cancel (under an arcsecond), are left out. Cheap enough to sample a
//   night every few minutes.
// MoonPlaceAt: the same altitude, azimuth and direction without the illuminated fraction, which
//   costs the Sun's position: for sampling a night.
// MoonSeparationDegrees: the Moon seen from the site and a star's apparent place (star_place.h)
//   -> the angle between them, 0 to 180 degrees.
#pragma once

#include "sky/ephemeris.h"
#include "sky/night_sky.h"
#include "sky/star_place.h"
#include "sky/vector3.h"

namespace nokturn::sky {

struct MoonNight {
  BodyState atStart, atMiddle, atEnd;  // geocentric, GCRS axes, AU and AU per day
};

struct MoonPosition {
  double altitudeDegrees = 0;
  double azimuthDegrees = 0;
  double illuminatedFraction = 0;
  Vector3 direction{};  // topocentric, intermediate system, unit vector
};

MoonNight MoonOfNight(const NightSky& night);
MoonNight MoonOfNight(const NightSky& night, const BodyState& atStart);
MoonPosition MoonAt(const NightSky& night, const MoonNight& moon, double utcDay);
MoonPosition MoonPlaceAt(const NightSky& night, const MoonNight& moon, double utcDay);
double MoonSeparationDegrees(const MoonPosition& moon, const StarPlace& star);

}  // namespace nokturn::sky
