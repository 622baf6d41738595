/*
 * Models the Earth's position in light-seconds as linear in time about one instant, and uses that
 * to bring epochs to geocentric UTC. Two builders fill the same terms, one from a prepared night
 * and one straight from the ephemeris. The delay functions project the terms on the star's
 * direction. GeocentricUtcOfMinimum then works backwards through them, evaluating the delay twice
 * because it depends on the instant sought.
 */
#include "sky/light_time.h"

#include <erfa.h>
#include <erfam.h>

#include "sky/time_scales.h"

namespace nokturn::sky {

LightTimeTerms LightTimeTermsOf(const NightSky& night) {
  const EarthState earth = EarthDuring(night, night.middleUtcDay);
  LightTimeTerms terms;
  terms.middleUtcDay = night.middleUtcDay;
  terms.tdbMinusUtcSeconds = night.tdbMinusUtcSeconds;
  terms.heliocentricSeconds = Scaled(earth.heliocentric.positionAu, ERFA_AULT);
  terms.heliocentricSecondsPerDay = Scaled(earth.heliocentric.velocityAuPerDay, ERFA_AULT);
  terms.barycentricSeconds = Scaled(earth.barycentric.positionAu, ERFA_AULT);
  terms.barycentricSecondsPerDay = Scaled(earth.barycentric.velocityAuPerDay, ERFA_AULT);
  return terms;
}

LightTimeTerms LightTimeTermsAt(const Ephemeris& ephemeris, double utcDay) {
  const double ttMinusUtc = TtMinusUtcSeconds(utcDay);
  LightTimeTerms terms;
  terms.middleUtcDay = utcDay;
  // The ephemeris takes a TT day for TDB - TT, so TT is formed first; the completed sum then gives
  // the TDB day at which the Earth is asked for.
  terms.tdbMinusUtcSeconds = ttMinusUtc + ephemeris.TdbMinusTtSeconds(utcDay + ttMinusUtc / ERFA_DAYSEC);
  const EarthState earth = ephemeris.Earth(utcDay + terms.tdbMinusUtcSeconds / ERFA_DAYSEC);
  terms.heliocentricSeconds = Scaled(earth.heliocentric.positionAu, ERFA_AULT);
  terms.heliocentricSecondsPerDay = Scaled(earth.heliocentric.velocityAuPerDay, ERFA_AULT);
  terms.barycentricSeconds = Scaled(earth.barycentric.positionAu, ERFA_AULT);
  terms.barycentricSecondsPerDay = Scaled(earth.barycentric.velocityAuPerDay, ERFA_AULT);
  return terms;
}

double HeliocentricDelaySeconds(const LightTimeTerms& terms, const Vector3& starDirection, double utcDay) {
  // Positive when the Earth is on the star's side of the Sun: one AU straight towards the star
  // gives about +499 s. The direction must have unit length, or the delay scales with it.
  return Dot(terms.heliocentricSeconds, starDirection) +
         Dot(terms.heliocentricSecondsPerDay, starDirection) * (utcDay - terms.middleUtcDay);
}

double BarycentricDelaySeconds(const LightTimeTerms& terms, const Vector3& starDirection, double utcDay) {
  return Dot(terms.barycentricSeconds, starDirection) +
         Dot(terms.barycentricSecondsPerDay, starDirection) * (utcDay - terms.middleUtcDay);
}

double GeocentricUtcOfMinimum(const LightTimeTerms& terms, EpochScale scale, const Vector3& starDirection,
                              double epochDay) {
  // The delay changes by under a millisecond in the minutes it shifts the instant: one more
  // step makes the result exact.
  switch (scale) {
    case EpochScale::kJd:
      return epochDay;
    case EpochScale::kHjd: {
      // With a steady delay of 432 s, an epoch of 57000.5 becomes 57000.495.
      double t = epochDay - HeliocentricDelaySeconds(terms, starDirection, epochDay) / ERFA_DAYSEC;
      return epochDay - HeliocentricDelaySeconds(terms, starDirection, t) / ERFA_DAYSEC;
    }
    case EpochScale::kBjd: {
      // A BJD epoch runs on TDB, so that offset comes off before the light time. Both passes
      // subtract from utcOfTdb; subtracting from t would remove the delay twice.
      const double utcOfTdb = epochDay - terms.tdbMinusUtcSeconds / ERFA_DAYSEC;
      const double t = utcOfTdb - BarycentricDelaySeconds(terms, starDirection, utcOfTdb) / ERFA_DAYSEC;
      return utcOfTdb - BarycentricDelaySeconds(terms, starDirection, t) / ERFA_DAYSEC;
    }
  }
  return epochDay;
}

}  // namespace nokturn::sky
