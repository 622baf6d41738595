// The sky that the reports are made for: the classic sky (the fixed site and clock the reports
// have always used) or the true sky at a site, on a zone's clock, with a twilight altitude and
// the catalog's epochs read on a scale. The true sky's defaults are the classic sky's own place
// and clock (49.5 N, 15 E, 0 m, a fixed "+01:00", twilight -12 degrees), with HJD epochs as GCVS
// and VSX give them, so that switching skies alone shows what the classic model gets wrong.
//
// The ranges below are those that the settings file and the batch tool's options accept.
// ParseSkyModel, ParseEpochScale: the words of the file and the options ("classic", "true";
// "jd", "hjd", "bjd"; lower case) -> the value, or nothing for any other text. SkyModelName and
// EpochScaleName give the word back.
#pragma once

#include <optional>
#include <string_view>

#include "sky/light_time.h"
#include "sky/site.h"
#include "sky/zone.h"

namespace nokturn::settings {

enum class SkyModel { kClassic, kTrue };

inline constexpr double kMaxLatitudeDegrees = 90;
inline constexpr double kMaxLongitudeDegrees = 180;
inline constexpr double kLowestHeightMetres = -500;
inline constexpr double kHighestHeightMetres = 9000;
inline constexpr double kLowestTwilightDegrees = -18;
inline constexpr double kHighestTwilightDegrees = 0;
inline constexpr double kClassicTwilightDegrees = -12;
inline constexpr std::string_view kClassicZoneName = "+01:00";

// The classic sky's clock, one hour ahead of UTC all year.
sky::Zone ClassicZone();

struct SkySetting {
  SkyModel model = SkyModel::kClassic;
  sky::Site site = sky::kClassicSite;
  sky::Zone zone = ClassicZone();
  double twilightDegrees = kClassicTwilightDegrees;
  sky::EpochScale epochs = sky::EpochScale::kHjd;
};

// The same model and values; zones are the same when their names are.
bool operator==(const SkySetting& a, const SkySetting& b);

std::optional<SkyModel> ParseSkyModel(std::string_view text);
std::string_view SkyModelName(SkyModel model);
std::optional<sky::EpochScale> ParseEpochScale(std::string_view text);
std::string_view EpochScaleName(sky::EpochScale scale);

}  // namespace nokturn::settings
