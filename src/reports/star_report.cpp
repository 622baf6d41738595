#include "reports/star_report.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/evening_twilight_end.h"
#include "astro/minima.h"
#include "astro/night.h"
#include "astro/rise_set_at_altitude.h"
#include "catalog/star_names.h"
#include "reports/report_line.h"

namespace nokturn::reports {

namespace {

constexpr StarMarkText kNotDark = {'-', 'v', '-'};
constexpr char kCr = '\r';

// Whether the star is above the altitude at night hour x, for a star that sets at S and rises
// again at R in the same night (R > S).
bool UpOutsideGap(double x, double rise, double set) { return x < set || x > rise; }

// Whether night hour x lies in the dark part of the night as this report counts it: from E to
// 48 - E with both limits, which the one-night report (astro::InDarkNight) leaves out. The two
// reports have always differed here, and each keeps its own rule.
bool InDarkNightOrAtItsLimits(double x, double e) { return e <= x && x <= astro::MorningNightHour(e); }

void WriteHeader(ReportLine& line, const catalog::StarRecord& star) {
  std::string_view name = star.name.view();
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  line.Append(name);
  line.Append("     M= ");
  line.AppendFixed(star.magMax, 2, 4);
  line.Append(" - ");
  line.AppendFixed(star.magMin, 2, 4);
  line.Append("      D=");
  line.AppendFixed(star.duration, 1, 4);
  line.Append("     P=");
  line.AppendFixed(star.period, 3, 6);
  line.Append("     KB= ");
  line.AppendFixed(star.kb, 0, 0);
  line.Append(kCr, 2);
}

}  // namespace

StarMarkText StarMark(double nightHour, double halfWidthHours, double eveningTwilightEnd, double rise, double set) {
  const double e = eveningTwilightEnd;
  if (!InDarkNightOrAtItsLimits(nightHour, e)) return kNotDark;
  const double begin = nightHour - halfWidthHours;
  const double end = nightHour + halfWidthHours;
  bool beginSeen = false;
  bool endSeen = false;
  if (rise < set) {
    beginSeen = begin > e && begin > rise;
    endSeen = end < astro::MorningNightHour(e) && end < set;
  } else if (rise > set) {
    beginSeen = begin > e && UpOutsideGap(begin, rise, set);
    endSeen = end < astro::MorningNightHour(e) && UpOutsideGap(end, rise, set);
  }
  return {beginSeen ? '+' : '-', 'v', endSeen ? '+' : '-'};
}

bool StarReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                std::string_view name, bool allMinima, double minAltitude) {
  const int index = catalog::FindStar(table, name);
  if (index == 0) {
    port.ReportSink("");
    return false;
  }
  const catalog::StarRecord& star = table.star(index);
  ReportLine line;
  WriteHeader(line, star);
  line.Send(port);

  const astro::MinimumElements elements = star.Elements();
  const double halfWidth = astro::StarReportDuration(elements) / 2;
  const astro::AltitudeCrossing crossing =
      astro::AltitudeCrossingOf(star.rightAscension, star.declination, minAltitude);
  astro::DayValue t = astro::FirstMinimumFrom(elements, first, first);
  while (t != astro::kNoMinimum) {
    const astro::DayValue midnight = std::trunc(t + 0.5) - 0.5;
    const astro::CivilDate date = astro::DateFromDay(midnight);
    const double h = astro::ClockHour(t, first);
    const double nightHour = astro::ToNightHour(h);
    const double e = astro::EveningTwilightEnd(date.day, date.month);
    const astro::RiseSet riseSet = astro::RiseSetOn(crossing, astro::MidnightSiderealAngle(date.day, date.month));
    const StarMarkText mark =
        StarMark(nightHour, halfWidth, e, astro::ToNightHour(riseSet.rise), astro::ToNightHour(riseSet.set));
    if (allMinima || mark != kNotDark) {
      line.Append(astro::DayName(midnight));
      line.Append(' ', 3);
      line.AppendFixed(date.day, 0, 2, '0');
      line.Append('.');
      line.AppendFixed(date.month, 0, 2, '0');
      line.Append('.');
      line.AppendFixed(date.year, 0, 4);
      line.Append(' ', 4);
      line.AppendClockText(h);
      line.Append(' ', 3);
      line.Append(std::string_view(mark.data(), mark.size()));
      line.Append(kCr);
      line.Send(port);
    }
    const astro::DayValue next = t + elements.periodDays;
    if (next > last || !(next > t)) break;  // past the last day (or too far off to step)
    t = next;
    if (port.ReportAborted()) break;
    if (port.DrainKeyboard(kEscKey)) break;
  }
  port.ReportSink("");
  return true;
}

}  // namespace nokturn::reports
