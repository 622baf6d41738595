/*
 * Runs a report from start to finish inside one call: a new window is opened, the report writes
 * into it through a port made for that call, and the cursor then returns to the top. The port
 * pastes into the desktop's focused window, so the window has to be open before any text is
 * produced. The sky setting picks between two overloads of each report function, with or without
 * the true sky's data.
 */
#include "app/report_launchers.h"

#include <optional>

#include "app/minima_app.h"
#include "app/report_windows.h"
#include "app/screen_report_port.h"
#include "reports/night_report.h"
#include "reports/star_report.h"
#include "text/code_page.h"
#include "toolkit/base/commands.h"
#include "toolkit/controls/static_text.h"
#include "toolkit/dialogs/message_box.h"

namespace nokturn::app {

using text::operator""_k;
using namespace toolkit;

std::string StarNotFoundText(const std::string& starName) {
  std::string text = CentredMessage("Hvězda \""_k);
  text += starName;
  text += "\" nenalezena"_k;
  return text;
}

std::optional<reports::TrueSkySettings> TrueSkyOf(const Settings& s) {
  const settings::SkySetting& sky = s.lasting.sky;
  if (sky.model != settings::SkyModel::kTrue) return std::nullopt;
  return reports::TrueSkySettings{sky.site, sky.zone, sky.twilightDegrees, sky.epochs};
}

namespace {

// While a report is written its window follows the growing end; once it has ended (complete,
// stopped by Esc or by the full window) it shows the header, and Find, which searches forwards
// from the cursor, starts there.
void ShowFromTheStart(editor::EditorWindow& window) { window.editor->moveCursor(editor::Move::TextStart, false); }

}  // namespace

void RunNightReport(MinimaApp& app, double first, double last) {
  // A flag left set by an earlier report would make the port discard the text of this one.
  app.reportAborted = false;
  editor::EditorWindow* window = OpenReportWindow(app, "", true);
  if (window == nullptr) return;
  const Settings& s = app.settings();
  // A new port has drawn nothing yet, so its first chunk reaches the screen without waiting for
  // the interval.
  ScreenReportPort port(app);
  reports::NightSettings night{s.minAltitude, astro::VisibilityMode{s.visibilityMode},
                               reports::ColumnMode{s.columnMode}, s.lasting.reports.secondaryMinima};
  night.moonDistanceDegrees = s.lasting.reports.moonDistanceDegrees;
  if (const std::optional<reports::TrueSkySettings> trueSky = TrueSkyOf(s)) {
    reports::NightRangeReport(port, app.stars(), first, last, night, *trueSky);
  } else {
    reports::NightRangeReport(port, app.stars(), first, last, night);
  }
  ShowFromTheStart(*window);
}

void RunStarReport(MinimaApp& app, double from, double to, const std::string& starName, bool allMinima) {
  app.reportAborted = false;
  editor::EditorWindow* window = OpenReportWindow(app, "", true);
  if (window == nullptr) return;
  ScreenReportPort port(app);
  const double altitude = app.settings().minAltitude;
  const std::optional<reports::TrueSkySettings> trueSky = TrueSkyOf(app.settings());
  // Both overloads return false for a star that is not found, and the code below then reports it
  // and closes the window.
  if (trueSky ? reports::StarReport(port, app.stars(), from, to, starName, allMinima, altitude, *trueSky)
              : reports::StarReport(port, app.stars(), from, to, starName, allMinima, altitude)) {
    ShowFromTheStart(*window);
    return;
  }
  MessageBox(app, StarNotFoundText(starName), mfError | mfOKButton);
  // Sent after the message box, so that the command meets the report window; `window` must not be
  // used after this.
  message(app.desktop(), evCommand, cmClose);
}

}  // namespace nokturn::app
