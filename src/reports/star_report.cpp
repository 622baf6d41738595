/*
 * Writes the one-star report: each overload finds the star, builds its sky and hands both to one
 * shared writer. A single ReportLine serves the whole report, emptied by each Send, so a site line
 * appended beforehand goes out together with the header. WalkStarMinima then drives the writer
 * through two callbacks, one that formats and sends a minimum and one that decides whether to go
 * on.
 */
#include "reports/star_report.h"

#include "astro/calendar.h"
#include "astro/night.h"
#include "catalog/star_names.h"
#include "reports/classic_sky.h"
#include "reports/report_line.h"
#include "reports/site_line.h"

namespace nokturn::reports {

namespace {

constexpr char kCr = '\r';

void WriteHeader(ReportLine& line, const catalog::StarRecord& star) {
  // Leading blanks are dropped so that the header starts at the left margin; the empty test ends
  // the loop for a name of blanks alone.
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

// The header and the minima of star `index`, after whatever `line` holds.
template <class Sky>
void WriteStar(ReportPort& port, ReportLine& line, Sky& sky, const catalog::StarTable& table, int index,
               astro::DayValue first, astro::DayValue last, bool allMinima) {
  WriteHeader(line, table.star(index));
  line.Send(port);
  WalkStarMinima(
      sky, table, index, first, last,
      [&](const StarMinimum& minimum) {
        // This skips the line only: the walk goes on, and the second callback is still asked
        // before the next minimum.
        if (!allMinima && minimum.mark == kNotDark) return;
        const astro::CivilDate& date = minimum.civilDate;
        line.Append(astro::DayName(minimum.date));
        line.Append(' ', 3);
        line.AppendFixed(date.day, 0, 2, '0');
        line.Append('.');
        line.AppendFixed(date.month, 0, 2, '0');
        line.Append('.');
        line.AppendFixed(date.year, 0, 4);
        line.Append(' ', 4);
        line.AppendClockText(minimum.clockHour);
        line.Append(' ', 3);
        line.Append(std::string_view(minimum.mark.data(), minimum.mark.size()));
        line.Append(kCr);
        line.Send(port);
      },
      [&port] { return !port.ReportAborted() && !port.DrainKeyboard(kEscKey); });
  // Sent however the walk ended, by range, key or abort, and also when it listed no minimum.
  port.ReportSink("");
}

}  // namespace

// With a twilight end of 20 the dark part closes at 28. A minimum at 27 with half-width 2, the
// star up from 18 to 32, gives "+v-": it begins at 25 in the dark but ends at 29, too late.
StarMarkText StarMark(double nightHour, double halfWidthHours, double eveningTwilightEnd, double rise, double set) {
  return StarMarkBetween(nightHour, halfWidthHours, eveningTwilightEnd, astro::MorningNightHour(eveningTwilightEnd),
                         rise, set);
}

bool StarReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                std::string_view name, bool allMinima, double minAltitude) {
  const int index = catalog::FindStar(table, name);
  if (index == 0) {
    port.ReportSink("");
    return false;
  }
  ClassicSky sky(table, minAltitude, index);
  ReportLine line;
  WriteStar(port, line, sky, table, index, first, last, allMinima);
  return true;
}

bool StarReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                std::string_view name, bool allMinima, double minAltitude, const TrueSkySettings& trueSky) {
  const int index = catalog::FindStar(table, name);
  if (index == 0) {
    port.ReportSink("");
    return false;
  }
  TrueSky sky(table, minAltitude, trueSky, index);
  ReportLine line;
  AppendSiteLine(line, trueSky);
  WriteStar(port, line, sky, table, index, first, last, allMinima);
  return true;
}

}  // namespace nokturn::reports
