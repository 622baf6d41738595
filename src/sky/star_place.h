// A star's place under the true sky.
//
// StarDirectionOf: J2000 (ICRS) right ascension and declination in degrees -> the unit vector
//   of that direction, ICRS axes. No proper motion: the catalog gives none.
// ApparentPlace: night (night_sky.h), the star's direction -> its apparent place for the night's
//   middle: deflected by the Sun's gravity, aberrated by the Earth's barycentric velocity and
//   turned into the intermediate system (precession and nutation; right ascension counted from
//   the CIO, so that the hour angle is the Earth rotation angle plus longitude less it). It is the
//   same for every site.
// How long one place serves: within a night it moves by under 0.1 arcsecond. Over a year the
//   annual aberration (20 arcseconds each way) and precession (50 arcseconds a year) move it by up
//   to about an arcminute. Against the reference table of tests/sky (stars from -80 to +85
//   degrees, sites from 60 S to 65 N) one place for 1 July of the year puts rise and set up to
//   41 s off (mean 2 s), one place for the middle of each month up to 5.3 s (mean 0.2 s): so a
//   place serves kStarPlaceDays, not a year.
#pragma once

#include "sky/night_sky.h"
#include "sky/vector3.h"

namespace nokturn::sky {

struct StarPlace {
  Vector3 direction{};               // intermediate system, unit vector
  double rightAscensionRadians = 0;  // from the CIO, 0 to 2 pi
  double declinationRadians = 0;
};

inline constexpr double kStarPlaceDays = 30;

Vector3 StarDirectionOf(double rightAscensionDegrees, double declinationDegrees);
StarPlace ApparentPlace(const NightSky& night, const Vector3& starDirection);

}  // namespace nokturn::sky
