#include "reports/night_report.h"

#include <cmath>
#include <vector>

#include "astro/calendar.h"
#include "astro/minima.h"
#include "astro/night.h"
#include "reports/report_line.h"
#include "reports/site_line.h"

namespace nokturn::reports {

namespace {

constexpr std::string_view kTwilightLabel = "        SOUMRAK   ";
constexpr std::string_view kHeading = "    HVEZDA   KB     T1       T0       T2         MAX    MIN";
constexpr std::string_view kPeriodHeading = "       P       D ";
constexpr std::string_view kRiseSetHeading = "     Vychod  Zapad";
constexpr std::string_view kNeverSetsText = "     nezapadajici";
constexpr std::string_view kNeverRisesText = "     nevychazejici";
// Under the true sky, in place of a time that the night does not have, and in place of the
// twilight limits of a night that has neither or that the true sky cannot tell.
constexpr std::string_view kNoTime = "--.--";
constexpr std::string_view kWhiteNightText = "bila noc     ";
constexpr std::string_view kPolarNightText = "polarni noc  ";
constexpr std::string_view kUncoveredText = "mimo 1-9999  ";
constexpr char kCr = '\r';
// The Moon's line under the true sky, and the mark of a minimum near it, between KB and T1.
constexpr std::string_view kMoonLabel = "MESIC ";
constexpr std::string_view kMoonUpText = "  nad obzorem ";
constexpr std::string_view kMoonUpAllNightText = "  nad obzorem celou noc";
constexpr std::string_view kMoonDownAllNightText = "  pod obzorem celou noc";
constexpr char kMoonMark = 'M';
// Beside the visibility mark, in the blank that a primary minimum's line has there: "²".
constexpr char kSecondaryMark = '\xfd';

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

// What a night's date and twilight line prints.
enum class TwilightForm { kLimits, kEveningOnly, kMorningOnly, kWhiteNight, kPolarNight, kUncovered };

struct NightHead {
  astro::DayValue eveningDate = 0;
  astro::CivilDate date;
  double nextDay = 0;  // the second day of the date line
  TwilightForm form = TwilightForm::kLimits;
  double evening = 0;  // clock hours
  double morning = 0;
  const TrueNight* moonNight = nullptr;  // the night whose Moon the header tells, if any
};

// The classic line counts on past the month's end: the night from 31 October is 31/32.10.
NightHead HeadOf(const NightTerms& night) {
  NightHead head;
  head.eveningDate = night.eveningDate;
  head.date = astro::DateFromDay(night.eveningDate);
  head.nextDay = head.date.day + 1;
  head.evening = night.twilight.evening;
  head.morning = night.twilight.morning;
  return head;
}

// The true sky's names the real next day: 31/01.12.
NightHead HeadOf(const TrueNight& night) {
  NightHead head;
  head.eveningDate = night.eveningDate;
  head.date = astro::DateFromDay(night.eveningDate);
  head.nextDay = astro::DateFromDay(night.eveningDate + 1).day;
  if (night.eveningNightHour != kNoHour) head.evening = HourOfDay(ClockOf(night, night.eveningNightHour));
  if (night.morningNightHour != kNoHour) head.morning = HourOfDay(ClockOf(night, night.morningNightHour));
  if (!night.covered) {
    head.form = TwilightForm::kUncovered;
  } else {
    switch (night.kind) {
      case sky::NightKind::kDark:
        head.form = TwilightForm::kLimits;
        break;
      case sky::NightKind::kEveningOnly:
        head.form = TwilightForm::kEveningOnly;
        break;
      case sky::NightKind::kMorningOnly:
        head.form = TwilightForm::kMorningOnly;
        break;
      case sky::NightKind::kWhite:
        head.form = TwilightForm::kWhiteNight;
        break;
      case sky::NightKind::kPolar:
        head.form = TwilightForm::kPolarNight;
        break;
    }
  }
  if (night.moon.known) head.moonNight = &night;
  return head;
}

// The columns of a star line that depend on which of the star's minima it shows: a secondary
// minimum's line has its mark, its own magnitude in minimum (blank when the line gives none) and
// its own duration where the star's line gives them.
struct MinimumColumns {
  char kindMark = ' ';
  bool minKnown = true;
  double magMin = 0;
  double duration = 0;  // as the D column shows it: the catalog's figure
};

MinimumColumns ColumnsOf(const catalog::StarRecord& star, const catalog::StarExtension& extension, MinimumKind kind) {
  MinimumColumns columns{' ', true, star.magMin, star.duration};
  if (kind == MinimumKind::kPrimary) return columns;
  columns.kindMark = kSecondaryMark;
  columns.minKnown = (star.given & catalog::kGivenSecondaryMin) != 0;
  columns.magMin = extension.secondaryMagMin;
  if ((star.given & catalog::kGivenSecondaryDuration) != 0) columns.duration = extension.secondaryDurationHours;
  return columns;
}

bool PartlySeen(astro::VisibilityMark mark) {
  return mark == astro::VisibilityMark::kEndSeen || mark == astro::VisibilityMark::kBeginningSeen;
}

// The parts of a star line, in their fixed columns.
void AppendStarName(ReportLine& line, const catalog::StarRecord& star, astro::VisibilityMark mark, char kindMark) {
  line.Append(static_cast<char>(mark));
  line.Append(kindMark);
  line.Append(star.name.view());
  line.AppendFixed(star.kb, 0, 3);
}

// The mark of a minimum near the Moon, then T1, T0 and T2 as clock hours; T1 and T2 blank unless
// `endsShown`.
void AppendTimes(ReportLine& line, char moonMark, bool endsShown, double begin, double middle, double end) {
  line.Append(' ', 2);
  line.Append(moonMark);
  if (!endsShown) {
    line.Append(' ', 7);
  } else {
    line.Append(' ', 2);
    line.AppendClockText(begin);
  }
  line.Append(' ', 4);
  line.AppendClockText(middle);
  if (!endsShown) {
    line.Append(' ', 9);
  } else {
    line.Append(' ', 4);
    line.AppendClockText(end);
  }
}

// MAX and MIN, and the P,D group when the columns show it.
void AppendMagnitudesAndPeriod(ReportLine& line, const catalog::StarRecord& star, const MinimumColumns& columns,
                               ColumnMode columnMode) {
  line.AppendFixed(star.magMax, 1, 10);
  if (columns.minKnown) {
    line.AppendFixed(columns.magMin, 1, 7);
  } else {
    line.Append(' ', 7);
  }
  if (ShowsPeriod(columnMode)) {
    line.AppendFixed(star.period, 2, 10);
    line.AppendFixed(columns.duration, 1, 7);
  }
}

// The V,Z group's times, clock hours as hours-and-minutes numbers without a leading zero.
void AppendRise(ReportLine& line, double rise) { line.AppendFixed(HoursAndMinutes(rise), 2, 10); }
void AppendSet(ReportLine& line, double set) { line.AppendFixed(HoursAndMinutes(set), 2, 8); }

// The true sky's line: the times of the zone's clock; T1 and T2 are shown when both lie between
// the midnight that opens the evening date and the one that closes the day after, as on the
// classic clock. A crossing that the night's window does not hold is "--.--". A minimum that is
// seen only in part has the part's start and end for T1 and T2.
void WriteTrueStarLine(ReportPort& port, const catalog::StarRecord& star, const MinimumColumns& columns,
                       const TrueNight& night, const NightMinimum& minimum, ColumnMode columnMode) {
  const double begin = ClockOf(night, minimum.seenFrom);
  const double end = ClockOf(night, minimum.seenTo);
  ReportLine line;
  AppendStarName(line, star, minimum.mark, columns.kindMark);
  AppendTimes(line, minimum.moonNear ? kMoonMark : ' ', begin >= 0 && end <= 48, HourOfDay(begin), minimum.clockHour,
              HourOfDay(end));
  AppendMagnitudesAndPeriod(line, star, columns, columnMode);
  if (ShowsRiseSet(columnMode)) {
    if (minimum.rise == -kNoHour && minimum.set == kNoHour) {
      line.Append(kNeverSetsText);
    } else if (minimum.rise == kNoHour && minimum.set == -kNoHour) {
      line.Append(kNeverRisesText);
    } else {
      // Clock hours above 24 lose 24, so that a value of exactly 24 stays 24.
      const auto hourOf = [&night](double nightHour) {
        const double c = ClockOf(night, nightHour);
        return c > 24 ? c - 24 : c;
      };
      if (minimum.rise == kNoHour) {
        line.Append(' ', 5);
        line.Append(kNoTime);
      } else {
        AppendRise(line, hourOf(minimum.rise));
      }
      if (minimum.set == kNoHour) {
        line.Append(' ', 3);
        line.Append(kNoTime);
      } else {
        AppendSet(line, hourOf(minimum.set));
      }
    }
  }
  line.Append(kCr);
  line.Send(port);
}

// The classic line. T1 and T2 come from the clock hour and the half-width, as the report has
// always worked them out, or, for a minimum seen only in part, are that part's start and end.
void WriteClassicStarLine(ReportPort& port, const catalog::StarRecord& star, const MinimumColumns& columns,
                          const NightMinimum& minimum, ColumnMode columnMode) {
  const double clockHour = minimum.clockHour;
  double begin = 0;
  double end = 0;
  bool endsShown = true;
  if (PartlySeen(minimum.mark)) {
    // The part lies in the dark, so on the clock of the night.
    begin = minimum.seenFrom >= 24 ? minimum.seenFrom - 24 : minimum.seenFrom;
    end = minimum.seenTo >= 24 ? minimum.seenTo - 24 : minimum.seenTo;
  } else {
    begin = clockHour - minimum.halfWidth;
    if (begin < 0 && clockHour < 12) begin += 24;
    end = clockHour + minimum.halfWidth;
    if (end > 24 && clockHour > 12) end -= 24;
    endsShown = !(begin < 0 || end > 24);
  }

  ReportLine line;
  AppendStarName(line, star, minimum.mark, columns.kindMark);
  AppendTimes(line, ' ', endsShown, begin, clockHour, end);
  AppendMagnitudesAndPeriod(line, star, columns, columnMode);
  if (ShowsRiseSet(columnMode)) {
    // Night hours above 24 lose 24, so that a value of exactly 24 stays 24.
    const double r = minimum.rise > 24 ? minimum.rise - 24 : minimum.rise;
    const double s = minimum.set > 24 ? minimum.set - 24 : minimum.set;
    if (r == astro::kNeverSets.rise && s == astro::kNeverSets.set) {
      line.Append(kNeverSetsText);
    } else if (r == astro::kNeverRises.rise && s == astro::kNeverRises.set) {
      line.Append(kNeverRisesText);
    } else {
      AppendRise(line, r);
      AppendSet(line, s);
    }
  }
  line.Append(kCr);
  line.Send(port);
}

void WriteMinimumLine(ReportPort& port, const catalog::StarTable& table, const ClassicSky&, const NightTerms&,
                      const NightMinimum& minimum, ColumnMode columnMode) {
  const int i = minimum.starIndex;
  WriteClassicStarLine(port, table.star(i), ColumnsOf(table.star(i), table.extension(i), minimum.kind), minimum,
                       columnMode);
}

void WriteMinimumLine(ReportPort& port, const catalog::StarTable& table, const TrueSky&, const TrueNight& night,
                      const NightMinimum& minimum, ColumnMode columnMode) {
  const int i = minimum.starIndex;
  WriteTrueStarLine(port, table.star(i), ColumnsOf(table.star(i), table.extension(i), minimum.kind), night, minimum,
                    columnMode);
}

// The Moon's fraction lit and when it is up in the dark part, on the zone's clock:
//   MESIC 0.83  nad obzorem 19.40 - 03.12
//   MESIC 0.35  nad obzorem 17.23 - 18.02, 05.51 - 06.36
//   MESIC 0.98  nad obzorem celou noc       MESIC 0.02  pod obzorem celou noc
// and the fraction alone on a night without a dark part.
void AppendMoonLine(ReportLine& line, const TrueNight& night) {
  const NightMoon& moon = night.moon;
  line.Append(kMoonLabel);
  line.AppendFixed(moon.illuminatedFraction, 2, 0);
  if (!(night.darkFrom < night.darkTo)) return;
  if (moon.spanCount == 0) {
    line.Append(kMoonDownAllNightText);
  } else if (moon.spanCount == 1 && moon.span[0].from == night.darkFrom && moon.span[0].to == night.darkTo) {
    line.Append(kMoonUpAllNightText);
  } else {
    line.Append(kMoonUpText);
    for (int k = 0; k < moon.spanCount; ++k) {
      const MoonSpan& span = moon.span[static_cast<std::size_t>(k)];
      if (k > 0) line.Append(", ");
      line.AppendClockText(HourOfDay(ClockOf(night, span.from)));
      line.Append(" - ");
      line.AppendClockText(HourOfDay(ClockOf(night, span.to)));
    }
  }
}

void WriteDateLine(ReportPort& port, const NightHead& head, const NightSettings& settings) {
  ReportLine line;
  if (settings.columnMode != ColumnMode::kNone) line.Append(' ', 8);
  line.Append(astro::DayName(head.eveningDate));
  line.Append(' ', 2);
  line.AppendFixed(head.date.day, 0, 2, '0');
  line.Append('/');
  line.AppendFixed(head.nextDay, 0, 2, '0');
  line.Append('.');
  line.AppendFixed(head.date.month, 0, 2, '0');
  line.Append('.');
  line.AppendFixed(head.date.year, 0, 4);
  line.Send(port);

  line.Append(kTwilightLabel);
  switch (head.form) {
    case TwilightForm::kLimits:
    case TwilightForm::kEveningOnly:
    case TwilightForm::kMorningOnly:
      if (head.form == TwilightForm::kMorningOnly) {
        line.Append(kNoTime);
      } else {
        line.AppendClockText(head.evening);
      }
      line.Append(" - ");
      if (head.form == TwilightForm::kEveningOnly) {
        line.Append(kNoTime);
      } else {
        line.AppendClockText(head.morning);
      }
      break;
    case TwilightForm::kWhiteNight:
      line.Append(kWhiteNightText);
      break;
    case TwilightForm::kPolarNight:
      line.Append(kPolarNightText);
      break;
    case TwilightForm::kUncovered:
      line.Append(kUncoveredText);
      break;
  }
  line.Append("       h=");
  line.AppendFixed(settings.minAltitude, 0, 0);
  line.Append(kCr);
  if (head.moonNight != nullptr) {
    if (settings.columnMode != ColumnMode::kNone) line.Append(' ', 8);
    AppendMoonLine(line, *head.moonNight);
    line.Append(kCr);
  }
  line.Append(kCr);
  line.Send(port);
}

void WriteHead(ReportPort& port, const NightHead& head, const NightSettings& settings) {
  WriteDateLine(port, head, settings);
  ReportLine line;
  line.Append(kHeading);
  if (ShowsPeriod(settings.columnMode)) line.Append(kPeriodHeading);
  if (ShowsRiseSet(settings.columnMode)) line.Append(kRiseSetHeading);
  line.Append(kCr);
  line.Send(port);

  line.Append('-', SeparatorWidth(settings.columnMode));
  line.Append(kCr);
  line.Send(port);
}

// One night's block.
template <class Sky>
void WriteNight(ReportPort& port, const catalog::StarTable& table, Sky& sky, astro::DayValue eveningDate,
                const NightSettings& settings, std::vector<NightMinimum>& gathered) {
  const typename Sky::Night night = sky.NightOf(eveningDate);
  WriteHead(port, HeadOf(night), settings);
  WalkNightInOrder(sky, table, night, {settings.visibilityMode, settings.secondaryMinima}, settings.order, gathered,
                   [&](const NightMinimum& minimum) {
                     if (port.ReportAborted()) return;
                     WriteMinimumLine(port, table, sky, night, minimum, settings.columnMode);
                   });
}

template <class Sky>
void WriteNights(ReportPort& port, const catalog::StarTable& table, Sky& sky, astro::DayValue first,
                 astro::DayValue last, const NightSettings& settings) {
  std::vector<NightMinimum> gathered;
  WriteNightsOfRange(port, first, last,
                     [&](astro::DayValue d) { WriteNight(port, table, sky, d, settings, gathered); });
}

}  // namespace

void WriteStarLine(ReportPort& port, const catalog::StarRecord& star, double clockHour, astro::VisibilityMark mark,
                   double rise, double set, ColumnMode columnMode) {
  NightMinimum minimum;
  minimum.mark = mark;
  minimum.clockHour = clockHour;
  minimum.halfWidth = astro::EffectiveDuration(star.Elements()) / 2;
  minimum.rise = rise;
  minimum.set = set;
  WriteClassicStarLine(port, star, MinimumColumns{' ', true, star.magMin, star.duration}, minimum, columnMode);
}

void WriteNightDateLine(ReportPort& port, const NightTerms& night, const NightSettings& settings) {
  WriteDateLine(port, HeadOf(night), settings);
}

void WriteNightDateLine(ReportPort& port, const TrueNight& night, const NightSettings& settings) {
  WriteDateLine(port, HeadOf(night), settings);
}

void NightReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue eveningDate,
                 const NightSettings& settings) {
  ClassicSky sky(table, settings.minAltitude);
  std::vector<NightMinimum> gathered;
  WriteNight(port, table, sky, eveningDate, settings, gathered);
}

void NightRangeReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                      const NightSettings& settings) {
  ClassicSky sky(table, settings.minAltitude);
  WriteNights(port, table, sky, first, last, settings);
}

void NightRangeReport(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                      const NightSettings& settings, const TrueSkySettings& trueSky) {
  TrueSky sky(table, settings.minAltitude, trueSky);
  const bool leaveOut = settings.moonDistanceDegrees > 0;
  sky.WatchMoon(leaveOut ? settings.moonDistanceDegrees : kMoonMarkDegrees, leaveOut);
  ReportLine line;
  if (settings.columnMode != ColumnMode::kNone) line.Append(' ', 8);
  AppendSiteLine(line, trueSky);
  line.Send(port);
  WriteNights(port, table, sky, first, last, settings);
}

}  // namespace nokturn::reports
