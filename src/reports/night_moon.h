// The Moon in a night of the one-night report under the true sky, worked out once per night from
// the sky layer's Moon (sky/moon.h: three evaluations of its series, then interpolation).
//
// The Moon counts as above the horizon from the moment its upper limb shows there, as almanacs
// time moonrise: its centre's geometric altitude above kMoonUpAltitudeDegrees, which is the
// horizon's refraction (34') and the Moon's radius (15.5') below the horizon.
//
// NightMoonOf: the night's sky and its Moon (sky::MoonOfNight), the UTC instant of night hour 12
//   and the dark part (night hours, `darkFrom` not below `darkTo` when there is none) -> the
//   Moon's illuminated fraction at the
//   middle of the dark part (of the window when there is none), the spans of the dark part in
//   which the Moon is up, in time order, and its direction at evenly spaced instants from the
//   dark part's start to its end, at most kMoonStepHours apart. Each rise and set is found
//   between two such instants and refined to about a second; a span that begins and ends between
//   two of them is missed, which happens only where the Moon grazes the horizon near the poles.
//   A night with more spans than kMostMoonSpans (grazes again) has its last span reach to the
//   end of the last.
// MoonUpDuring: whether the Moon is up at some instant from `from` to `to` (night hours).
// MoonCloserThan: whether a direction (a star's apparent place, intermediate system) lies closer
//   to the Moon at night hour H than the angle whose cosine is `cosLimit`; the Moon's direction
//   is interpolated between the instants around H, and held at the dark part's ends beyond them.
// MoonSeparationDegreesAt: the angle that MoonCloserThan compares, in degrees (0 to 180);
//   kNoMoonSeparation for a night without a dark part.
#pragma once

#include <algorithm>
#include <array>

#include "sky/moon.h"
#include "sky/night_sky.h"
#include "sky/vector3.h"

namespace nokturn::reports {

inline constexpr double kMoonUpAltitudeDegrees = -(34 + 15.5) / 60;
inline constexpr double kMoonStepHours = 2;
inline constexpr int kMostMoonSpans = 3;
// Enough for a dark part of 28 hours; a night's window has 25 on the night the clock goes back.
// Odd, so that the middle is among them.
inline constexpr int kMostMoonSamples = 15;
inline constexpr double kNoMoonSeparation = -1;
inline constexpr double kDegreesPerRadian = 57.29577951308232;

struct MoonSpan {
  double from = 0;  // night hours
  double to = 0;
};

struct NightMoon {
  bool known = false;  // worked out for the night
  double illuminatedFraction = 0;
  int spanCount = 0;
  std::array<MoonSpan, kMostMoonSpans> span{};
  double firstSampleHour = 0;  // night hours
  double sampleStepHours = 0;
  int sampleCount = 0;
  std::array<sky::Vector3, kMostMoonSamples> direction{};  // topocentric, intermediate system
};

NightMoon NightMoonOf(const sky::NightSky& night, const sky::MoonNight& moon, double startUtcDay, double darkFrom,
                      double darkTo);

inline bool MoonUpDuring(const NightMoon& moon, double from, double to) {
  for (int k = 0; k < moon.spanCount; ++k) {
    const MoonSpan& s = moon.span[static_cast<std::size_t>(k)];
    if (s.from <= to && from <= s.to) return true;
  }
  return false;
}

// The Moon's direction at night hour H as MoonCloserThan and MoonSeparationDegreesAt take it,
// not of unit length. At least two samples.
inline sky::Vector3 MoonDirectionAt(const NightMoon& moon, double nightHour) {
  const int last = moon.sampleCount - 1;
  const double at = std::clamp((nightHour - moon.firstSampleHour) / moon.sampleStepHours, 0.0, double(last));
  const int k = std::min(static_cast<int>(at), last - 1);
  const double f = at - k;
  const sky::Vector3& a = moon.direction[static_cast<std::size_t>(k)];
  const sky::Vector3& b = moon.direction[static_cast<std::size_t>(k + 1)];
  return {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
}

inline bool MoonCloserThan(const NightMoon& moon, double nightHour, const sky::Vector3& direction, double cosLimit) {
  if (moon.sampleCount < 2) return false;
  const sky::Vector3 toMoon = MoonDirectionAt(moon, nightHour);
  // The chord between two directions an hour apart is a little shorter than they are.
  return sky::Dot(toMoon, direction) > cosLimit * sky::Length(toMoon);
}

inline double MoonSeparationDegreesAt(const NightMoon& moon, double nightHour, const sky::Vector3& direction) {
  if (moon.sampleCount < 2) return kNoMoonSeparation;
  return sky::AngleBetween(MoonDirectionAt(moon, nightHour), direction) * kDegreesPerRadian;
}

}  // namespace nokturn::reports
