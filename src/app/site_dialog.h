// "Místo pozorování": the sky of the reports (classic or true), the site's latitude, longitude
// and height, the zone, the Sun's altitude that ends twilight, the scale of the catalog's epochs,
// and the distance from the Moon within which the one-night report leaves a minimum out under
// the true sky (0: none left out, those near it marked). Its texts take what the settings file
// and the batch tool's options take: degrees (-90 to 90 north, -180 to 180 east, -18 to 0, 0 to
// 180 from the Moon) and metres (-500 to 9000) as decimal numbers,
// with a point or a decimal comma; the zone as an IANA name, "UTC" or "+HH:MM"; blanks around
// a value do not count.
//
// SiteDialog: OK checks every field, in the dialog's order; the first bad one is named in an error
// box, and the dialog comes again with the values as typed and that field focused. A good OK
// puts the new sky and distance in effect for every report from then on (today follows it: UpdateToday at
// `now`) and saves it in the settings file; a save that fails is told in an error box, the new
// values staying in effect until the program ends. Cancel changes nothing. True when the sky was
// put in effect.
#pragma once

#include <ctime>

#include "app/settings.h"
#include "toolkit/views/program.h"

namespace nokturn::app {

bool SiteDialog(toolkit::Program& app, Settings& settings, std::time_t now);

}  // namespace nokturn::app
