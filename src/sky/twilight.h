// TwilightOfNight: the twilight limits of a night (night_sky.h) and a twilight altitude
// (degrees; -18 to 0 in use) -> where the Sun's centre crosses that altitude in the night's
// window, each crossing found on its own to about 0.01 s:
//   evening: the first downward crossing in the window;
//   morning: the first upward crossing after the evening one, or, without an evening crossing,
//     the first upward crossing in the window;
// either kNoInstant when there is none. The night's kind and its dark part follow:
//   kDark         evening and morning: dark from evening to morning;
//   kEveningOnly  the Sun sinks and stays below until the window ends (the evening a polar night
//                 begins): dark from evening to the window's end;
//   kMorningOnly  below at the window's start until it rises (the morning a polar night ends):
//                 dark from the window's start to morning;
//   kWhite        the Sun stays above the altitude all through the window: no dark part
//                 (darkFrom and darkTo are kNoInstant);
//   kPolar        the Sun stays below all through the window: dark from start to end.
// A window that is out of step with the Sun (a zone far from the site's solar time) may hold a
// dark stretch before the first upward crossing and another after the evening one: the dark
// part is the one that begins with the evening crossing.
// Nothing here loops without bound: the window is cut at the Sun's culminations, and each piece,
// on which the altitude rises or falls throughout, holds at most one crossing.
#pragma once

#include "sky/night_sky.h"

namespace nokturn::sky {

enum class NightKind { kDark, kEveningOnly, kMorningOnly, kWhite, kPolar };

struct SunNight {
  NightKind kind = NightKind::kDark;
  double eveningUtcDay = 0;
  double morningUtcDay = 0;
  double darkFromUtcDay = 0;
  double darkToUtcDay = 0;
};

SunNight TwilightOfNight(const NightSky& night, double twilightAltitudeDegrees);

}  // namespace nokturn::sky
