// Ephemeris: the Earth's position and velocity about the Sun and about the solar system's
// barycentre, from ERFA's Earth ephemeris (eraEpv00, a few kilometres from 1900 to 2100 and
// coarser but smooth far from it). One evaluation of that series costs tens of microseconds, so
// the Ephemeris evaluates it on a grid of instants kEarthNodeDays apart and joins neighbouring
// nodes by cubic Hermite interpolation of position and velocity, which stays within 30 km of the
// series (0.1 ms of light time, 0.04 arcsecond of direction). It keeps the nodes it has worked
// out, so a walk through the nights of a year evaluates the series about once per four days.
// Not thread-safe: one per report.
//
// Earth: TDB instant (the TDB Julian date minus 2 400 000) -> heliocentric and barycentric
//   position (AU) and velocity (AU per day), axes of the ICRS (BCRS).
// TdbMinusTtSeconds: TT instant (day value) -> TDB - TT at the geocentre, ERFA's long series
//   worked out at the same nodes and interpolated linearly between them (within a microsecond).
// Instants beyond years 1 to 9999 are held to that range.
#pragma once

#include <array>

#include "sky/vector3.h"

namespace nokturn::sky {

struct BodyState {
  Vector3 positionAu{};
  Vector3 velocityAuPerDay{};
};

struct EarthState {
  BodyState heliocentric;
  BodyState barycentric;
};

inline constexpr double kEarthNodeDays = 4;

class Ephemeris {
 public:
  EarthState Earth(double tdbDay) const;
  double TdbMinusTtSeconds(double ttDay) const;

 private:
  struct Node {
    bool filled = false;
    long long index = 0;  // the node of instant index x kEarthNodeDays
    EarthState state;
    double tdbMinusTtSeconds = 0;
  };
  const Node& NodeAt(long long index) const;
  static long long IndexOf(double day);

  mutable std::array<Node, 4> nodes_{};
};

// Cubic Hermite interpolation between two states s0 at t0 and s1 at t0 + span (days) -> the
// state at t; a span of 0 gives s0.
BodyState Interpolated(const BodyState& s0, const BodyState& s1, double t0, double spanDays, double t);

}  // namespace nokturn::sky
