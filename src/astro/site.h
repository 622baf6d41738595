// The observer's site, fixed: latitude 49.5 degrees north. No longitude enters anywhere.
#pragma once

namespace nokturn::astro {

inline constexpr double kObserverLatitudeRadians = 0.863937979737;  // 49.5 degrees
// 90 degrees minus the latitude: the culmination of a star on the celestial equator.
inline constexpr double kEquatorCulminationRadians = 0.706858347057;  // 40.5 degrees

}  // namespace nokturn::astro
