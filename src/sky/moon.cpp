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
  const double era = EarthRotationRadians(utcDay);
  const double c = std::cos(era);
  const double s = std::sin(era);
  const Vector3& p = night.siteAu;
  return {c * p[0] - s * p[1], s * p[0] + c * p[1], p[2]};
}

}  // namespace

MoonNight MoonOfNight(const NightSky& night) {
  const double shift = night.tdbMinusUtcSeconds / ERFA_DAYSEC;
  return {MoonFromSeries(night.window.startUtcDay + shift), MoonFromSeries(night.middleUtcDay + shift),
          MoonFromSeries(night.window.endUtcDay + shift)};
}

MoonPosition MoonAt(const NightSky& night, const MoonNight& moon, double utcDay) {
  const bool early = utcDay < night.middleUtcDay;
  const double from = early ? night.window.startUtcDay : night.middleUtcDay;
  const double span = early ? night.middleUtcDay - from : night.window.endUtcDay - from;
  const BodyState state =
      early ? Interpolated(moon.atStart, moon.atMiddle, from, span, utcDay)
            : Interpolated(moon.atMiddle, moon.atEnd, from, span, utcDay);
  const Vector3 geocentric = Turned(night.gcrsToIntermediate, state.positionAu);
  const Vector3 site = SiteAt(night, utcDay);
  const Vector3 toMoon = Minus(geocentric, site);
  const Vector3 toSun = Minus(SunGeocentricAu(night, utcDay), site);

  MoonPosition m;
  const Horizontal h = HorizontalOfBody(night, geocentric, utcDay);
  m.altitudeDegrees = h.altitudeDegrees;
  m.azimuthDegrees = h.azimuthDegrees;
  const double distance = Length(toMoon);
  m.direction = Scaled(toMoon, 1 / distance);
  // The phase angle at the Moon, between the Sun and the observer.
  const double phase = AngleBetween(Minus(toSun, toMoon), Scaled(toMoon, -1));
  m.illuminatedFraction = std::clamp((1 + std::cos(phase)) / 2, 0.0, 1.0);
  return m;
}

double MoonSeparationDegrees(const MoonPosition& moon, const StarPlace& star) {
  return AngleBetween(moon.direction, star.direction) * ERFA_DR2D;
}

}  // namespace nokturn::sky
