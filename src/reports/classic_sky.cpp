/*
 * Prepares what the classic sky needs before any night is walked: terms that belong to a star are
 * worked out once in the constructors, those of an evening once per night. Stars count from 1 and
 * their array slots from 0.
 */
#include "reports/classic_sky.h"

namespace nokturn::reports {

NightTerms NightTermsOf(astro::DayValue eveningDate) {
  const astro::CivilDate date = astro::DateFromDay(eveningDate);
  NightTerms night;
  night.eveningDate = eveningDate;
  // The light time's terms stay at their defaults here; ClassicSky::NightOf fills them in when a
  // star needs them.
  night.twilight = astro::TwilightLimits(eveningDate);
  night.siderealAngle = astro::MidnightSiderealAngle(date.day, date.month);
  return night;
}

StarCrossings::StarCrossings(const catalog::StarTable& table, double minAltitude, int onlyStar) {
  for (int i = 1; i <= table.starCount(); ++i) {
    // Zero means every star. Otherwise the slots of the other stars get no crossing and must not
    // be asked for.
    if (onlyStar != 0 && i != onlyStar) continue;
    const catalog::StarRecord& star = table.star(i);
    crossings_[static_cast<std::size_t>(i - 1)] =
        astro::AltitudeCrossingOf(star.rightAscension, star.declination, minAltitude);
  }
}

ClassicSky::ClassicSky(const catalog::StarTable& table, double minAltitude, int onlyStar)
    : table_(table), crossings_(table, minAltitude, onlyStar) {
  for (int i = 1; i <= table.starCount(); ++i) {
    if (onlyStar == 0 || i == onlyStar) {
      const catalog::StarRecord& star = table.star(i);
      altitudeTerms_[static_cast<std::size_t>(i - 1)] = astro::AltitudeTermsOf(star.rightAscension, star.declination);
    }
    if ((onlyStar != 0 && i != onlyStar) || (table.star(i).given & catalog::kGivenScale) == 0) continue;
    // The classic sky reads an epoch as geocentric, as the jd scale does.
    const sky::EpochScale scale = ScaleOf(table, i, sky::EpochScale::kJd);
    // A star that names the jd scale is left as it was, without light time.
    if (scale == sky::EpochScale::kJd) continue;
    scales_[static_cast<std::size_t>(i - 1)] = {true, scale, DirectionOf(table, i)};
    anyLightTimed_ = true;
  }
}

}  // namespace nokturn::reports
