/*
 * Estimates the Sun's declination from the date, then solves for the hour angle at which it stands
 * at the twilight altitude.
 */
#include "astro/evening_twilight_end.h"

#include <cmath>

#include "astro/arc_cos.h"
#include "astro/day_of_year.h"
#include "astro/day_value.h"
#include "astro/site.h"

namespace nokturn::astro {

namespace {
constexpr double kTwilightAltitudeDegrees = -12;
}

double EveningTwilightEnd(double day, double month) {
  const double n = TwilightDayOfYear(day, month);
  // 21 June gives n = 172.5 and an angle near 180 degrees, hence about +0.41 rad.
  const double sunDeclination = -0.41 * std::cos((n * 0.985 + 10) * kPi / 180);
  const double x =
      (std::sin(kTwilightAltitudeDegrees * kPi / 180) - std::sin(kObserverLatitudeRadians) * std::sin(sunDeclination)) /
      (std::cos(kObserverLatitudeRadians) * std::cos(sunDeclination));
  // The hour angle counts from noon, with pi worth 12 hours: x = 0 gives pi / 2 and so 18 h.
  return 12 + ArcCos(x) * 12 / kPi;
}

}  // namespace nokturn::astro
