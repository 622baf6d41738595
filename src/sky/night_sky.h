// NightSky: what a night at a site needs of the sky before any star, worked out once: the
// rotation from the GCRS to the celestial intermediate system (bias, precession and nutation with
// the CIO, ERFA's IAU 2000B model, within a milliarcsecond of the full one) and TDB - UTC, both
// for the middle of the window, the Earth's motion through the window, and the site's position
// and local axes on the Earth.
//
// MakeNightSky: ephemeris, site, window (UTC instants, end not before start; a window of one
//   instant serves for that instant alone) -> the night's sky.
// EarthDuring: night, UTC instant in or near the window -> the Earth's heliocentric and
//   barycentric state, interpolated between its states at the window's ends (adding under 0.1 km
//   to the Ephemeris's own 30 km).
// EarthRotationRadians: UTC instant -> ERFA's Earth rotation angle, taking UT1 as UTC.
// localRotationAtStartRadians grows by kEarthRotationRadiansPerDay through the window: a
//   star's hour angle at t is it plus that rate times (t - start), less the star's right ascension
//   from the CIO.
// HorizontalOfBody: night, geocentric position in the intermediate system (AU), UTC instant ->
//   the topocentric altitude and azimuth of that point seen from the site (geometric, no
//   refraction; azimuth from north through east, 0 to 360).
// HorizontalOfDirection: the same for a direction at infinite distance (a unit vector).
// Polar motion and the diurnal aberration (both under half an arcsecond) are left out.
#pragma once

#include "sky/ephemeris.h"
#include "sky/site.h"
#include "sky/vector3.h"
#include "sky/zone.h"

namespace nokturn::sky {

struct NightSky {
  Site site;
  NightWindow window;
  double middleUtcDay = 0;
  double tdbMinusUtcSeconds = 0;  // at the middle
  Rotation gcrsToIntermediate;    // at the middle
  EarthState earthAtStart, earthAtEnd;
  Vector3 siteAu{};                        // geocentric, Earth-fixed axes
  Vector3 up{}, north{}, east{};           // the site's local axes, Earth-fixed
  double localRotationAtStartRadians = 0;  // Earth rotation angle at the window's start plus longitude
};

// The Earth rotation angle's rate, radians per UT1 day.
inline constexpr double kEarthRotationRadiansPerDay = 6.283185307179586 * 1.00273781191135448;

struct Horizontal {
  double altitudeDegrees = 0;
  double azimuthDegrees = 0;
};

NightSky MakeNightSky(const Ephemeris& ephemeris, const Site& site, const NightWindow& window);
EarthState EarthDuring(const NightSky& night, double utcDay);
double EarthRotationRadians(double utcDay);
Horizontal HorizontalOfBody(const NightSky& night, const Vector3& geocentricAu, double utcDay);
Horizontal HorizontalOfDirection(const NightSky& night, const Vector3& direction, double utcDay);

}  // namespace nokturn::sky
