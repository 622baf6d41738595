// The one-night report: for each evening of a range, the date and twilight line, the heading,
// and one line per minimum of the night that the visibility mode admits, star by star in table
// order.
//
// NightRangeReport: every evening from `first` to `last` (day values of midnights); the first is
//   reported even when `last` is earlier. Three empty lines separate nights; Esc (asked of the
//   port only when another night follows) ends the report after the night in progress; an
//   aborted port ends it at once. The closing empty chunk follows unless the report was aborted.
//   Under the classic sky without `trueSky`; under the true sky with it, the report begins with
//   the line of the site, the zone and the epochs (site_line.h), and each night's block keeps the
//   classic layout with the true sky's values: the date line names the real next day at the end
//   of a month (31/01.12.2026); the twilight line's times are those of the zone's clock, or
//   "17.23 - --.--" on the evening a polar night begins, "--.-- - 09.47" on the morning it ends,
//   "bila noc" and "polarni noc" for a night without a dark part and one dark from noon to noon,
//   "mimo 1-9999" beyond the years the true sky is made for; a missing rise or set in the
//   night's window (the night the clock goes forward) is "--.--", and a T1 or T2 of a minimum that
//   reaches beyond the midnights around the night is left blank, as on the classic clock.
//   With the secondary minima (secondaryMinima), each is listed among its star's primary minima
//   in time order, "²" (0xFD) in the second column, its MIN the catalog line's min2 (blank
//   without one) and its D the line's d2 where given; in visibility mode 3 a minimum seen only
//   in part has "(" or ")" for its mark and the part that can be watched as T1 and T2
//   (night_walk.h). A primary minimum's line is the same either way.
//   With the time order (night_order.h) each night's lines come by the middle of their minima;
//   nothing else of the report changes.
// WriteNightDateLine: the line that opens a night's block (the date, the twilight limits and
//   h=, indented unless the columns are kNone) and the empty line after it, for the other
//   writers of the walk.
//   Under the true sky the twilight line is followed by the Moon's (night_report.cpp: its
//   fraction lit and when it is up in the dark part), and a minimum whose star lies closer to the
//   Moon than the limit while it is up (TrueSky::MoonNear) has an "M" between KB and T1, or is
//   left out (NightSettings::moonDistanceDegrees).
// NightReport: one night's block under the classic sky.
// WriteStarLine: the classic line of one minimum at clock hour h with its mark, R and S being the
//   star's rise and set on the night-hour axis.
#pragma once

#include <cstdint>

#include "astro/day_value.h"
#include "astro/visibility.h"
#include "catalog/star_table.h"
#include "reports/classic_sky.h"
#include "reports/night_order.h"
#include "reports/night_walk.h"
#include "reports/report_port.h"
#include "reports/true_sky.h"

namespace nokturn::reports {

// The optional column groups of the one-night report. The setting is kept as its number: any
// number but 0 indents the date line, and numbers above 3 show no group.
enum class ColumnMode : std::uint16_t {
  kNone = 0,
  kPeriod = 1,   // period and duration ("P,D")
  kRiseSet = 2,  // rise and set ("V,Z")
  kPeriodAndRiseSet = 3,
};

// Under the true sky, a minimum whose star lies closer than this to the Moon while it is up is
// marked, unless the settings name a distance of their own.
inline constexpr double kMoonMarkDegrees = 30;

struct NightSettings {
  double minAltitude = 20;  // degrees
  astro::VisibilityMode visibilityMode = astro::VisibilityMode::kStarUp;
  ColumnMode columnMode = ColumnMode::kRiseSet;
  bool secondaryMinima = false;  // list the secondary minima too
  // Under the true sky: above 0, minima closer than this to the Moon while it is up are left
  // out; 0 lists them, marked, within kMoonMarkDegrees. Degrees, 0 to 180.
  double moonDistanceDegrees = 0;
  NightOrder order = NightOrder::kCatalog;
};

void NightRangeReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                      const NightSettings& settings);
void NightRangeReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                      const NightSettings& settings, const TrueSkySettings& trueSky);
void WriteNightDateLine(ReportPort& port, const NightTerms& night, const NightSettings& settings);
void WriteNightDateLine(ReportPort& port, const TrueNight& night, const NightSettings& settings);
void NightReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue eveningDate,
                 const NightSettings& settings);
void WriteStarLine(ReportPort& port, const catalog::StarRecord& star, double clockHour, astro::VisibilityMark mark,
                   double rise, double set, ColumnMode columnMode);

// The nights of a range written to a port, one by `writeNight(eveningDate)`, as the report and
// the chart write them: three line ends between two nights, Esc between them ends the range,
// and an empty chunk closes it unless the port aborted the report.
template <class WriteNight>
void WriteNightsOfRange(ReportPort& port, astro::DayValue first, astro::DayValue last, const WriteNight& writeNight) {
  const bool written = ForEachNightOfRange(
      first, last,
      [&](astro::DayValue d) {
        writeNight(d);
        return !port.ReportAborted();
      },
      [&] {
        port.ReportSink("\r\r\r");
        return !port.DrainKeyboard(kEscKey);
      });
  if (written) port.ReportSink("");
}

}  // namespace nokturn::reports
