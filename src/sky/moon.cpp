/*
 * Evaluates the Moon's series at a few instants of a night and interpolates between them for any
 * number of later queries. MoonOfNight must run first, for the same night that is then passed to
 * the queries. Both queries go through PlaceAt, which also hands back the site and Moon vectors so
 * that MoonAt can add the Sun and get the phase without working them out again.
 */
#include "sky/moon.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "sky/sun.h"

namespace nokturn::sky {

namespace {

BodyState MoonFromSeries(double tdbDay) {
  double pv[2][3];
  eraMoon98(2400000.0, tdbDay, pv);
  return {{pv[0][0], pv[0][1], pv[0][2]}, {pv[1][0], pv[1][1], pv[1][2]}};
}

// The site's geocentric position in the intermediate system at the instant.
Vector3 SiteAt(const NightSky& night, double utcDay) {
  // Turns by the opposite sense to EarthFixed in night_sky.cpp: at an angle of 90 degrees, a site
  // on the x axis comes out on the y axis.
  const double era = EarthRotationRadians(utcDay);
  const double c = std::cos(era);
  const double s = std::sin(era);
  const Vector3& p = night.siteAu;
  return {c * p[0] - s * p[1], s * p[0] + c * p[1], p[2]};
}

// The Moon's place seen from the site, with the site's geocentric position and the vector from
// it to the Moon (AU).
MoonPosition PlaceAt(const NightSky& night, const MoonNight& moon, double utcDay, Vector3& site, Vector3& toMoon) {
  // Each half of the window has its own interpolation. For a window from 100.0 to 101.0, instant
  // 100.2 uses start and middle with from = 100.0 and span = 0.5; 100.5 itself already belongs to
  // the second half.
  const bool early = utcDay < night.middleUtcDay;
  const double from = early ? night.window.startUtcDay : night.middleUtcDay;
  const double span = early ? night.middleUtcDay - from : night.window.endUtcDay - from;
  const BodyState state = early ? Interpolated(moon.atStart, moon.atMiddle, from, span, utcDay)
                                : Interpolated(moon.atMiddle, moon.atEnd, from, span, utcDay);
  const Vector3 geocentric = Turned(night.gcrsToIntermediate, state.positionAu);
  site = SiteAt(night, utcDay);
  toMoon = Minus(geocentric, site);

  MoonPosition m;
  // This takes the geocentric vector, not toMoon, because HorizontalOfBody subtracts the site
  // itself; toMoon would count the parallax twice.
  const Horizontal h = HorizontalOfBody(night, geocentric, utcDay);
  m.altitudeDegrees = h.altitudeDegrees;
  m.azimuthDegrees = h.azimuthDegrees;
  m.direction = Scaled(toMoon, 1 / Length(toMoon));
  return m;
}

}  // namespace

MoonNight MoonOfNight(const NightSky& night) {
  const double shift = night.tdbMinusUtcSeconds / ERFA_DAYSEC;
  return {MoonFromSeries(night.window.startUtcDay + shift), MoonFromSeries(night.middleUtcDay + shift),
          MoonFromSeries(night.window.endUtcDay + shift)};
}

MoonNight MoonOfNight(const NightSky& night, const BodyState& atStart) {
  const double shift = night.tdbMinusUtcSeconds / ERFA_DAYSEC;
  const BodyState atEnd = MoonFromSeries(night.window.endUtcDay + shift);
  const double start = night.window.startUtcDay;
  // atStart has to belong to this window's start, since the middle is derived from it as well.
  return {atStart, Interpolated(atStart, atEnd, start, night.window.endUtcDay - start, night.middleUtcDay), atEnd};
}

MoonPosition MoonPlaceAt(const NightSky& night, const MoonNight& moon, double utcDay) {
  Vector3 site;
  Vector3 toMoon;
  // illuminatedFraction stays at its default 0 here, which does not mean a new Moon.
  return PlaceAt(night, moon, utcDay, site, toMoon);
}

MoonPosition MoonAt(const NightSky& night, const MoonNight& moon, double utcDay) {
  Vector3 site;
  Vector3 toMoon;
  MoonPosition m = PlaceAt(night, moon, utcDay, site, toMoon);
  const Vector3 toSun = Minus(SunGeocentricAu(night, utcDay), site);
  // The phase angle at the Moon, between the Sun and the observer.
  const double phase = AngleBetween(Minus(toSun, toMoon), Scaled(toMoon, -1));
  // A phase angle of 0 gives 1, 90 degrees gives 0.5 and 180 degrees gives 0.
  m.illuminatedFraction = std::clamp((1 + std::cos(phase)) / 2, 0.0, 1.0);
  return m;
}

double MoonSeparationDegrees(const MoonPosition& moon, const StarPlace& star) {
  return AngleBetween(moon.direction, star.direction) * ERFA_DR2D;
}

}  // namespace nokturn::sky
