// Epochs of minima on the JD, HJD and BJD scales under the true sky.
//
// LightTimeTermsOf: night (night_sky.h) -> the Earth's heliocentric and barycentric position
//   (light-seconds) and velocity (light-seconds per day) at the night's middle, and TDB - UTC
//   there. Worked out once per night; within the window the position is carried along the
//   velocity, which is within 0.03 s of light time.
// LightTimeTermsAt: ephemeris, UTC instant -> the same terms about that instant, for a sky that
//   makes no NightSky (the classic one, which corrects the epochs of the stars that name a scale).
// HeliocentricDelaySeconds, BarycentricDelaySeconds: terms, the star's ICRS direction
//   (star_place.h), UTC instant -> HJD - JD and BJD - JD in seconds: how much later light from
//   the star passes the Sun or the barycentre than the Earth's centre. A dot product each.
// GeocentricUtcOfMinimum: terms, epoch scale, direction, an instant on that scale (day value:
//   JD - 2 400 000 for kJd, HJD - 2 400 000 on UTC for kHjd, as GCVS and VSX give them, BJD -
//   2 400 000 on TDB for kBjd) -> the geocentric UTC instant of that event. The TDB - UTC of the
//   night is used throughout it, so on a night with a leap second a BJD instant after it is a
//   second off.
#pragma once

#include "sky/ephemeris.h"
#include "sky/night_sky.h"
#include "sky/vector3.h"

namespace nokturn::sky {

enum class EpochScale { kJd, kHjd, kBjd };

struct LightTimeTerms {
  double middleUtcDay = 0;
  double tdbMinusUtcSeconds = 0;
  Vector3 heliocentricSeconds{};
  Vector3 heliocentricSecondsPerDay{};
  Vector3 barycentricSeconds{};
  Vector3 barycentricSecondsPerDay{};
};

LightTimeTerms LightTimeTermsOf(const NightSky& night);
LightTimeTerms LightTimeTermsAt(const Ephemeris& ephemeris, double utcDay);
double HeliocentricDelaySeconds(const LightTimeTerms& terms, const Vector3& starDirection, double utcDay);
double BarycentricDelaySeconds(const LightTimeTerms& terms, const Vector3& starDirection, double utcDay);
double GeocentricUtcOfMinimum(const LightTimeTerms& terms, EpochScale scale, const Vector3& starDirection,
                              double epochDay);

}  // namespace nokturn::sky
