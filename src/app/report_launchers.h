// The report launchers of the full-screen program. Each clears reportAborted, opens a new,
// focused, untitled report window and writes the report into it through ScreenReportPort; the
// user watches it grow, and once it has ended, however, the window shows its start with the
// cursor at the start of the text.
//
// Both reports are made under the sky in effect (settings.lasting): the classic sky's reports
// as they always were, or the true sky's.
//
// RunNightReport: the one-night report from the night of `first` to that of `last` (the first
//   night alone when `last` is earlier), with the settings' altitude, visibility and columns,
//   and the secondary minima when the settings file's switch is on.
// RunStarReport: the one-star report of `starName` over the days `from` to `to`. A star that is
//   not in the table gives the error box 'Hvězda "NAME" nenalezena', and the empty window is
//   closed again.
#pragma once

#include <optional>
#include <string>

#include "app/settings.h"
#include "reports/true_sky.h"

namespace nokturn::app {

class MinimaApp;

// The true sky of the settings in effect, or nothing under the classic sky.
std::optional<reports::TrueSkySettings> TrueSkyOf(const Settings& s);

void RunNightReport(MinimaApp& app, double first, double last);
void RunStarReport(MinimaApp& app, double from, double to, const std::string& starName, bool allMinima);

// The text of the error box for a star that is not in the table.
std::string StarNotFoundText(const std::string& starName);

}  // namespace nokturn::app
