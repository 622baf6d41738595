// RiseSetAtAltitude: day and month of an evening, right ascension (hours), declination and
// altitude (degrees) -> the clock hours, 0 <= h < 24, at which the star rises above and sinks
// below that altitude; or a sentinel pair, told apart by exact comparison:
//   kNeverRises  (13, 13): the star never reaches the altitude;
//   kNeverSets   (13, 11): the star never sinks below it.
// The hour angle H at the altitude h is the textbook one, cos H = (sin h - sin phi sin delta) /
// (cos phi cos delta) (J. Meeus, Astronomical Algorithms, 2nd ed. 1998, ch. 15); the sidereal time
// at midnight comes from SiderealDayOfYear alone, 0 h on 21 September.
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
