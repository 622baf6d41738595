// The chart of a night in a view window ("Graf noci"): the chart of the night of "Předpověď
// na ..." (settings.nightDate) under the sky in effect, with the settings' altitude, visibility,
// secondary minima and distance from the Moon, as the one-night report window takes them, drawn as wide as the window's
// interior when it opens, and at least reports::kNarrowestChart columns (the editor scrolls sideways to the rest). The
// window is a ViewWindow like the catalog's: its text can be read, searched, copied, saved and printed but not changed
// by typing. A chart that does not fit in a window's 65 520 bytes gives the out-of-memory message and keeps its whole
// lines that do. nullptr when the window was refused.
#pragma once

#include "app/report_windows.h"

namespace nokturn::app {

class MinimaApp;

ViewWindow* OpenChartWindow(MinimaApp& app);

}  // namespace nokturn::app
