#include "reports/classic_sky.h"

namespace nokturn::reports {

NightTerms NightTermsOf(astro::DayValue eveningDate) {
  const astro::CivilDate date = astro::DateFromDay(eveningDate);
  return {eveningDate, astro::TwilightLimits(eveningDate), astro::MidnightSiderealAngle(date.day, date.month)};
}

StarCrossings::StarCrossings(const catalog::StarTable& table, double minAltitude, int onlyStar) {
  for (int i = 1; i <= table.starCount(); ++i) {
    if (onlyStar != 0 && i != onlyStar) continue;
    const catalog::StarRecord& star = table.star(i);
    crossings_[static_cast<std::size_t>(i - 1)] =
        astro::AltitudeCrossingOf(star.rightAscension, star.declination, minAltitude);
  }
}

}  // namespace nokturn::reports
