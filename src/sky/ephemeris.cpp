/*
 * Answers a query by blending the two grid nodes around the instant. IndexOf picks the node at or
 * before it, and NodeAt supplies that node and the next, running the ERFA series only when the
 * slot holds another node. Earth and TdbMinusTtSeconds share the four slots, so either call can
 * fill nodes for the other.
 */
#include "sky/ephemeris.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "sky/instant.h"

namespace nokturn::sky {

namespace {

EarthState EarthFromSeries(double tdbDay) {
  double helio[2][3];
  double bary[2][3];
  // Status 1 only warns that the instant lies outside 1900-2100.
  eraEpv00(2400000.0, tdbDay, helio, bary);
  EarthState s;
  for (int i = 0; i < 3; ++i) {
    s.heliocentric.positionAu[i] = helio[0][i];
    s.heliocentric.velocityAuPerDay[i] = helio[1][i];
    s.barycentric.positionAu[i] = bary[0][i];
    s.barycentric.velocityAuPerDay[i] = bary[1][i];
  }
  return s;
}

}  // namespace

BodyState Interpolated(const BodyState& s0, const BodyState& s1, double t0, double spanDays, double t) {
  // Written as a negation so that a NaN span gives s0 too.
  if (!(spanDays > 0)) return s0;
  // Quarter way, u = 0.25: h00 = 0.84375 and h01 = 0.15625, which sum to 1.
  const double u = (t - t0) / spanDays;
  const double u2 = u * u;
  const double u3 = u2 * u;
  const double h00 = 2 * u3 - 3 * u2 + 1;
  const double h10 = u3 - 2 * u2 + u;
  const double h01 = -2 * u3 + 3 * u2;
  const double h11 = u3 - u2;
  // Derivatives of the basis by u; divided by the span they are per day.
  const double d00 = (6 * u2 - 6 * u) / spanDays;
  const double d10 = 3 * u2 - 4 * u + 1;
  const double d01 = (-6 * u2 + 6 * u) / spanDays;
  const double d11 = 3 * u2 - 2 * u;
  BodyState s;
  for (int i = 0; i < 3; ++i) {
    const double p0 = s0.positionAu[i];
    const double p1 = s1.positionAu[i];
    // The basis works in u, so velocities become AU per span here and are divided back below.
    const double v0 = s0.velocityAuPerDay[i] * spanDays;
    const double v1 = s1.velocityAuPerDay[i] * spanDays;
    s.positionAu[i] = h00 * p0 + h10 * v0 + h01 * p1 + h11 * v1;
    s.velocityAuPerDay[i] = d00 * p0 + d10 * v0 / spanDays + d01 * p1 + d11 * v1 / spanDays;
  }
  return s;
}

const Ephemeris::Node& Ephemeris::NodeAt(long long index) const {
  // The low two bits choose the slot: 25 and 26 go to slots 1 and 2, while 29 replaces 25.
  // Neighbours therefore never evict each other.
  Node& node = nodes_[static_cast<std::size_t>(index & 3)];
  if (!node.filled || node.index != index) {
    const double day = static_cast<double>(index) * kEarthNodeDays;
    node.filled = true;
    node.index = index;
    node.state = EarthFromSeries(day);
    // Whole days here begin at noon, hence the half-day shift to get the fraction since midnight;
    // the zeros place the observer at the geocentre.
    node.tdbMinusTtSeconds = eraDtdb(2400000.0, day, day - 0.5 - std::floor(day - 0.5), 0.0, 0.0, 0.0);
  }
  return node;
}

long long Ephemeris::IndexOf(double day) {
  // NaN needs its own branch: clamp would pass it on, and converting it to an integer is
  // undefined.
  const double t = std::isnan(day) ? kFirstUtcDay : std::clamp(day, kFirstUtcDay, kLastUtcDay);
  return static_cast<long long>(std::floor(t / kEarthNodeDays));
}

EarthState Ephemeris::Earth(double tdbDay) const {
  const long long index = IndexOf(tdbDay);
  const EarthState a = NodeAt(index).state;
  const EarthState& b = NodeAt(index + 1).state;
  const double t0 = static_cast<double>(index) * kEarthNodeDays;
  const double t = std::isnan(tdbDay) ? kFirstUtcDay : std::clamp(tdbDay, kFirstUtcDay, kLastUtcDay);
  return {Interpolated(a.heliocentric, b.heliocentric, t0, kEarthNodeDays, t),
          Interpolated(a.barycentric, b.barycentric, t0, kEarthNodeDays, t)};
}

double Ephemeris::TdbMinusTtSeconds(double ttDay) const {
  const long long index = IndexOf(ttDay);
  const double a = NodeAt(index).tdbMinusTtSeconds;
  const double b = NodeAt(index + 1).tdbMinusTtSeconds;
  const double t = std::isnan(ttDay) ? kFirstUtcDay : std::clamp(ttDay, kFirstUtcDay, kLastUtcDay);
  // Day 101 has index 25, whose node is day 100, so u = 0.25.
  const double u = (t - static_cast<double>(index) * kEarthNodeDays) / kEarthNodeDays;
  return a + (b - a) * u;
}

}  // namespace nokturn::sky
