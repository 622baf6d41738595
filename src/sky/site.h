// The observer's site under the true sky: WGS84 geodetic latitude (-90 to 90, north positive),
// longitude (-180 to 180, east positive), both in degrees, and height above the ellipsoid in
// metres. kClassicSite is the classic sky's own place: 49.5 degrees north, 15 east, 0 m.
#pragma once

namespace nokturn::sky {

struct Site {
  double latitudeDegrees = 0;
  double longitudeDegrees = 0;
  double heightMetres = 0;
};

inline constexpr Site kClassicSite{49.5, 15, 0};

}  // namespace nokturn::sky
