#include "reports/night_chart.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "reports/chart_night.h"
#include "reports/classic_sky.h"
#include "reports/report_line.h"
#include "reports/site_line.h"
#include "text/code_page.h"

namespace nokturn::reports {

using text::operator""_k;

namespace {

constexpr char kCr = '\r';
// The row's parts: the mark, a blank and the name's nine characters, then a column for "«",
// the plot, and a column for "»".
constexpr int kNameColumns = 11;
constexpr int kPlotColumn = kNameColumns + 1;
constexpr int kMarginColumns = kPlotColumn + 1;
constexpr std::size_t kNameLength = 9;
// Hour labels are two digits and need a blank between them.
constexpr int kLabelColumns = 2;
constexpr double kFewestColumnsPerLabel = kLabelColumns + 1;
constexpr int kHourSteps[] = {1, 2, 3, 4, 6, 12};

const char kUp = "█"_k[0];
const char kDown = "░"_k[0];
const char kMiddle = "│"_k[0];
const char kHourDot = "·"_k[0];
const char kAxis = "─"_k[0];
const char kTopTick = "┬"_k[0];
const char kBottomTick = "┴"_k[0];
const char kBeforeDark = "«"_k[0];
const char kAfterDark = "»"_k[0];
// A secondary minimum's row has the one-night report's mark between the visibility mark and the
// name.
const char kSecondary = "²"_k[0];

// The plot of one night: `columns` cells across the dark part, each the same span of time.
struct Plot {
  double from = 0;  // night hours
  double to = 0;
  int columns = 0;
  int stepHours = 1;

  double CellHours() const { return (to - from) / columns; }
  // The cell that holds night hour x, within the plot.
  int CellOf(double x) const {
    const double cell = std::floor((x - from) / CellHours());
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(columns - 1)));
  }
};

Plot PlotOf(const ChartNight& chart, int width) {
  Plot plot;
  plot.from = chart.darkFrom;
  plot.to = chart.darkTo;
  plot.columns = width - kMarginColumns;
  const double columnsPerHour = plot.columns / (plot.to - plot.from);
  plot.stepHours = kHourSteps[std::size(kHourSteps) - 1];
  for (const int step : kHourSteps) {
    if (step * columnsPerHour >= kFewestColumnsPerLabel) {
      plot.stepHours = step;
      break;
    }
  }
  return plot;
}

// The labels' line: each hour's two digits from the column of its tick, left out where they
// would run into the one before or off the line.
void AppendLabels(ReportLine& line, const ChartNight& chart, const Plot& plot, int width) {
  int end = 0;  // the column after the last character written
  ForEachHourTick(chart, plot.from, plot.to, plot.stepHours, [&](double x, int hour) {
    const int column = kPlotColumn + plot.CellOf(x);
    if (column < end + 1 || column + kLabelColumns > width) return;
    line.Append(' ', static_cast<std::size_t>(column - end));
    line.AppendWhole(hour, kLabelColumns, '0');
    end = column + kLabelColumns;
  });
  line.Append(kCr);
}

// The axis across the plot, with `tick` at each labelled hour.
void AppendAxis(ReportLine& line, const ChartNight& chart, const Plot& plot, char tick, char* cells) {
  std::fill(cells, cells + plot.columns, kAxis);
  ForEachHourTick(chart, plot.from, plot.to, plot.stepHours, [&](double x, int) { cells[plot.CellOf(x)] = tick; });
  line.Append(' ', kPlotColumn);
  line.Append(std::string_view(cells, static_cast<std::size_t>(plot.columns)));
  line.Append(kCr);
}

// `row` has room for the line's `width` characters; the line is written without trailing blanks.
void AppendRow(ReportLine& line, const catalog::StarRecord& star, const ChartNight& chart, const Plot& plot,
               const NightMinimum& minimum, int width, char* row) {
  std::fill(row, row + width, ' ');
  char* const cells = row + kPlotColumn;
  ForEachHourTick(chart, plot.from, plot.to, plot.stepHours, [&](double x, int) { cells[plot.CellOf(x)] = kHourDot; });
  const double begin = minimum.nightHour - minimum.halfWidth;
  const double end = minimum.nightHour + minimum.halfWidth;
  const double cellHours = plot.CellHours();
  for (int c = 0; c < plot.columns; ++c) {
    const double cellFrom = plot.from + c * cellHours;
    const double cellTo = c + 1 == plot.columns ? plot.to : cellFrom + cellHours;
    if (!(cellFrom < end && cellTo > begin)) continue;
    // The star's side of the altitude in the part of the cell that the minimum covers.
    const double at = std::clamp((cellFrom + cellTo) / 2, begin, end);
    cells[c] = astro::StarUpAt(at, minimum.rise, minimum.set) ? kUp : kDown;
  }
  if (minimum.nightHour >= plot.from && minimum.nightHour < plot.to) cells[plot.CellOf(minimum.nightHour)] = kMiddle;
  row[0] = static_cast<char>(minimum.mark);
  if (minimum.kind == MinimumKind::kSecondary) row[1] = kSecondary;
  const std::string_view name = star.name.view();
  std::copy_n(name.begin(), std::min(kNameLength, name.size()), row + 2);
  if (begin < plot.from) row[kNameColumns] = kBeforeDark;
  if (end > plot.to) row[width - 1] = kAfterDark;
  int length = width;
  while (length > 0 && row[length - 1] == ' ') --length;
  line.Append(std::string_view(row, static_cast<std::size_t>(length)));
  line.Append(kCr);
}

void AppendLegend(ReportLine& line, double minAltitude) {
  line.Append(' ', kPlotColumn);
  line.Append(kUp);
  line.Append(" nad h=");
  line.AppendFixed(minAltitude, 0, 0);
  line.Append("  ");
  line.Append(kDown);
  line.Append(" pod h=");
  line.AppendFixed(minAltitude, 0, 0);
  line.Append("  ");
  line.Append(kMiddle);
  line.Append(" stred minima  ");
  line.Append(kBeforeDark);
  line.Append(' ');
  line.Append(kAfterDark);
  line.Append(" pokracuje za soumrakem");
  line.Append(kCr);
}

// A line of its own, under the legend, where the chart has a secondary minimum: the legend fills
// the narrowest chart already.
void AppendSecondaryLegend(ReportLine& line) {
  line.Append(' ', kPlotColumn);
  line.Append(kSecondary);
  line.Append(" sekundarni minimum");
  line.Append(kCr);
}

void WriteChart(ReportPort& port, const catalog::StarTable& table, const ChartNight& chart, int width,
                double minAltitude) {
  if (!chart.HasDark()) return;
  const Plot plot = PlotOf(chart, width);
  char cells[kWidestChart];
  ReportLine line;
  AppendLabels(line, chart, plot, width);
  line.Send(port);
  AppendAxis(line, chart, plot, kTopTick, cells);
  line.Send(port);
  for (const NightMinimum& minimum : chart.rows) {
    if (port.ReportAborted()) return;
    AppendRow(line, table.star(minimum.starIndex), chart, plot, minimum, width, cells);
    line.Send(port);
  }
  AppendAxis(line, chart, plot, kBottomTick, cells);
  line.Send(port);
  AppendLabels(line, chart, plot, width);
  line.Send(port);
  AppendLegend(line, minAltitude);
  line.Send(port);
  if (std::any_of(chart.rows.begin(), chart.rows.end(),
                  [](const NightMinimum& minimum) { return minimum.kind == MinimumKind::kSecondary; })) {
    AppendSecondaryLegend(line);
    line.Send(port);
  }
}

template <class Sky>
void WriteCharts(ReportPort& port, const catalog::StarTable& table, Sky& sky, astro::DayValue first,
                 astro::DayValue last, const NightSettings& settings, int width) {
  width = std::clamp(width, kNarrowestChart, kWidestChart);
  NightSettings dateLine = settings;
  dateLine.columnMode = ColumnMode::kNone;
  ChartNight chart;
  WriteNightsOfRange(port, first, last, [&](astro::DayValue d) {
    const typename Sky::Night night = sky.NightOf(d);
    CollectChartNight(sky, table, night, {settings.visibilityMode, settings.secondaryMinima}, chart);
    WriteNightDateLine(port, night, dateLine);
    WriteChart(port, table, chart, width, settings.minAltitude);
  });
}

}  // namespace

void NightChart(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                const NightSettings& settings, int width) {
  ClassicSky sky(table, settings.minAltitude);
  WriteCharts(port, table, sky, first, last, settings, width);
}

void NightChart(ReportPort& port, const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                const NightSettings& settings, int width, const TrueSkySettings& trueSky) {
  TrueSky sky(table, settings.minAltitude, trueSky);
  WatchMoonAsReport(sky, settings);
  ReportLine line;
  AppendSiteLine(line, trueSky);
  line.Send(port);
  WriteCharts(port, table, sky, first, last, settings, width);
}

}  // namespace nokturn::reports
