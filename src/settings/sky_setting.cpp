/*
 * Converts setting words to values and back and compares sky settings; each parser and its name
 * function must share the same words to round-trip.
 */
#include "settings/sky_setting.h"

namespace nokturn::settings {

sky::Zone ClassicZone() {
  // Parsed once, at the first call; the result is dereferenced unchecked, so kClassicZoneName must
  // stay a text that ParseZone accepts.
  static const sky::Zone zone = *sky::ParseZone(kClassicZoneName);
  return zone;
}

// Numbers are compared exactly, without tolerance, so a NaN makes a setting unequal even to
// itself.
bool operator==(const SkySetting& a, const SkySetting& b) {
  return a.model == b.model && a.site.latitudeDegrees == b.site.latitudeDegrees &&
         a.site.longitudeDegrees == b.site.longitudeDegrees && a.site.heightMetres == b.site.heightMetres &&
         a.zone.Name() == b.zone.Name() && a.twilightDegrees == b.twilightDegrees && a.epochs == b.epochs;
}

std::optional<SkyModel> ParseSkyModel(std::string_view text) {
  if (text == "classic") return SkyModel::kClassic;
  if (text == "true") return SkyModel::kTrue;
  return std::nullopt;
}

std::string_view SkyModelName(SkyModel model) { return model == SkyModel::kTrue ? "true" : "classic"; }

std::optional<sky::EpochScale> ParseEpochScale(std::string_view text) {
  if (text == "jd") return sky::EpochScale::kJd;
  if (text == "hjd") return sky::EpochScale::kHjd;
  if (text == "bjd") return sky::EpochScale::kBjd;
  return std::nullopt;
}

std::string_view EpochScaleName(sky::EpochScale scale) {
  switch (scale) {
    case sky::EpochScale::kJd:
      return "jd";
    case sky::EpochScale::kBjd:
      return "bjd";
    case sky::EpochScale::kHjd:
      break;
  }
  // Reached by kHjd and by a value outside the enumeration.
  return "hjd";
}

}  // namespace nokturn::settings
