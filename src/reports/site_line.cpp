/*
 * Builds the site line from labels and numbers in a fixed order, each coordinate's sign moved into
 * the letters after it, so the number itself goes through std::fabs. Numbers are first formatted
 * in a scratch line, so that trimming zeros cannot touch text already waiting in the caller's
 * line.
 */
#include "reports/site_line.h"

#include <cmath>
#include <string_view>

namespace nokturn::reports {

namespace {

// The value with six decimals, less its trailing zeros (and the point when none is left).
void AppendShortest(ReportLine& line, double value) {
  ReportLine number;
  number.AppendFixed(value, 6, 0);
  std::string_view text = number.view();
  // 15.000000 loses its zeros, then its point, and gives 15; the point stops the loop before it
  // reaches the zeros of a 100.
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  line.Append(text);
}

std::string_view ScaleName(sky::EpochScale scale) {
  switch (scale) {
    case sky::EpochScale::kJd:
      return "JD";
    case sky::EpochScale::kBjd:
      return "BJD";
    case sky::EpochScale::kHjd:
      break;
  }
  return "HJD";
}

}  // namespace

void AppendSiteLine(ReportLine& line, const TrueSkySettings& sky) {
  line.Append("MISTO ");
  AppendShortest(line, std::fabs(sky.site.latitudeDegrees));
  line.Append(sky.site.latitudeDegrees < 0 ? " j.s. " : " s.s. ");
  AppendShortest(line, std::fabs(sky.site.longitudeDegrees));
  line.Append(sky.site.longitudeDegrees < 0 ? " z.d. " : " v.d. ");
  AppendShortest(line, sky.site.heightMetres);
  line.Append(" m   PASMO ");
  line.Append(sky.zone.Name());
  line.Append("   SLUNCE h=");
  AppendShortest(line, sky.twilightDegrees);
  line.Append("   EPOCHY ");
  line.Append(ScaleName(sky.epochs));
  line.Append('\r');
}

}  // namespace nokturn::reports
