#include "sky/twilight.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "sky/instant.h"
#include "sky/sun.h"

namespace nokturn::sky {

namespace {

constexpr double kSolarDayRadiansPerDay = ERFA_D2PI;  // the Sun's hour angle, near enough
constexpr double kExtremumStepDays = 10.0 / 1440;     // the parabola through the culmination
constexpr double kRootToleranceDays = 1e-7;           // about 0.01 s
constexpr int kMostRootSteps = 100;
constexpr int kMostBoundaries = 8;  // window ends and culminations of a window of about a day

double WrappedToPi(double a) { return a - ERFA_D2PI * std::floor((a + ERFA_DPI) / ERFA_D2PI); }

struct SunAltitude {
  const NightSky& night;
  double target;
  double operator()(double t) const { return SunAt(night, t).altitudeDegrees - target; }
};

double SunHourAngle(const NightSky& night, double t) {
  const Vector3 sun = SunGeocentricAu(night, t);
  return EarthRotationRadians(t) + night.site.longitudeDegrees * ERFA_DD2R - std::atan2(sun[1], sun[0]);
}

// The instant near guess at which the Sun's hour angle is target (mod 2 pi).
double HourAngleInstant(const NightSky& night, double guess, double target) {
  double t = guess;
  for (int i = 0; i < 3; ++i) t += WrappedToPi(target - SunHourAngle(night, t)) / kSolarDayRadiansPerDay;
  return t;
}

// The extremum of the altitude near a culmination: the vertex of the parabola through three points.
double ExtremumNear(const SunAltitude& f, double t) {
  const double a = f(t - kExtremumStepDays);
  const double b = f(t);
  const double c = f(t + kExtremumStepDays);
  const double curvature = a - 2 * b + c;
  if (!(std::fabs(curvature) > 1e-12)) return t;
  const double shift = std::clamp((a - c) / (2 * curvature), -1.0, 1.0);
  return t + shift * kExtremumStepDays;
}

// The root of f in [a, b] where f(a) and f(b) lie on opposite sides of 0 (Illinois method).
double Root(const SunAltitude& f, double a, double fa, double b, double fb) {
  int side = 0;
  for (int i = 0; i < kMostRootSteps && b - a > kRootToleranceDays; ++i) {
    double c = (a * fb - b * fa) / (fb - fa);
    if (!(c > a && c < b)) c = (a + b) / 2;
    const double fc = f(c);
    if ((fc > 0) == (fa > 0)) {
      a = c;
      fa = fc;
      if (side == -1) fb /= 2;
      side = -1;
    } else {
      b = c;
      fb = fc;
      if (side == 1) fa /= 2;
      side = 1;
    }
  }
  return (a + b) / 2;
}

}  // namespace

SunNight TwilightOfNight(const NightSky& night, double twilightAltitudeDegrees) {
  const SunAltitude f{night, twilightAltitudeDegrees};
  const double start = night.window.startUtcDay;
  const double end = night.window.endUtcDay;

  // Cut the window at the Sun's culminations, where its altitude turns.
  std::array<double, kMostBoundaries> cut{};
  int cuts = 0;
  cut[cuts++] = start;
  const double h0 = SunHourAngle(night, start);
  double next = std::floor(h0 / ERFA_DPI) * ERFA_DPI + ERFA_DPI;  // the next multiple of pi
  double guess = start + (next - h0) / kSolarDayRadiansPerDay;
  while (cuts < kMostBoundaries - 1) {
    const double t = HourAngleInstant(night, guess, next);
    if (!(t < end)) break;
    const double extremum = ExtremumNear(f, t);
    if (extremum > cut[cuts - 1] && extremum < end) cut[cuts++] = extremum;
    next += ERFA_DPI;
    guess = t + 0.5;
  }
  cut[cuts++] = end;

  // Each piece between cuts holds at most one crossing.
  struct Crossing {
    double t;
    bool down;
  };
  std::array<Crossing, kMostBoundaries> crossings{};
  int count = 0;
  const double atStart = f(start);
  double fa = atStart;
  for (int i = 1; i < cuts; ++i) {
    const double fb = f(cut[i]);
    if ((fa > 0) != (fb > 0)) crossings[count++] = {Root(f, cut[i - 1], fa, cut[i], fb), fa > 0};
    fa = fb;
  }

  SunNight result;
  result.eveningUtcDay = kNoInstant;
  result.morningUtcDay = kNoInstant;
  for (int i = 0; i < count && result.eveningUtcDay == kNoInstant; ++i) {
    if (crossings[i].down) result.eveningUtcDay = crossings[i].t;
  }
  for (int i = 0; i < count && result.morningUtcDay == kNoInstant; ++i) {
    const bool afterEvening = result.eveningUtcDay == kNoInstant || crossings[i].t > result.eveningUtcDay;
    if (!crossings[i].down && afterEvening) result.morningUtcDay = crossings[i].t;
  }
  const bool evening = result.eveningUtcDay != kNoInstant;
  const bool morning = result.morningUtcDay != kNoInstant;
  if (evening && morning) {
    result.kind = NightKind::kDark;
  } else if (evening) {
    result.kind = NightKind::kEveningOnly;
  } else if (morning) {
    result.kind = NightKind::kMorningOnly;
  } else {
    result.kind = atStart > 0 ? NightKind::kWhite : NightKind::kPolar;
  }
  switch (result.kind) {
    case NightKind::kWhite:
      result.darkFromUtcDay = kNoInstant;
      result.darkToUtcDay = kNoInstant;
      break;
    case NightKind::kPolar:
      result.darkFromUtcDay = start;
      result.darkToUtcDay = end;
      break;
    default:
      result.darkFromUtcDay = evening ? result.eveningUtcDay : start;
      result.darkToUtcDay = morning ? result.morningUtcDay : end;
      break;
  }
  return result;
}

}  // namespace nokturn::sky
