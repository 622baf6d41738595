// The catalog reader fed arbitrary bytes. Whatever it accepts then goes through a short one-night
// report and a one-star report, under the classic sky and, for some inputs, under the true sky
// too, so nothing downstream of the reader crashes or hangs on a star the reader let in.
#include "catalog/catalog_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "astro/calendar.h"
#include "catalog/star_table.h"
#include "reports/night_report.h"
#include "reports/report_port.h"
#include "reports/star_report.h"
#include "reports/true_sky.h"
#include "sky/zone.h"

namespace {

using namespace nokturn;

// As much text as a report window holds: a report that fills it is aborted.
constexpr std::size_t kWindowCapacity = 65520;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static catalog::StarTable table;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const catalog::CatalogLoad load = catalog::LoadCatalogBytes(table, bytes);
  if (table.starCount() > catalog::kMaxStars || load.badToken.size() > catalog::kShownTokenLength) __builtin_trap();
  for (const catalog::RunOnName& runOn : load.runOnNames) {
    if (runOn.column < 2 || runOn.column > 9 || runOn.number.size() > catalog::kShownTokenLength ||
        runOn.firstNumber.size() > catalog::kShownTokenLength) {
      __builtin_trap();
    }
  }
  for (const catalog::GroupProblem& problem : load.groupProblems) {
    if (problem.key.size() > catalog::kShownFieldLength || problem.value.size() > catalog::kShownFieldLength) {
      __builtin_trap();
    }
  }
  // The fields of a star's group hold only values in their ranges.
  for (int i = 1; i <= table.starCount(); ++i) {
    const std::uint8_t given = table.star(i).given;
    const catalog::StarExtension& fields = table.extension(i);
    const bool position =
        (given & catalog::kGivenPosition) == 0 || (fields.rightAscensionHours >= 0 && fields.rightAscensionHours < 24 &&
                                                   std::fabs(fields.declinationDegrees) <= 90);
    const bool secondary = fields.secondaryPhase > 0 && fields.secondaryPhase < 1 &&
                           ((given & catalog::kGivenSecondaryDuration) == 0 || fields.secondaryDurationHours >= 0);
    if (!position || !secondary || !std::isfinite(fields.quadraticDays)) __builtin_trap();
  }
  if (table.starCount() == 0) return 0;

  // The first byte picks the settings, so that every visibility and column mode is reached.
  const std::uint8_t pick = data[0];
  reports::NightSettings settings;
  settings.visibilityMode = static_cast<astro::VisibilityMode>(pick % 3);
  settings.columnMode = static_cast<reports::ColumnMode>((pick >> 2) % 4);
  settings.minAltitude = (pick & 0x80) != 0 ? -5 : 20;

  // A night of 2027, and the night of the chosen star's own epoch, wherever that lies.
  const catalog::StarRecord& star = table.star(1 + pick % table.starCount());
  for (const astro::DayValue first : {astro::DayFromDate(1, 1, 2027), std::floor(star.epoch) + 0.5}) {
    reports::MemoryReportPort nightPort(kWindowCapacity);
    reports::NightRangeReport(nightPort, table, first, first + 1, settings);
    reports::MemoryReportPort starPort(kWindowCapacity);
    if (!reports::StarReport(starPort, table, first, first + 30, star.name.view(), true, settings.minAltitude)) {
      __builtin_trap();  // a star of the table must be found by its own name
    }
  }

  // Under the true sky for one input in two: in Prague, or far north where nights turn white and
  // polar, with BJD epochs on a zone's clock with its changes.
  if ((pick & 0x40) == 0) return 0;
  static const reports::TrueSkySettings prague{
      {50.1, 14.4, 250}, *sky::ParseZone("Europe/Prague"), -12, sky::EpochScale::kBjd};
  static const reports::TrueSkySettings north{
      {78, 15, 0}, *sky::ParseZone("Arctic/Longyearbyen"), -6, sky::EpochScale::kHjd};
  const reports::TrueSkySettings& trueSky = (pick & 0x20) != 0 ? north : prague;
  for (const astro::DayValue first : {astro::DayFromDate(30, 10, 2027), std::floor(star.epoch) + 0.5}) {
    reports::MemoryReportPort nightPort(kWindowCapacity);
    reports::NightRangeReport(nightPort, table, first, first + 1, settings, trueSky);
    reports::MemoryReportPort starPort(kWindowCapacity);
    if (!reports::StarReport(starPort, table, first, first + 7, star.name.view(), true, settings.minAltitude,
                             trueSky)) {
      __builtin_trap();
    }
  }
  return 0;
}
