// The one-night report: for each evening of a range, the date and twilight line, the heading,
// and one line per minimum of the night that the visibility mode admits, star by star in table
// order.
//
// NightRangeReport: every evening from `first` to `last` (day values of midnights); the first is
//   reported even when `last` is earlier. Three empty lines separate nights; Esc (asked of the
//   port only when another night follows) ends the report after the night in progress; an
//   aborted port ends it at once. The closing empty chunk follows unless the report was aborted.
// NightReport: one night's block.
// WriteStarLine: the line of one minimum at clock hour h with its mark, R and S being the star's
//   rise and set on the night-hour axis.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "astro/day_value.h"
#include "astro/minima.h"
#include "astro/night.h"
#include "astro/rise_set_at_altitude.h"
#include "astro/visibility.h"
#include "catalog/star_table.h"
#include "reports/report_port.h"

namespace nokturn::reports {

// The optional column groups of the one-night report. The setting is kept as its number: any
// number but 0 indents the date line, and numbers above 3 show no group.
enum class ColumnMode : std::uint16_t {
  kNone = 0,
  kPeriod = 1,             // period and duration ("P,D")
  kRiseSet = 2,            // rise and set ("V,Z")
  kPeriodAndRiseSet = 3,
};

struct NightSettings {
  double minAltitude = 20;  // degrees
  astro::VisibilityMode visibilityMode = astro::VisibilityMode::kStarUp;
  ColumnMode columnMode = ColumnMode::kRiseSet;
};

// One minimum of a night that the visibility mode admits, as the walk hands it on.
struct NightMinimum {
  int starIndex = 0;
  double clockHour = 0;  // h, clock hours
  astro::VisibilityMark mark = astro::VisibilityMark::kBlank;
  double rise = 0;       // R, night hours
  double set = 0;        // S, night hours
};

void NightRangeReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first,
                      astro::DayValue last, const NightSettings& settings);
void NightReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue eveningDate,
                 const NightSettings& settings);
void WriteStarLine(ReportPort& port, const catalog::StarRecord& star, double clockHour, astro::VisibilityMark mark,
                   double rise, double set, ColumnMode columnMode);

// What the walk needs of one night, worked out once for all the stars.
struct NightTerms {
  astro::DayValue eveningDate = 0;
  astro::Twilight twilight;
  double siderealAngle = 0;  // radians, at the midnight that opens the evening date
};

NightTerms NightTermsOf(astro::DayValue eveningDate);

// What the rise and set of each star of a table at an altitude owe to the star alone
// (astro::AltitudeCrossingOf), worked out once for all the nights of a report. It has room for
// as many stars as a table, so that making one allocates nothing.
class StarCrossings {
 public:
  StarCrossings(const catalog::StarTable& table, double minAltitude);
  // Star i of the table, 1 <= i <= starCount().
  const astro::AltitudeCrossing& star(int i) const { return crossings_[static_cast<std::size_t>(i - 1)]; }

 private:
  std::array<astro::AltitudeCrossing, catalog::kMaxStars> crossings_;
};

// The minima of the night in its dark part that pass the visibility mode, star by star in table
// order and in time order for each star; `visit` gets each one. `crossings` are those of the
// table at the report's altitude. This is the night report without its text.
template <class Visit>
void WalkNightMinima(const catalog::StarTable& table, const StarCrossings& crossings, const NightTerms& night,
                     astro::VisibilityMode visibilityMode, Visit&& visit) {
  const astro::DayValue d = night.eveningDate;
  const double e = night.twilight.evening;
  for (int i = 1; i <= table.starCount(); ++i) {
    const astro::MinimumElements elements = table.star(i).Elements();
    bool riseSetKnown = false;
    NightMinimum minimum;
    minimum.starIndex = i;
    astro::DayValue t = astro::FirstMinimumFrom(elements, d, d + 0.5);
    while (t - d < 1.5) {
      const double h = astro::ClockHour(t, d);
      if (astro::InDarkNight(h, night.twilight)) {
        const double nightHour = astro::ToNightHour(h);
        const double halfWidth = astro::EffectiveDuration(elements) / 2;
        if (!riseSetKnown) {
          // The same for every minimum of the night: it depends on the evening date only.
          const astro::RiseSet riseSet = astro::RiseSetOn(crossings.star(i), night.siderealAngle);
          minimum.rise = astro::ToNightHour(riseSet.rise);
          minimum.set = astro::ToNightHour(riseSet.set);
          riseSetKnown = true;
        }
        minimum.mark = astro::ClassifyMinimum(nightHour, halfWidth, e, minimum.rise, minimum.set);
        if (astro::PassesVisibilityMode(minimum.mark, visibilityMode)) {
          minimum.clockHour = h;
          visit(minimum);
        }
      }
      const astro::DayValue next = t + elements.periodDays;
      if (!(next > t)) break;  // a date too far off to step through
      t = next;
    }
  }
}

}  // namespace nokturn::reports

