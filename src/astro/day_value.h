// The time scale of nokturn: every date and instant is a day value, the Julian date minus
// 2 400 000. The midnight that opens a civil date has the fraction .5, noon the fraction .0
// (1 January 1995, 0 h, is 49718.5; 17 November 1858, 0 h, is 0.5).
#pragma once

namespace nokturn::astro {

using DayValue = double;  // days, Julian date - 2 400 000

// The report clock runs one hour ahead of UT: a UT day value plus kZoneOffset is a clock instant.
inline constexpr double kZoneOffset = 1.0 / 24.0;  // days

// The constant the sky routines use for pi.
inline constexpr double kPi = 3.14159265359;

}  // namespace nokturn::astro
