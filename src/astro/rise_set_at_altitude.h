// RiseSetAtAltitude: day and month of an evening, right ascension (hours), declination and
// altitude (degrees) -> the clock hours, 0 <= h < 24, at which the star rises above and sinks
// below that altitude; or a sentinel pair, told apart by exact comparison:
//   kNeverRises  (13, 13): the star never reaches the altitude;
//   kNeverSets   (13, 11): the star never sinks below it.
// The hour angle H at the altitude h is the textbook one, cos H = (sin h - sin phi sin delta) /
// (cos phi cos delta) (J. Meeus, Astronomical Algorithms, 2nd ed. 1998, ch. 15); the sidereal time
// at midnight comes from SiderealDayOfYear alone, 0 h on 21 September.
//
// The same in two parts, for the reports, which ask it of many stars on many nights:
// AltitudeCrossingOf: right ascension, declination and altitude -> what no date changes: the
//   right ascension in radians and the hour angle at which the star crosses the altitude, or the
//   sentinel pair when it never does.
// MidnightSiderealAngle: day and month -> the sidereal angle at that date's midnight in radians,
//   the same for every star.
// RiseSetOn: the two -> RiseSetAtAltitude of that star and date, to the last bit.
// AltitudeOn: right ascension (hours), declination (degrees), the sidereal angle of a date's
//   midnight and a clock hour -> the star's altitude in degrees then, on the same sky: at
//   RiseSetOn's rise and set it is the altitude they were asked for. Clock hours past 24 (a
//   night's morning) are read with the same sidereal angle, as the reports read rise and set.
//   AltitudeTermsOf gives what it works out of the star alone, for a report that asks for many
//   altitudes of one star; AltitudeOn of those terms is the same altitude, to the last bit.
#pragma once

namespace nokturn::astro {

struct RiseSet {
  double rise = 0;  // clock hours
  double set = 0;   // clock hours
  friend bool operator==(const RiseSet&, const RiseSet&) = default;
};

inline constexpr RiseSet kNeverRises{13.0, 13.0};
inline constexpr RiseSet kNeverSets{13.0, 11.0};

struct AltitudeCrossing {
  bool crosses = false;
  RiseSet sentinel = kNeverRises;    // when it does not cross: kNeverRises or kNeverSets
  double rightAscensionRadians = 0;  // when it crosses
  double hourAngleRadians = 0;
};

RiseSet RiseSetAtAltitude(double day, double month, double rightAscensionHours, double declinationDegrees,
                          double altitudeDegrees);
AltitudeCrossing AltitudeCrossingOf(double rightAscensionHours, double declinationDegrees, double altitudeDegrees);
double MidnightSiderealAngle(double day, double month);
RiseSet RiseSetOn(const AltitudeCrossing& star, double siderealAngle);
double AltitudeOn(double rightAscensionHours, double declinationDegrees, double siderealAngle, double clockHour);

struct AltitudeTerms {
  double rightAscensionHours = 0;
  double sinePart = 0;    // sin(latitude) sin(declination)
  double cosinePart = 0;  // cos(latitude) cos(declination)
};

AltitudeTerms AltitudeTermsOf(double rightAscensionHours, double declinationDegrees);
double AltitudeOn(const AltitudeTerms& star, double siderealAngle, double clockHour);

}  // namespace nokturn::astro
