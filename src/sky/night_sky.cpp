/*
 * Gathers once per night what later position queries share, then answers them with rotations and
 * dot products. MakeNightSky fixes the window first, since the middle, the time-scale offset, the
 * precession-nutation matrix and the Earth's end states all derive from it. Queries turn a vector
 * by the Earth rotation angle into Earth-fixed axes, where the site and its local axes stand
 * still, and read altitude and azimuth there.
 */
#include "sky/night_sky.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "sky/instant.h"
#include "sky/time_scales.h"

namespace nokturn::sky {

namespace {

constexpr double kDegrees = 180 / ERFA_DPI;

double Clamped(double utcDay) {
  // An infinite value such as kNoInstant becomes kLastUtcDay; NaN needs its own test because
  // std::clamp would return it.
  return std::isnan(utcDay) ? kFirstUtcDay : std::clamp(utcDay, kFirstUtcDay, kLastUtcDay);
}

// The vector turned from the intermediate system into Earth-fixed axes at the instant.
Vector3 EarthFixed(const Vector3& v, double utcDay) {
  const double era = EarthRotationRadians(utcDay);
  const double c = std::cos(era);
  const double s = std::sin(era);
  return {c * v[0] + s * v[1], -s * v[0] + c * v[1], v[2]};
}

Horizontal HorizontalOfEarthFixed(const NightSky& night, const Vector3& v) {
  const double length = Length(v);
  // Written as a negation so that a NaN length is caught along with zero; both give altitude and
  // azimuth 0.
  if (!(length > 0)) return {};
  Horizontal h;
  // Rounding can push the quotient just past 1, where asin would give NaN.
  h.altitudeDegrees = std::asin(std::clamp(Dot(v, night.up) / length, -1.0, 1.0)) * kDegrees;
  const double az = std::atan2(Dot(v, night.east), Dot(v, night.north)) * kDegrees;
  h.azimuthDegrees = az < 0 ? az + 360 : az;
  // A tiny negative azimuth plus 360 can round to exactly 360, so it is folded to 0 to keep the
  // range half-open.
  if (h.azimuthDegrees >= 360) h.azimuthDegrees = 0;
  return h;
}

}  // namespace

double EarthRotationRadians(double utcDay) { return eraEra00(ERFA_DJM0, Clamped(utcDay) - 0.5); }

NightSky MakeNightSky(const Ephemeris& ephemeris, const Site& site, const NightWindow& window) {
  NightSky night;
  night.site = site;
  night.window = {Clamped(window.startUtcDay), Clamped(window.endUtcDay)};
  // Done after clamping, so a reversed window, or one wholly outside the range, shrinks to a
  // single instant.
  if (night.window.endUtcDay < night.window.startUtcDay) night.window.endUtcDay = night.window.startUtcDay;
  night.middleUtcDay = (night.window.startUtcDay + night.window.endUtcDay) / 2;
  const double ttMinusUtc = TtMinusUtcSeconds(night.middleUtcDay);
  const double ttMiddle = night.middleUtcDay + ttMinusUtc / ERFA_DAYSEC;
  night.tdbMinusUtcSeconds = ttMinusUtc + ephemeris.TdbMinusTtSeconds(ttMiddle);
  const double tdbShift = night.tdbMinusUtcSeconds / ERFA_DAYSEC;
  // The matrix routine takes TT, while the ephemeris calls below take TDB; both ends use the
  // offset found at the middle.
  eraC2i00b(ERFA_DJM0, ttMiddle - 0.5, night.gcrsToIntermediate.m);
  night.earthAtStart = ephemeris.Earth(night.window.startUtcDay + tdbShift);
  night.earthAtEnd = ephemeris.Earth(night.window.endUtcDay + tdbShift);

  const double lat = std::clamp(site.latitudeDegrees, -90.0, 90.0) / kDegrees;
  const double lon = site.longitudeDegrees / kDegrees;
  double xyz[3] = {};
  eraGd2gc(ERFA_WGS84, lon, lat, site.heightMetres, xyz);
  // In AU, so that HorizontalOfBody can subtract it directly from a body's position.
  night.siteAu = {xyz[0] / ERFA_DAU, xyz[1] / ERFA_DAU, xyz[2] / ERFA_DAU};
  const double cl = std::cos(lat);
  const double sl = std::sin(lat);
  const double co = std::cos(lon);
  const double so = std::sin(lon);
  // Built from the geodetic latitude, so up is the ellipsoid's normal and not the line from the
  // Earth's centre. At latitude 0, longitude 0 the axes are up (1, 0, 0), north (0, 0, 1) and east
  // (0, 1, 0).
  night.up = {cl * co, cl * so, sl};
  night.north = {-sl * co, -sl * so, cl};
  night.east = {-so, co, 0};
  // Not reduced to one turn, so users of this angle must allow for values outside 0 to 2 pi.
  night.localRotationAtStartRadians = EarthRotationRadians(night.window.startUtcDay) + lon;
  return night;
}

EarthState EarthDuring(const NightSky& night, double utcDay) {
  const double span = night.window.endUtcDay - night.window.startUtcDay;
  const double start = night.window.startUtcDay;
  return {Interpolated(night.earthAtStart.heliocentric, night.earthAtEnd.heliocentric, start, span, utcDay),
          Interpolated(night.earthAtStart.barycentric, night.earthAtEnd.barycentric, start, span, utcDay)};
}

Horizontal HorizontalOfBody(const NightSky& night, const Vector3& geocentricAu, double utcDay) {
  return HorizontalOfEarthFixed(night, Minus(EarthFixed(geocentricAu, utcDay), night.siteAu));
}

Horizontal HorizontalOfDirection(const NightSky& night, const Vector3& direction, double utcDay) {
  return HorizontalOfEarthFixed(night, EarthFixed(direction, utcDay));
}

}  // namespace nokturn::sky
