// The order in which a night's minima reach a writer: the table's, star by star, as the one-night
// report has always listed them, or by the time of their middle, so that a plan reads from dusk
// to dawn.
//
// WalkNightInOrder: WalkNightMinima (night_walk.h) in that order. By time the night's minima are
//   gathered in `gathered`, which the caller keeps from night to night so that it grows once,
//   and handed on by their middle; minima with the same middle keep the table's order. In the
//   table's order nothing is gathered.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "astro/visibility.h"
#include "catalog/star_table.h"
#include "reports/night_walk.h"

namespace nokturn::reports {

enum class NightOrder : std::uint8_t { kCatalog, kTime };

template <class Sky, class Visit>
void WalkNightInOrder(Sky& sky, const catalog::StarTable& table, const typename Sky::Night& night, MinimaChoice choice,
                      NightOrder order, std::vector<NightMinimum>& gathered, Visit&& visit) {
  if (order == NightOrder::kCatalog) {
    WalkNightMinima(sky, table, night, choice, visit);
    return;
  }
  gathered.clear();
  WalkNightMinima(sky, table, night, choice, [&gathered](const NightMinimum& m) { gathered.push_back(m); });
  std::stable_sort(gathered.begin(), gathered.end(),
                   [](const NightMinimum& a, const NightMinimum& b) { return a.nightHour < b.nightHour; });
  for (const NightMinimum& m : gathered) visit(m);
}

}  // namespace nokturn::reports
