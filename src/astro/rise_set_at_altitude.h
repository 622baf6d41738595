// RiseSetAtAltitude: day and month of an evening, right ascension (hours), declination and
// altitude (degrees) -> the clock hours, 0 <= h < 24, at which the star rises above and sinks
// below that altitude; or a sentinel pair, told apart by exact comparison:
//   kNeverRises  (13, 13): the star never reaches the altitude;
//   kNeverSets   (13, 11): the star never sinks below it.
// Sidereal time comes from the day of the year INT((month - 1) x 30.6001) + day alone.
#pragma once

namespace nokturn::astro {

struct RiseSet {
  double rise = 0;  // clock hours
  double set = 0;   // clock hours
  friend bool operator==(const RiseSet&, const RiseSet&) = default;
};

inline constexpr RiseSet kNeverRises{13.0, 13.0};
inline constexpr RiseSet kNeverSets{13.0, 11.0};

RiseSet RiseSetAtAltitude(double day, double month, double rightAscensionHours, double declinationDegrees,
                          double altitudeDegrees);

}  // namespace nokturn::astro
