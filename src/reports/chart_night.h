// One night as the charts draw it (night_chart.h, chart_svg.h): the minima of the walk of
// night_walk.h, each with its star's rise and set, in the order of their middles, and what the
// axis needs of the night: its window and dark part on the night-hour axis and how they are read
// on the report's clock.
//
// ChartNightOf: the frame of a night of either sky, without its minima.
// CollectChartNight: the night's frame and the minima of the walk (the visibility mode, the
//   secondary minima when chosen, the Moon's limit of a sky that watches it), sorted by the middle
//   (minima with the same middle in table order). The rows keep their room from one night to the
//   next.
// WatchMoonAsReport: has the true sky watch the Moon as the one-night report does: minima near it
//   marked, or left out beyond the settings' distance.
// ClockHours: clock hours from the midnight that opens the evening date at a night hour (24 to
//   48 on the day after), the changes of the zone's offset taken into account.
// ForEachHourTick: the night hours in [from, to) at which the clock shows a whole hour that is a
//   multiple of `stepHours` (a divisor of 24), with that hour of the day (0 to 23), in time order.
//   Where the clock goes back an hour, its hour comes twice; where it goes forward, one is missed.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "astro/day_value.h"
#include "astro/night.h"
#include "astro/visibility.h"
#include "catalog/star_table.h"
#include "reports/classic_sky.h"
#include "reports/night_report.h"
#include "reports/night_walk.h"
#include "reports/true_sky.h"
#include "sky/twilight.h"

namespace nokturn::reports {

// From `fromNightHour` on, clock hours are night hours plus `shiftHours`.
struct ChartClock {
  double fromNightHour = -std::numeric_limits<double>::infinity();
  double shiftHours = 0;
};

struct ChartNight {
  astro::DayValue eveningDate = 0;
  bool covered = true;  // false beyond the years the true sky is made for
  sky::NightKind kind = sky::NightKind::kDark;
  double windowFrom = 12;  // the night's window, night hours
  double windowTo = 36;
  double evening = kNoHour;  // the twilight limits, night hours; kNoHour where the night has none
  double morning = kNoHour;
  double darkFrom = kNoHour;  // the dark part, night hours; none when darkFrom >= darkTo
  double darkTo = -kNoHour;
  int clockCount = 1;
  std::array<ChartClock, kMostClockChanges + 1> clock{};
  std::vector<NightMinimum> rows;

  bool HasDark() const { return darkFrom < darkTo; }
};

inline void FrameOf(const NightTerms& night, ChartNight& chart) {
  chart.eveningDate = night.eveningDate;
  chart.covered = true;
  chart.kind = sky::NightKind::kDark;
  chart.windowFrom = 12;
  chart.windowTo = 36;
  chart.evening = astro::ToNightHour(night.twilight.evening);
  chart.morning = astro::MorningNightHour(night.twilight.evening);
  chart.darkFrom = chart.evening;
  chart.darkTo = chart.morning;
  chart.clockCount = 1;
  chart.clock[0] = ChartClock{};
}

inline void FrameOf(const TrueNight& night, ChartNight& chart) {
  chart.eveningDate = night.eveningDate;
  chart.covered = night.covered;
  chart.kind = night.kind;
  chart.windowFrom = 12;
  chart.windowTo = night.endNightHour;
  chart.evening = night.eveningNightHour;
  chart.morning = night.morningNightHour;
  chart.darkFrom = night.darkFrom;
  chart.darkTo = night.darkTo;
  chart.clockCount = 1;
  chart.clock[0] = ChartClock{-std::numeric_limits<double>::infinity(), night.shiftBefore};
  for (int k = 0; k < night.clockChanges; ++k) {
    const ClockChange& change = night.clockChange[static_cast<std::size_t>(k)];
    chart.clock[static_cast<std::size_t>(chart.clockCount++)] = ChartClock{change.nightHour, change.shiftHours};
  }
}

template <class Sky>
void CollectChartNight(Sky& sky, const catalog::StarTable& table, const typename Sky::Night& night,
                       const MinimaChoice& choice, ChartNight& chart) {
  FrameOf(night, chart);
  chart.rows.clear();
  WalkNightMinima(sky, table, night, choice, [&chart](const NightMinimum& minimum) { chart.rows.push_back(minimum); });
  // The walk goes star by star in table order: the star breaks a tie. A plain sort needs no
  // buffer of its own, as the rest of the walk needs no allocation once the rows have their room.
  std::sort(chart.rows.begin(), chart.rows.end(), [](const NightMinimum& a, const NightMinimum& b) {
    return a.nightHour < b.nightHour || (a.nightHour == b.nightHour && a.starIndex < b.starIndex);
  });
}

inline void WatchMoonAsReport(TrueSky& sky, const NightSettings& settings) {
  const bool leaveOut = settings.moonDistanceDegrees > 0;
  sky.WatchMoon(leaveOut ? settings.moonDistanceDegrees : kMoonMarkDegrees, leaveOut);
}

inline double ClockHours(const ChartNight& chart, double nightHour) {
  double shift = chart.clock[0].shiftHours;
  for (int k = 1; k < chart.clockCount; ++k) {
    if (nightHour >= chart.clock[static_cast<std::size_t>(k)].fromNightHour) {
      shift = chart.clock[static_cast<std::size_t>(k)].shiftHours;
    }
  }
  return nightHour + shift;
}

// The instant of a change is known to about a millisecond, after it: an hour that the change
// itself shows belongs to the clock after it.
inline constexpr double kClockChangeToleranceHours = 1e-5;

template <class Visit>
void ForEachHourTick(const ChartNight& chart, double from, double to, int stepHours, Visit&& visit) {
  const double step = stepHours;
  for (int k = 0; k < chart.clockCount; ++k) {
    const ChartClock& clock = chart.clock[static_cast<std::size_t>(k)];
    const double segmentFrom = std::max(from, clock.fromNightHour - kClockChangeToleranceHours);
    const double segmentTo =
        k + 1 < chart.clockCount
            ? std::min(to, chart.clock[static_cast<std::size_t>(k + 1)].fromNightHour - kClockChangeToleranceHours)
            : to;
    for (double hour = std::ceil((segmentFrom + clock.shiftHours) / step) * step; hour - clock.shiftHours < segmentTo;
         hour += step) {
      const double dayHour = std::fmod(hour, 24.0);
      visit(hour - clock.shiftHours, static_cast<int>(dayHour < 0 ? dayHour + 24 : dayHour));
    }
  }
}

}  // namespace nokturn::reports
