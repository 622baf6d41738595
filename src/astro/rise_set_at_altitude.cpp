#include "astro/rise_set_at_altitude.h"

#include <algorithm>
#include <cmath>

#include "astro/arc_cos.h"
#include "astro/day_of_year.h"
#include "astro/day_value.h"
#include "astro/site.h"

namespace nokturn::astro {

namespace {

// The sidereal day in mean solar days, to turn the days since 21 September into turns of the sky,
// and the sky's turn in radians into solar hours, 12 / pi x 0.99727. The two carry the same ratio
// to different precision; each is kept as the reports have always used it.
constexpr double kSiderealDayRatio = 0.997269566;
constexpr double kRadiansToSolarHours = 3.80929080;
constexpr double kZeroSiderealDay = 265;  // 21 September: sidereal time 0 h at midnight

// Into 0 <= h < 24. The remainder is taken at once, so that a far-off right ascension costs no
// more than a near one.
double HourOfDay(double hours) {
  double h = std::fmod(hours, 24.0);
  if (h < 0) h += 24;
  if (h >= 24) h -= 24;
  return h;
}

}  // namespace

RiseSet RiseSetAtAltitude(double day, double month, double rightAscensionHours, double declinationDegrees,
                          double altitudeDegrees) {
  return RiseSetOn(AltitudeCrossingOf(rightAscensionHours, declinationDegrees, altitudeDegrees),
                   MidnightSiderealAngle(day, month));
}

AltitudeCrossing AltitudeCrossingOf(double rightAscensionHours, double declinationDegrees, double altitudeDegrees) {
  const double h = altitudeDegrees * kPi / 180;
  const double alpha = rightAscensionHours * kPi / 12;
  const double delta = declinationDegrees * kPi / 180;
  const double x = (std::sin(h) - std::sin(kObserverLatitudeRadians) * std::sin(delta)) /
                   (std::cos(kObserverLatitudeRadians) * std::cos(delta));
  AltitudeCrossing star;
  if (x <= -1 || x >= 1) {
    star.sentinel = delta + kEquatorCulminationRadians < h ? kNeverRises : kNeverSets;
    return star;
  }
  star.crosses = true;
  star.rightAscensionRadians = alpha;
  star.hourAngleRadians = ArcCos(x);
  return star;
}

double MidnightSiderealAngle(double day, double month) {
  const double n = SiderealDayOfYear(day, month);
  const double t = (n - kZeroSiderealDay) / kSiderealDayRatio;
  return (t - std::trunc(t)) * 2 * kPi;
}

RiseSet RiseSetOn(const AltitudeCrossing& star, double siderealAngle) {
  if (!star.crosses) return star.sentinel;
  const double alphaLessTheta = star.rightAscensionRadians - siderealAngle;
  return {HourOfDay((alphaLessTheta - star.hourAngleRadians) * kRadiansToSolarHours),
          HourOfDay((alphaLessTheta + star.hourAngleRadians) * kRadiansToSolarHours)};
}

AltitudeTerms AltitudeTermsOf(double rightAscensionHours, double declinationDegrees) {
  const double delta = declinationDegrees * kPi / 180;
  return {rightAscensionHours, std::sin(kObserverLatitudeRadians) * std::sin(delta),
          std::cos(kObserverLatitudeRadians) * std::cos(delta)};
}

double AltitudeOn(const AltitudeTerms& star, double siderealAngle, double clockHour) {
  // The hour angle from the culmination midway between RiseSetOn's rise and set, within half a
  // day of it: the rise and set are each taken modulo 24 solar hours, which a sidereal turn is
  // not, so an angle from the clock hour itself would miss them by up to a degree.
  const double culmination = HourOfDay((star.rightAscensionHours * kPi / 12 - siderealAngle) * kRadiansToSolarHours);
  double hours = std::fmod(clockHour - culmination, 24.0);
  if (hours < -12) hours += 24;
  if (hours >= 12) hours -= 24;
  const double sine = star.sinePart + star.cosinePart * std::cos(hours / kRadiansToSolarHours);
  return std::asin(std::clamp(sine, -1.0, 1.0)) * 180 / kPi;
}

double AltitudeOn(double rightAscensionHours, double declinationDegrees, double siderealAngle, double clockHour) {
  return AltitudeOn(AltitudeTermsOf(rightAscensionHours, declinationDegrees), siderealAngle, clockHour);
}

}  // namespace nokturn::astro
