/*
 * Draws a run of nights as one SVG string. For each evening the sky gives its night, the minima
 * are collected into a chart, and a panel is appended to a buffer while the heights add up; the
 * header comes last, because it needs the total height. The helpers append to the same string, so
 * the order of the calls is the order of the markup and also of the painting. Both skies pass
 * through the same templates, and a null settings pointer stands for the classic one. Within a
 * panel a single axis places shading, ticks, labels, bars and curves, which keeps them aligned.
 */
#include "reports/chart_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "astro/calendar.h"
#include "reports/chart_night.h"
#include "reports/classic_sky.h"
#include "reports/report_line.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace nokturn::reports {

namespace {

// The picture's layout, in pixels.
constexpr double kWidth = 1000;
constexpr double kNameX = 16;
constexpr double kPlotLeft = 170;
constexpr double kPlotRight = 980;
constexpr double kTitleY = 26;  // baselines from the panel's top
constexpr double kSkyY = 46;
constexpr double kLabelY = 70;
constexpr double kAxisY = 80;  // the axis line, with the ticks above it
constexpr double kTickLength = 6;
constexpr double kRowsTop = 84;
constexpr double kRowHeight = 40;
constexpr double kBarTop = 4;  // within a row
constexpr double kBarHeight = 12;
constexpr double kNameY = 15;
constexpr double kMoonX = kPlotLeft - 16;  // the mark of a minimum near the Moon, after the name
constexpr double kCurveTop = 19;
constexpr double kCurveHeight = 18;
// Counted from the last row's bottom: the labels' baseline is at 18, the legend's two lines at 42
// and 58, and 18 pixels stay free under them.
constexpr double kBelowRows = 76;  // bottom labels and the legend
constexpr double kNoDarkHeight = 70;
constexpr double kPanelGap = 24;
constexpr double kCurveStep = 5;  // the altitude is sampled every so many pixels
constexpr double kFewestPixelsPerLabel = 28;
// Ascending, because AxisOf takes the first step that is wide enough, and each a divisor of 24, as
// ForEachHourTick requires.
constexpr int kHourSteps[] = {1, 2, 3, 4, 6, 12};
// The axis runs from the whole hour at least half an hour before the dark part to the one at least
// half an hour after it.
constexpr double kTwilightMarginHours = 0.5;
constexpr double kHighestAltitude = 90;
// The legend's items: a sample, then its text, whose characters take about so much each.
constexpr double kLegendSample = 18;
constexpr double kLegendGap = 24;
constexpr double kLegendCharacter = 6.2;
constexpr double kLegendLineHeight = 16;

// The class names must match those passed to the Append functions below. A bar's colour comes from
// full, partial or none, and "down" only makes that colour paler.
constexpr std::string_view kStyle =
    "<style>"
    "text{fill:#222}"
    ".title{font-size:17px;font-weight:bold}.sky,.note{font-size:12px}.label{font-size:11px;text-anchor:middle}"
    ".name{font-size:13px}.legend text{font-size:11px}"
    ".axis,.tick{stroke:#444;stroke-width:1}.hour{stroke:#fff;stroke-width:1}"
    ".dark{fill:#d5def0}.twilight{fill:#f3e2bf}"
    ".full{fill:#2e7d32}.partial{fill:#e89a00}.none{fill:#8a8a8a}.down{fill-opacity:0.35}"
    ".secondary{stroke:#000;stroke-width:1.2;stroke-dasharray:4 2}"
    ".middle{stroke:#000;stroke-width:2}"
    ".moon{font-size:12px;font-weight:bold;fill:#6a3d9a}"
    ".altitude{fill:none;stroke:#24457f;stroke-width:1}"
    ".limit{stroke:#24457f;stroke-width:0.6;stroke-dasharray:2 3;stroke-opacity:0.6}"
    "</style>\n";

// Day names as the clock shows them, from the reports' unaccented ones.
std::string_view AccentedDayName(std::string_view name) {
  if (name == "UT") return "ÚT";
  if (name == "CT") return "ČT";
  if (name == "PA") return "PÁ";
  return name;
}

// std::to_chars ignores the locale, so the decimal separator is the point that SVG needs, whatever
// the user's settings.
void AppendNumber(std::string& out, double value, int decimals) {
  char digits[64];
  const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  out.append(digits, written.ptr);
}

// The longest 64-bit value takes 20 characters with its sign, so the buffer has room for it.
void AppendWhole(std::string& out, long long value) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

// A number as the Czech write it: a decimal comma, a minus sign, no needless zeros.
void AppendCzechNumber(std::string& out, double value) {
  // Six fixed decimals are written and then trimmed: 49.5 goes from "49.500000" to "49,5", and 50
  // from "50.000000" through "50." to "50". The point stops the trimming, so the zeros of the
  // whole part stay.
  char digits[64];
  const auto written = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, 6);
  std::string_view text(digits, static_cast<std::size_t>(written.ptr - digits));
  while (text.back() == '0') text.remove_suffix(1);
  if (text.back() == '.') text.remove_suffix(1);
  // The sign is added after the rounding, so that a tiny negative value, which rounds to "0", gets
  // no minus. The minus is a multi-byte character and is appended as a string.
  if (value < 0 && text != "0") out += "−";
  for (const char c : text) out += c == '.' ? ',' : c;
}

// Text for an element's content or attribute.
void AppendEscaped(std::string& out, std::string_view utf8) {
  // Going byte by byte is right for UTF-8: the bytes of a multi-byte character are all 0x80 or
  // above and can't be taken for one of these four.
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

// The star's name as one would type it: its characters as the screen shows them (so that no
// control byte reaches the XML), the blanks between words one, none around them.
void AppendStarName(std::string& out, const catalog::StarRecord& star) {
  // A blank is only remembered, and written when a visible character follows it. Blanks at the
  // front are dropped because the name is still empty, those at the end because nothing follows: "
  // AB   C " becomes "AB C".
  std::string name;
  bool blank = false;
  for (const char c : star.name.view()) {
    const char32_t shown = text::ShownCharacter(static_cast<std::uint8_t>(c));
    if (shown == U' ' || shown == U'\u00A0') {
      blank = !name.empty();
      continue;
    }
    if (blank) name += ' ';
    blank = false;
    text::AppendUtf8(name, shown);
  }
  // Escaping comes last, so that it also covers characters which ShownCharacter put in place of
  // the stored bytes.
  AppendEscaped(out, name);
}

// ClockHours counts on past 24 after midnight, so the hour of the day is taken before the text is
// made.
void AppendClock(std::string& out, const ChartNight& chart, double nightHour) {
  out += ClockText(HourOfDay(ClockHours(chart, nightHour)));
}

// "ČT 24./25. 12. 2026"; the evening's month and year too where the morning's differ
// ("ST 30. 9./1. 10. 2026", "ČT 31. 12. 2026/1. 1. 2027").
void AppendNightDates(std::string& out, astro::DayValue eveningDate) {
  const astro::CivilDate evening = astro::DateFromDay(eveningDate);
  // The morning is the next day number turned into a date, so the ends of months and leap years
  // need no care here.
  const astro::CivilDate morning = astro::DateFromDay(eveningDate + 1);
  out += AccentedDayName(astro::DayName(eveningDate));
  out += ' ';
  AppendWhole(out, static_cast<long long>(evening.day));
  out += '.';
  if (evening.month != morning.month || evening.year != morning.year) {
    out += ' ';
    AppendWhole(out, static_cast<long long>(evening.month));
    out += '.';
  }
  if (evening.year != morning.year) {
    out += ' ';
    AppendWhole(out, static_cast<long long>(evening.year));
  }
  out += '/';
  AppendWhole(out, static_cast<long long>(morning.day));
  out += ". ";
  AppendWhole(out, static_cast<long long>(morning.month));
  out += ". ";
  AppendWhole(out, static_cast<long long>(morning.year));
}

// Tells the dark part in words, reading only the limits that the kind of night has: both for a
// dark night, one where a polar night begins or ends, none for a polar or white night. Coverage is
// tested first, since the kind says nothing of a night outside the covered years. The classic
// sky's frame is always covered and of kind kDark.
void AppendDarkPart(std::string& out, const ChartNight& chart) {
  if (!chart.covered) {
    out += "mimo roky 1–9999";
    return;
  }
  switch (chart.kind) {
    case sky::NightKind::kDark:
      out += "tma ";
      AppendClock(out, chart, chart.darkFrom);
      out += " – ";
      AppendClock(out, chart, chart.darkTo);
      break;
    case sky::NightKind::kEveningOnly:
      out += "tma od ";
      AppendClock(out, chart, chart.darkFrom);
      out += ", začíná polární noc";
      break;
    case sky::NightKind::kMorningOnly:
      out += "tma do ";
      AppendClock(out, chart, chart.darkTo);
      out += ", končí polární noc";
      break;
    case sky::NightKind::kPolar:
      out += "polární noc";
      break;
    case sky::NightKind::kWhite:
      out += "bílá noc, tma nenastane";
      break;
  }
}

void AppendSkyText(std::string& out, const TrueSkySettings* trueSky) {
  // The classic sky has a fixed site and clock, so its line is a literal. This must be tested
  // before the settings are read through the pointer.
  if (trueSky == nullptr) {
    out += "Klasická obloha: 49,5° s. š., hodiny UT+1";
    return;
  }
  const sky::Site& site = trueSky->site;
  out += "Místo ";
  // The sign goes into the hemisphere's letters and the number is written without it: -33.9 gives
  // "33,9° j. š.". Zero counts as north and as east.
  AppendCzechNumber(out, std::fabs(site.latitudeDegrees));
  out += site.latitudeDegrees < 0 ? "° j. š., " : "° s. š., ";
  AppendCzechNumber(out, std::fabs(site.longitudeDegrees));
  out += site.longitudeDegrees < 0 ? "° z. d., " : "° v. d., ";
  AppendCzechNumber(out, site.heightMetres);
  out += " m · pásmo ";
  // The zone's name comes from the settings and is escaped; the rest of this line is literals and
  // numbers.
  AppendEscaped(out, trueSky->zone.Name());
  out += " · Slunce ";
  AppendCzechNumber(out, trueSky->twilightDegrees);
  out += "° · epochy ";
  switch (trueSky->epochs) {
    case sky::EpochScale::kJd:
      out += "JD";
      break;
    case sky::EpochScale::kHjd:
      out += "HJD";
      break;
    case sky::EpochScale::kBjd:
      out += "BJD";
      break;
  }
}

// The start of a text element; without a class when `cssClass` is empty.
void AppendText(std::string& out, std::string_view cssClass, double x, double y) {
  // The element is left open: the caller appends the content, already escaped, and then the
  // closing tag.
  out += "<text";
  if (!cssClass.empty()) {
    out += " class=\"";
    out += cssClass;
    out += '"';
  }
  out += " x=\"";
  AppendNumber(out, x, 1);
  out += "\" y=\"";
  AppendNumber(out, y, 1);
  out += "\">";
}

void AppendRect(std::string& out, std::string_view cssClass, double x, double y, double width, double height) {
  // The class goes in unescaped, so it must be free of quotes and markup, as the class names built
  // in this file are.
  out += "<rect class=\"";
  out += cssClass;
  out += "\" x=\"";
  AppendNumber(out, x, 1);
  out += "\" y=\"";
  AppendNumber(out, y, 1);
  out += "\" width=\"";
  AppendNumber(out, width, 1);
  out += "\" height=\"";
  AppendNumber(out, height, 1);
  out += "\"/>";
}

void AppendLine(std::string& out, std::string_view cssClass, double x1, double y1, double x2, double y2) {
  out += "<line class=\"";
  out += cssClass;
  out += "\" x1=\"";
  AppendNumber(out, x1, 1);
  out += "\" y1=\"";
  AppendNumber(out, y1, 1);
  out += "\" x2=\"";
  AppendNumber(out, x2, 1);
  out += "\" y2=\"";
  AppendNumber(out, y2, 1);
  out += "\"/>";
}

std::string_view ClassOf(astro::VisibilityMark mark) {
  switch (mark) {
    case astro::VisibilityMark::kWhole:
      return "full";
    case astro::VisibilityMark::kPlus:
    case astro::VisibilityMark::kEndSeen:
    case astro::VisibilityMark::kBeginningSeen:
      return "partial";
    // A blank mark leaves the switch and shares the last return with any value not listed.
    case astro::VisibilityMark::kBlank:
      break;
  }
  return "none";
}

// The time axis of a panel: night hours from `from` to `to` across the plot.
struct Axis {
  // Needs from < to, since X divides by the difference. AppendPanel builds an axis only for a
  // night with a dark part.
  double from = 0;
  double to = 0;
  int stepHours = 1;

  // Linear, and not limited to the plot: on an axis from 18 to 30, hour 24 falls at 170 + 0.5 *
  // 810 = 575, while hour 17 would land left of the plot. Callers clip first or use Clamped.
  double X(double nightHour) const { return kPlotLeft + (nightHour - from) / (to - from) * (kPlotRight - kPlotLeft); }
  double Clamped(double nightHour) const { return X(std::clamp(nightHour, from, to)); }
};

Axis AxisOf(const ChartNight& chart) {
  Axis axis;
  axis.from = std::max(chart.windowFrom, std::floor(chart.darkFrom - kTwilightMarginHours));
  axis.to = std::min(chart.windowTo, std::ceil(chart.darkTo + kTwilightMarginHours));
  const double pixelsPerHour = (kPlotRight - kPlotLeft) / (axis.to - axis.from);
  // The widest step stands if none reaches the least label width. An axis of 24 hours has 33.75
  // pixels an hour, so there the step of 1 already passes the limit of 28.
  axis.stepHours = kHourSteps[std::size(kHourSteps) - 1];
  for (const int step : kHourSteps) {
    if (step * pixelsPerHour >= kFewestPixelsPerLabel) {
      axis.stepHours = step;
      break;
    }
  }
  return axis;
}

void AppendLabels(std::string& out, const ChartNight& chart, const Axis& axis, double y) {
  // ForEachHourTick leaves out its upper end; the tiny addition lets the hour at the axis's right
  // edge have its label. The first argument is the night hour that gives the place, the second the
  // clock's hour that is written.
  ForEachHourTick(chart, axis.from, axis.to + 1e-9, axis.stepHours, [&](double x, int hour) {
    AppendText(out, "label", axis.X(x), y);
    if (hour < 10) out += '0';
    AppendWhole(out, hour);
    out += "</text>";
  });
  out += '\n';
}

// The bar of a minimum, in one piece for each side of the altitude it is on.
void AppendBar(std::string& out, const NightMinimum& minimum, const Axis& axis, double rowTop) {
  // The bar is clipped to the axis. A minimum wholly outside it gives an empty span and draws
  // nothing, its middle line included.
  const double begin = std::max(minimum.nightHour - minimum.halfWidth, axis.from);
  const double end = std::min(minimum.nightHour + minimum.halfWidth, axis.to);
  if (!(begin < end)) return;
  // Room for both ends and two crossings. With a bar from 20 to 26, a rise at 22 and a set at 25,
  // the cuts are 20, 22, 25 and 26, and the pieces are down, up and down.
  double cuts[4] = {begin, end, end, end};
  int count = 1;
  for (const double x : {minimum.rise, minimum.set}) {
    if (x > begin && x < end) cuts[count++] = x;
  }
  // A star may set before it rises within the same bar, so the crossings need sorting.
  std::sort(cuts, cuts + count);
  cuts[count] = end;
  const std::string_view mark = ClassOf(minimum.mark);
  for (int k = 0; k < count; ++k) {
    // A rise and a set at the same hour make an empty piece, which is skipped.
    if (!(cuts[k] < cuts[k + 1])) continue;
    // The side is judged at the piece's middle, because its ends may be the crossings themselves,
    // and no crossing lies inside it.
    const bool up = astro::StarUpAt((cuts[k] + cuts[k + 1]) / 2, minimum.rise, minimum.set);
    std::string cssClass = "bar ";
    cssClass += mark;
    cssClass += up ? " up" : " down";
    if (minimum.kind == MinimumKind::kSecondary) cssClass += " secondary";
    AppendRect(out, cssClass, axis.X(cuts[k]), rowTop + kBarTop, axis.X(cuts[k + 1]) - axis.X(cuts[k]), kBarHeight);
  }
  // The middle can lie beyond the axis while part of the bar is still on it; then the line is left
  // out.
  if (minimum.nightHour >= axis.from && minimum.nightHour <= axis.to) {
    const double x = axis.X(minimum.nightHour);
    AppendLine(out, "middle", x, rowTop + kBarTop - 2, x, rowTop + kBarTop + kBarHeight + 2);
  }
}

// SVG's y grows downwards, so a higher altitude gives a smaller y: 0 degrees is 37 pixels below
// the row's top, 45 is 28 and 90 is 19. A star below the horizon runs along the bottom.
double CurveY(double rowTop, double altitude) {
  return rowTop + kCurveTop + kCurveHeight * (1 - std::clamp(altitude, 0.0, kHighestAltitude) / kHighestAltitude);
}

template <class Sky>
void AppendRow(std::string& out, Sky& sky, const typename Sky::Night& night, const catalog::StarTable& table,
               const ChartNight& chart, const Axis& axis, const NightMinimum& minimum, double rowTop,
               double minAltitude) {
  const catalog::StarRecord& star = table.star(minimum.starIndex);
  const bool secondary = minimum.kind == MinimumKind::kSecondary;
  // The title element is the group's first child, so that browsers show it as the tooltip of the
  // whole row. Its times are those of the full minimum, even where the bar is cut at the axis.
  out += "<g class=\"row\"><title>";
  AppendStarName(out, star);
  out += ": ";
  AppendClock(out, chart, minimum.nightHour - minimum.halfWidth);
  out += " – ";
  AppendClock(out, chart, minimum.nightHour);
  out += " – ";
  AppendClock(out, chart, minimum.nightHour + minimum.halfWidth);
  if (secondary) out += " · sekundární minimum";
  if (minimum.moonNear) out += " · blízko Měsíce";
  out += "</title>";
  AppendText(out, "name", kNameX, rowTop + kNameY);
  AppendStarName(out, star);
  if (secondary) out += " ²";
  out += "</text>";
  if (minimum.moonNear) {
    AppendText(out, "moon", kMoonX, rowTop + kNameY);
    out += "M</text>";
  }
  AppendBar(out, minimum, axis, rowTop);
  // An altitude below zero has no place on the curve's scale, as CurveY would draw it at 0
  // degrees, so it gets no limit line.
  if (minAltitude >= 0) {
    const double y = CurveY(rowTop, minAltitude);
    AppendLine(out, "limit", kPlotLeft, y, kPlotRight, y);
  }
  out += "<polyline class=\"altitude\" points=\"";
  // Five pixels expressed in hours: on an axis of 14 hours 14 * 5 / 810, about 0.086, which makes
  // some 163 points.
  const double hoursPerStep = (axis.to - axis.from) * kCurveStep / (kPlotRight - kPlotLeft);
  for (double x = axis.from;; x += hoursPerStep) {
    // Clamping makes the last point fall exactly on the axis's end. The equality test below can
    // rely on it, since std::min returns axis.to itself, whatever rounding has gathered in x.
    const double at = std::min(x, axis.to);
    AppendNumber(out, axis.X(at), 1);
    out += ',';
    AppendNumber(out, CurveY(rowTop, sky.AltitudeAt(night, minimum.starIndex, at)), 1);
    if (at == axis.to) break;
    out += ' ';
  }
  out += "\"/></g>\n";
}

// Which of the panel's rows the legend explains beyond the bars every panel has.
struct LegendRows {
  bool secondary = false;
  bool moonNear = false;
};

// Two lines: the bars' colours, then the pale part, the twilight, the curve and its limit, and the
// secondary minima and those near the Moon where the panel has them.
void AppendLegend(std::string& out, double y, double minAltitude, LegendRows rows) {
  enum class Sample { kRect, kCurve, kLimit, kMoon };
  enum class Shown { kAlways, kSecondary, kMoonNear };
  struct Item {
    Sample sample;
    std::string_view cssClass;
    std::string_view text;
    Shown shown = Shown::kAlways;
  };
  // The first line has fewer items and is filled up with empty ones, which the loop skips. Items
  // without a condition of their own are always shown.
  static constexpr Item kLines[2][6] = {
      {{Sample::kRect, "bar full up", "celé minimum pozorovatelné"},
       {Sample::kRect, "bar partial up", "hvězda nad výškou ve středu minima"},
       {Sample::kRect, "bar none up", "hvězda pod výškou ve středu minima"},
       {Sample::kRect, "", ""},
       {Sample::kRect, "", ""},
       {Sample::kRect, "", ""}},
      {{Sample::kRect, "bar full down", "hvězda pod výškou"},
       {Sample::kRect, "twilight", "soumrak"},
       {Sample::kCurve, "altitude", "výška hvězdy 0–90°"},
       {Sample::kLimit, "limit", "výška h = "},
       {Sample::kRect, "bar full up secondary", "sekundární minimum", Shown::kSecondary},
       {Sample::kMoon, "moon", "blízko Měsíce", Shown::kMoonNear}},
  };
  out += "<g class=\"legend\">";
  for (const auto& line : kLines) {
    double x = kPlotLeft;
    for (const Item& item : line) {
      if (item.text.empty()) continue;
      // Skipped before x moves on, so an item left out leaves no gap in the line.
      if ((item.shown == Shown::kSecondary && !rows.secondary) || (item.shown == Shown::kMoonNear && !rows.moonNear)) {
        continue;
      }
      switch (item.sample) {
        case Sample::kRect:
          AppendRect(out, item.cssClass, x, y - 9, kLegendSample, 10);
          break;
        case Sample::kCurve:
          AppendLine(out, item.cssClass, x, y - 1, x + kLegendSample, y - 8);
          break;
        case Sample::kLimit:
          AppendLine(out, item.cssClass, x, y - 4, x + kLegendSample, y - 4);
          break;
        case Sample::kMoon:
          AppendText(out, item.cssClass, x + 4, y);
          out += "M</text>";
          break;
      }
      AppendText(out, "", x + kLegendSample + 5, y);
      out += item.text;
      if (item.sample == Sample::kLimit) {
        // Rounded as in the panel's title, so that both show the same altitude.
        AppendCzechNumber(out, std::round(minAltitude));
        out += "°";
      }
      out += "</text>";
      // Counts characters, not bytes: the continuation bytes of UTF-8 have the top bits 10 and are
      // passed over. "soumrak" has 7, so the next item starts 18 + 24 + 43.4 = 85.4 pixels further
      // on.
      const auto characters = std::count_if(item.text.begin(), item.text.end(),
                                            [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
      x += kLegendSample + kLegendGap + kLegendCharacter * static_cast<double>(characters);
    }
    y += kLegendLineHeight;
  }
  out += "</g>\n";
}

// Draws one night with its upper edge at `top` and returns the height it took, without the gap to
// the next panel. Three rows take 84 + 120 + 76 = 280 pixels. The shading is written first,
// because SVG paints later elements over earlier ones and would otherwise hide the lines, bars and
// curves.
template <class Sky>
double AppendPanel(std::string& out, Sky& sky, const typename Sky::Night& night, const catalog::StarTable& table,
                   const ChartNight& chart, const NightSettings& settings, const TrueSkySettings* trueSky, double top) {
  out += "<g class=\"panel\">\n";
  AppendText(out, "title", kNameX, top + kTitleY);
  out += "Noc ";
  AppendNightDates(out, chart.eveningDate);
  out += " · ";
  AppendDarkPart(out, chart);
  out += " · h = ";
  AppendCzechNumber(out, std::round(settings.minAltitude));
  out += "°</text>\n";
  AppendText(out, "sky", kNameX, top + kSkyY);
  AppendSkyText(out, trueSky);
  out += "</text>\n";
  // Must come before the axis, which has no meaning without a dark part. The group is closed here
  // as well, so that each way out leaves balanced markup.
  if (!chart.HasDark()) {
    out += "</g>\n";
    return kNoDarkHeight;
  }

  const Axis axis = AxisOf(chart);
  const double rowsBottom = top + kRowsTop + static_cast<double>(chart.rows.size()) * kRowHeight;
  const double shadeTop = top + kAxisY;
  const double shadeHeight = rowsBottom - shadeTop;
  // Clamped, so that a dark part reaching past the axis fills the plot to its edge and the
  // twilight strip on that side gets width 0.
  const double darkFrom = axis.Clamped(chart.darkFrom);
  const double darkTo = axis.Clamped(chart.darkTo);
  AppendRect(out, "twilight", kPlotLeft, shadeTop, darkFrom - kPlotLeft, shadeHeight);
  AppendRect(out, "dark", darkFrom, shadeTop, darkTo - darkFrom, shadeHeight);
  AppendRect(out, "twilight", darkTo, shadeTop, kPlotRight - darkTo, shadeHeight);
  out += '\n';
  // The same range and step as in AppendLabels, so that each tick has its label.
  ForEachHourTick(chart, axis.from, axis.to + 1e-9, axis.stepHours, [&](double x, int) {
    AppendLine(out, "hour", axis.X(x), shadeTop, axis.X(x), rowsBottom);
    AppendLine(out, "tick", axis.X(x), shadeTop - kTickLength, axis.X(x), shadeTop);
    AppendLine(out, "tick", axis.X(x), rowsBottom, axis.X(x), rowsBottom + kTickLength);
  });
  AppendLine(out, "axis", kPlotLeft, shadeTop, kPlotRight, shadeTop);
  AppendLine(out, "axis", kPlotLeft, rowsBottom, kPlotRight, rowsBottom);
  out += '\n';
  AppendLabels(out, chart, axis, top + kLabelY);
  double rowTop = top + kRowsTop;
  // Gathered while the rows are drawn, hence the legend comes after them and explains only what
  // this panel shows.
  LegendRows legendRows;
  for (const NightMinimum& minimum : chart.rows) {
    AppendRow(out, sky, night, table, chart, axis, minimum, rowTop, settings.minAltitude);
    rowTop += kRowHeight;
    legendRows.secondary = legendRows.secondary || minimum.kind == MinimumKind::kSecondary;
    legendRows.moonNear = legendRows.moonNear || minimum.moonNear;
  }
  AppendLabels(out, chart, axis, rowsBottom + kTickLength + 12);
  AppendLegend(out, rowsBottom + kBelowRows - 34, settings.minAltitude, legendRows);
  out += "</g>\n";
  return rowsBottom + kBelowRows - top;
}

template <class Sky>
std::string WriteSvg(Sky& sky, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                     const NightSettings& settings, const TrueSkySettings* trueSky) {
  std::string panels;
  double height = 0;
  // One chart serves all the nights: clearing its rows keeps their storage for the next night.
  ChartNight chart;
  ForEachNightOfRange(
      first, last,
      [&](astro::DayValue d) {
        const typename Sky::Night night = sky.NightOf(d);
        CollectChartNight(sky, table, night, {settings.visibilityMode, settings.secondaryMinima}, chart);
        // Even a panel without a dark part has a height, so zero means the first panel and the gap
        // comes only between panels. Heights of 280 and 70 add up to 374.
        if (height > 0) height += kPanelGap;
        height += AppendPanel(panels, sky, night, table, chart, settings, trueSky, height);
        return true;
      },
      [] { return true; });
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  AppendNumber(svg, kWidth, 0);
  svg += "\" height=\"";
  // Rounded up, so that a fraction of a pixel never cuts the last panel. The viewBox repeats the
  // same size, which makes one unit a pixel and lets the picture scale.
  AppendNumber(svg, std::ceil(height), 0);
  svg += "\" viewBox=\"0 0 ";
  AppendNumber(svg, kWidth, 0);
  svg += ' ';
  AppendNumber(svg, std::ceil(height), 0);
  svg += "\" font-family=\"sans-serif\">\n";
  svg += kStyle;
  // SVG has no background of its own; without this the page behind would show through.
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  svg += panels;
  svg += "</svg>\n";
  return svg;
}

}  // namespace

std::string NightChartSvg(const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                          const NightSettings& settings) {
  // The sky is made once for the whole range, so its terms for each star are shared by all the
  // nights.
  ClassicSky sky(table, settings.minAltitude);
  return WriteSvg(sky, table, first, last, settings, nullptr);
}

std::string NightChartSvg(const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                          const NightSettings& settings, const TrueSkySettings& trueSky) {
  TrueSky sky(table, settings.minAltitude, trueSky);
  // Must come before WriteSvg, whose walk of each night marks or leaves out the minima near the
  // Moon by this choice.
  WatchMoonAsReport(sky, settings);
  // The settings are passed on only for the line of text that names the sky; the sky already has
  // its own from the constructor.
  return WriteSvg(sky, table, first, last, settings, &trueSky);
}

}  // namespace nokturn::reports
