/*
 * Draws the chart of one night into memory and shows it in a new view window. The window is
 * created first because its editor's width decides the chart's width; the text is set next, and
 * only then is the window inserted into the program. ChartPort collects the text in between and
 * ends the drawing once the capacity is reached.
 */
#include "app/chart_window.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/minima_app.h"
#include "app/report_launchers.h"
#include "app/screen_report_port.h"
#include "editor/editor_context.h"
#include "editor/editor_dialog.h"
#include "editor/gap_buffer.h"
#include "reports/night_chart.h"
#include "reports/report_port.h"

namespace nokturn::app {

namespace {

// Gathers the chart as the window holds it, CR LF ending each line; a chunk that would take it
// beyond the window's capacity aborts it.
class ChartPort : public reports::ReportPort {
 public:
  void ReportSink(std::string_view chunk) override {
    // Once a chunk has been refused, later ones are dropped as well, even if they would fit, so
    // that the text never has a gap.
    if (full_) return;
    const std::string lines = WithLineFeeds(chunk);
    // The size is measured after the line ends are converted, since that can lengthen the chunk. A
    // chunk is taken whole or not at all.
    if (text_.size() + lines.size() > editor::kMaxEditorSize) {
      full_ = true;
      return;
    }
    text_ += lines;
  }
  bool ReportAborted() const override { return full_; }
  // No keys are read here, so a full text is the only thing that aborts the chart.
  bool DrainKeyboard(std::uint8_t) override { return false; }

  bool full() const { return full_; }
  // The text up to its last line end: a line wider than a chunk may have been cut.
  std::string_view wholeLines() const {
    // The search finds the CR, and adding 2 keeps the LF too: "ab\r\ncd" gives end 2 and a view of
    // 4 characters. Without a line end the view is empty. It points into text_, so the port must
    // outlive it.
    const std::size_t end = text_.rfind("\r\n");
    return std::string_view(text_).substr(0, end == std::string::npos ? 0 : end + 2);
  }

 private:
  std::string text_;
  bool full_ = false;
};

}  // namespace

ViewWindow* OpenChartWindow(MinimaApp& app) {
  const Settings& s = app.settings();
  ++app.windowCounter;
  auto* window =
      new ViewWindow(ViewWindowBounds(app.desktop()->getExtent()), "", app.windowCounter, app.editorContext());
  const int width = std::max(reports::kNarrowestChart, window->editor->size.x);
  ChartPort port;
  reports::NightSettings night{s.minAltitude, astro::VisibilityMode{s.visibilityMode}, reports::ColumnMode::kNone,
                               s.lasting.reports.secondaryMinima};
  night.moonDistanceDegrees = s.lasting.reports.moonDistanceDegrees;
  // Passed as both the first and the last night, which limits the chart to one.
  const double date = s.nightDate.dayValue;
  if (const std::optional<reports::TrueSkySettings> trueSky = TrueSkyOf(s)) {
    reports::NightChart(port, app.stars(), date, date, night, width, *trueSky);
  } else {
    reports::NightChart(port, app.stars(), date, date, night, width);
  }
  if (port.full()) {
    editor::EditorDialogRequest request;
    request.kind = editor::EditorDialogKind::OutOfMemory;
    app.editorContext().ask(request);
  }
  window->editor->setText(port.wholeLines());
  // The inserted pointer is returned instead of the original, so a refusal reaches the caller as
  // nullptr, which the cast preserves.
  auto* inserted = static_cast<ViewWindow*>(app.insertWindow(window));
  app.enableCommands(kWindowCommands);
  return inserted;
}

}  // namespace nokturn::app
