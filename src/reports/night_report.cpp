#include "reports/night_report.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/minima.h"
#include "astro/night.h"
#include "reports/report_line.h"

namespace nokturn::reports {

namespace {

constexpr std::string_view kTwilightLabel = "        SOUMRAK   ";
constexpr std::string_view kHeading = "    HVEZDA   KB     T1       T0       T2         MAX    MIN";
constexpr std::string_view kPeriodHeading = "       P       D ";
constexpr std::string_view kRiseSetHeading = "     Vychod  Zapad";
constexpr std::string_view kNeverSetsText = "     nezapadajici";
constexpr std::string_view kNeverRisesText = "     nevychazejici";
constexpr char kCr = '\r';

bool ShowsPeriod(ColumnMode mode) { return mode == ColumnMode::kPeriod || mode == ColumnMode::kPeriodAndRiseSet; }
bool ShowsRiseSet(ColumnMode mode) { return mode == ColumnMode::kRiseSet || mode == ColumnMode::kPeriodAndRiseSet; }

// The separator is as long as the heading with its column groups, except with period and
// duration alone, where it is one hyphen longer (77 under a heading of 76): the report has
// always been printed so.
std::size_t SeparatorWidth(ColumnMode mode) {
  std::size_t width = kHeading.size();
  if (ShowsPeriod(mode)) width += kPeriodHeading.size();
  if (ShowsRiseSet(mode)) width += kRiseSetHeading.size();
  if (mode == ColumnMode::kPeriod) ++width;
  return width;
}

// Hours as an hours-and-minutes number: 19.75 h becomes 19.45.
double HoursAndMinutes(double hours) {
  const double whole = std::trunc(hours);
  return whole + std::trunc((hours - whole) * 60) / 100;
}

}  // namespace

void WriteStarLine(ReportPort& port, const catalog::StarRecord& star, double clockHour, astro::VisibilityMark mark,
                   double rise, double set, ColumnMode columnMode) {
  const double halfWidth = astro::EffectiveDuration(star.Elements()) / 2;
  double begin = clockHour - halfWidth;
  if (begin < 0 && clockHour < 12) begin += 24;
  double end = clockHour + halfWidth;
  if (end > 24 && clockHour > 12) end -= 24;
  const bool endsOffTheClock = begin < 0 || end > 24;

  ReportLine line;
  line.Append(static_cast<char>(mark));
  line.Append(' ');
  line.Append(star.name.view());
  line.AppendFixed(star.kb, 0, 3);
  if (endsOffTheClock) {
    line.Append(' ', 10);
  } else {
    line.Append(' ', 5);
    line.AppendClockText(begin);
  }
  line.Append(' ', 4);
  line.AppendClockText(clockHour);
  if (endsOffTheClock) {
    line.Append(' ', 9);
  } else {
    line.Append(' ', 4);
    line.AppendClockText(end);
  }
  line.AppendFixed(star.magMax, 1, 10);
  line.AppendFixed(star.magMin, 1, 7);
  if (ShowsPeriod(columnMode)) {
    line.AppendFixed(star.period, 2, 10);
    line.AppendFixed(star.duration, 1, 7);
  }
  if (ShowsRiseSet(columnMode)) {
    const double r = rise > 24 ? rise - 24 : rise;
    const double s = set > 24 ? set - 24 : set;
    if (r == astro::kNeverSets.rise && s == astro::kNeverSets.set) {
      line.Append(kNeverSetsText);
    } else if (r == astro::kNeverRises.rise && s == astro::kNeverRises.set) {
      line.Append(kNeverRisesText);
    } else {
      line.AppendFixed(HoursAndMinutes(r), 2, 10);
      line.AppendFixed(HoursAndMinutes(s), 2, 8);
    }
  }
  line.Append(kCr);
  line.Send(port);
}

NightTerms NightTermsOf(astro::DayValue eveningDate) {
  const astro::CivilDate date = astro::DateFromDay(eveningDate);
  return {eveningDate, astro::TwilightLimits(eveningDate), astro::MidnightSiderealAngle(date.day, date.month)};
}

StarCrossings::StarCrossings(const catalog::StarTable& table, double minAltitude) {
  for (int i = 1; i <= table.starCount(); ++i) {
    const catalog::StarRecord& star = table.star(i);
    crossings_[static_cast<std::size_t>(i - 1)] =
        astro::AltitudeCrossingOf(star.rightAscension, star.declination, minAltitude);
  }
}

namespace {

// One night's block, with the crossings of the report's stars.
void WriteNight(ReportPort& port, const catalog::StarTable& table, const StarCrossings& crossings,
                astro::DayValue eveningDate, const NightSettings& settings) {
  const astro::CivilDate date = astro::DateFromDay(eveningDate);
  const NightTerms night = NightTermsOf(eveningDate);
  const astro::Twilight& twilight = night.twilight;
  const double e = twilight.evening;

  ReportLine line;
  if (settings.columnMode != ColumnMode::kNone) line.Append(' ', 8);
  line.Append(astro::DayName(eveningDate));
  line.Append(' ', 2);
  line.AppendFixed(date.day, 0, 2, '0');
  line.Append('/');
  line.AppendFixed(date.day + 1, 0, 2, '0');
  line.Append('.');
  line.AppendFixed(date.month, 0, 2, '0');
  line.Append('.');
  line.AppendFixed(date.year, 0, 4);
  line.Send(port);

  line.Append(kTwilightLabel);
  line.AppendClockText(e);
  line.Append(" - ");
  line.AppendClockText(twilight.morning);
  line.Append("       h=");
  line.AppendFixed(settings.minAltitude, 0, 0);
  line.Append(kCr, 2);
  line.Send(port);

  line.Append(kHeading);
  if (ShowsPeriod(settings.columnMode)) line.Append(kPeriodHeading);
  if (ShowsRiseSet(settings.columnMode)) line.Append(kRiseSetHeading);
  line.Append(kCr);
  line.Send(port);

  line.Append('-', SeparatorWidth(settings.columnMode));
  line.Append(kCr);
  line.Send(port);

  WalkNightMinima(table, crossings, night, settings.visibilityMode, [&](const NightMinimum& minimum) {
    if (port.ReportAborted()) return;
    WriteStarLine(port, table.star(minimum.starIndex), minimum.clockHour, minimum.mark, minimum.rise, minimum.set,
                  settings.columnMode);
  });
}

}  // namespace

void NightReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue eveningDate,
                 const NightSettings& settings) {
  WriteNight(port, table, StarCrossings(table, settings.minAltitude), eveningDate, settings);
}

void NightRangeReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first,
                      astro::DayValue last, const NightSettings& settings) {
  const StarCrossings crossings(table, settings.minAltitude);
  for (astro::DayValue d = first;;) {
    WriteNight(port, table, crossings, d, settings);
    if (port.ReportAborted()) return;
    const astro::DayValue next = d + 1;
    if (!(next <= last) || !(next > d)) break;  // the range is done (or too far off to count nights in)
    port.ReportSink("\r\r\r");
    if (port.DrainKeyboard(kEscKey)) break;
    d = next;
  }
  port.ReportSink("");
}

}  // namespace nokturn::reports
