// The line that opens a report under the true sky, naming the site, the zone, the Sun's altitude
// that ends twilight and the scale of the catalog's epochs, in the reports' unaccented Czech:
//   MISTO 49.5 s.s. 15 v.d. 0 m   PASMO +01:00   SLUNCE h=-12   EPOCHY HJD
// The latitude is north (s.s., severni sirky) or south (j.s.), the longitude east (v.d.,
// vychodni delky) or west (z.d.), the height in metres; each number in its shortest form, to six
// decimals at most. AppendSiteLine appends it with its CR.
#pragma once

#include "reports/report_line.h"
#include "reports/true_sky.h"

namespace nokturn::reports {

void AppendSiteLine(ReportLine& line, const TrueSkySettings& sky);

}  // namespace nokturn::reports
