// The minimum series, the effective duration and the marks of the one-night report.
#include "astro/minima.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/visibility.h"

namespace nokturn::astro {
namespace {

TEST(Minima, FirstMinimumFromIsTheFirstOfTheSeriesAtOrAfterTheBound) {
  const struct {
    double epoch, period, reference, bound;
  } cases[] = {
      {57675.72, 2.867343, 50002.5, 50003.0},  // an evening long before the epoch
      {45641.5135, 2.8673043, 61000.5, 61001.0}, {50000.0, 0.25, 50000.5, 50001.0},
      {50000.0, 1.0, 50000.5, 50000.5},          {50000.0, 1e300, 50000.5, 50001.0},  // a huge period
  };
  for (const auto& c : cases) {
    const MinimumElements star{c.epoch, c.period, 0};
    const DayValue t = FirstMinimumFrom(star, c.reference, c.bound);
    SCOPED_TRACE(testing::Message() << "epoch " << c.epoch << " period " << c.period << " from " << c.bound << ": got "
                                    << t);
    EXPECT_GE(t, c.bound);
    EXPECT_LT(t - c.period, c.bound);
    const double cycles = (t - kZoneOffset - c.epoch) / c.period;
    EXPECT_NEAR(cycles, std::round(cycles), 1e-6);  // a member of the series
  }
}

TEST(Minima, UnusablePeriodsAndLostPrecisionGiveNoMinimum) {
  for (const double period : {0.0, -1.0, 0.0009, std::nan(""), double{INFINITY}}) {
    EXPECT_FALSE(UsablePeriod(period)) << period;
    EXPECT_EQ(FirstMinimumFrom({50000, period, 0}, 50000.5, 51000.5), kNoMinimum) << period;
  }
  EXPECT_TRUE(UsablePeriod(kMinimumPeriodDays));
  EXPECT_EQ(FirstMinimumFrom({1e300, 0.001, 0}, 50000.5, 50001.0), kNoMinimum);
}

TEST(Minima, EffectiveDurationIsTheCatalogsOrHalfThePeriod) {
  EXPECT_EQ(EffectiveDuration({0, 2.8673, 9.6}), 9.6);
  EXPECT_EQ(EffectiveDuration({0, 3, 0}), 36);
}

TEST(Minima, TheOneStarReportTakesAQuarterOfThePeriodInstead) {
  EXPECT_EQ(StarReportDuration({0, 2.8673, 9.6}), 9.6);
  EXPECT_EQ(StarReportDuration({0, 3, 0}), 18);
  EXPECT_EQ(StarReportDuration({0, 1.5, 0}), 9);
}

TEST(Minima, CyclesOfQuadraticElements) {
  // Minima at 50000 + 2 x + 1e-6 x^2: cycle 1000 at 52001, its secondary (x 1000.5) at 52002.001.
  const CycleElements growing{50000, 2, 1e-6};
  EXPECT_EQ(MinimumOfCycle(growing, 1000), 52001);
  const struct {
    CycleElements elements;
    double phase, bound, cycle;
  } cases[] = {
      {growing, 0, 52001, 1000},  // a bound on a minimum takes it
      {growing, 0, 52001.0001, 1001},
      {growing, 0.5, 52001, 1000.5},  // the secondary after it
      {growing, 0.5, 52002.002, 1001.5},
      {{50000, 2.5, 0}, 0, 50010, 4},                // linear elements
      {{50000, 1, 1e-4}, 0, 49000, -1127},           // before the epoch, on the rising branch
      {{50000, 1, -1e-4}, 0, 52000, 2764},           // a period that shrinks towards its turn at 5000
      {{50000, 1, -1e-4}, 0, 52600, kNoCycle},       // beyond the turn at 52500: never reached
      {{50000, 1, -1e-4}, 0, 52499.9999, kNoCycle},  // so close to it that the cycles crowd
      {{50000, 0.0009, 0}, 0, 50010, kNoCycle},      // an unusable period
      {{50000, 1, std::nan("")}, 0, 50010, kNoCycle},
      {{1e300, 1, 0}, 0, 50010, kNoCycle},  // the bound too far from the epoch
  };
  for (const auto& c : cases) {
    const double cycle = FirstCycleFrom(c.elements, c.phase, c.bound);
    EXPECT_EQ(cycle, c.cycle) << "P " << c.elements.periodDays << " Q " << c.elements.quadraticDays << " phase "
                              << c.phase << " from " << c.bound;
    if (cycle != kNoCycle) {
      EXPECT_GE(MinimumOfCycle(c.elements, cycle), c.bound);
      EXPECT_LT(MinimumOfCycle(c.elements, cycle - 1), c.bound);
    }
  }
  // Stepping on stops where the next minimum would come less than kMinimumPeriodDays later.
  const CycleElements turning{50000, 1, -1e-4};
  EXPECT_EQ(NextCycle(turning, 4994), 4995);      // 0.0011 days on
  EXPECT_EQ(NextCycle(turning, 4995), kNoCycle);  // 0.0009
  EXPECT_EQ(NextCycle(growing, 1000.5), 1001.5);
}

TEST(Visibility, StarUpAtAndThroughout) {
  const struct {
    double x, rise, set;
    bool up;
  } at[] = {
      {20, 13, 13, false},         {20, 13, 35, true},        {16.26, 16.26, 31.51, true},
      {31.51, 16.26, 31.51, true}, {16, 16.26, 31.51, false}, {17, 30, 18, true},
      {18, 30, 18, true},          {25, 30, 18, false},       {30, 30, 18, true},
  };
  for (const auto& c : at) {
    EXPECT_EQ(StarUpAt(c.x, c.rise, c.set), c.up) << "x " << c.x << " R " << c.rise << " S " << c.set;
  }
  const struct {
    double a, b, rise, set;
    bool up;
  } throughout[] = {
      {17, 20, 16, 31, true}, {16, 20, 16, 31, false}, {20, 31, 16, 31, false}, {14, 17, 30, 18, true},
      {31, 34, 30, 18, true}, {17, 31, 30, 18, false}, {30, 33, 30, 18, false},
  };
  for (const auto& c : throughout) {
    EXPECT_EQ(StarUpThroughout(c.a, c.b, c.rise, c.set), c.up)
        << "a " << c.a << " b " << c.b << " R " << c.rise << " S " << c.set;
  }
}

TEST(Visibility, ClassifyMinimum) {
  constexpr double e = 18.0;  // dark from 18 to 30
  const struct {
    double h, w, rise, set;
    VisibilityMark mark;
  } cases[] = {
      {24, 1, 13, 13, VisibilityMark::kBlank},   // never reaches the altitude
      {24, 1, 13, 35, VisibilityMark::kWhole},   // never sets: the twilight alone decides
      {19, 1.5, 13, 35, VisibilityMark::kPlus},  // begins before the end of twilight
      {29, 1.5, 13, 35, VisibilityMark::kPlus},  // ends after the start of morning twilight
      {24, 18, 13, 35, VisibilityMark::kPlus},   // no catalog duration, 3-day period: never whole
      {20, 1, 20, 30, VisibilityMark::kPlus},    // up exactly at its rise, but the beginning is before it
      {21.5, 1, 20, 30, VisibilityMark::kWhole},
      {19.5, 1, 20, 30, VisibilityMark::kBlank},  // not yet risen at mid-minimum
      {25, 1, 28, 23, VisibilityMark::kBlank},    // between its set and its rise
      {21, 1, 28, 23, VisibilityMark::kWhole},    // whole before it sets
      {22.5, 1, 28, 23, VisibilityMark::kPlus},   // up at mid-minimum, set before the end
      {29, 0.5, 28, 23, VisibilityMark::kWhole},  // whole after it rises again
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyMinimum(c.h, c.w, e, c.rise, c.set), c.mark)
        << "H " << c.h << " w " << c.w << " R " << c.rise << " S " << c.set;
  }
}

TEST(Visibility, PartlySeenMinimumIsThePartInTheDarkWithTheStarUp) {
  constexpr double kFrom = 18;  // dark from 18 to 30
  constexpr double kTo = 30;
  using enum VisibilityMark;
  const struct {
    double h, w, rise, set;
    SeenPart part;
  } cases[] = {
      {17, 2, 13, 35, {kEndSeen, 18, 19}},            // the middle before the dark: its end
      {18, 2, 13, 35, {kEndSeen, 18, 20}},            // the middle at the dark's start is not in it
      {17, 2, 18.5, 35, {kEndSeen, 18.5, 19}},        // from the star's rise
      {17, 2, 19.5, 35, {kBlank, 0, 0}},              // risen only after the end
      {17, 1, 13, 35, {kBlank, 0, 0}},                // the end at the dark's start is not in it
      {17, 2, 28, 20, {kEndSeen, 18, 19}},            // up since the night began, sets at 20
      {17, 2, 18.5, 17.5, {kEndSeen, 18.5, 19}},      // set before the dark, risen again
      {31, 2, 13, 35, {kBeginningSeen, 29, 30}},      // the middle after the dark: its beginning
      {31, 2, 16, 29.5, {kBeginningSeen, 29, 29.5}},  // until the star's set
      {31, 2, 16, 28.5, {kBlank, 0, 0}},              // set before the beginning
      {31, 2, 28, 20, {kBeginningSeen, 29, 30}},      // risen again at 28, up until the night ends
      {30, 0.5, 13, 35, {kBeginningSeen, 29.5, 30}},
      {24, 2, 13, 35, {kBlank, 0, 0}},  // the middle in the dark: not this function's
      {17, 2, 13, 13, {kBlank, 0, 0}},  // never up
  };
  for (const auto& c : cases) {
    const SeenPart part = PartlySeenMinimum(c.h, c.w, kFrom, kTo, c.rise, c.set);
    SCOPED_TRACE(testing::Message() << "H " << c.h << " w " << c.w << " R " << c.rise << " S " << c.set);
    EXPECT_EQ(part.mark, c.part.mark);
    if (c.part.mark != kBlank) {
      EXPECT_EQ(part.from, c.part.from);
      EXPECT_EQ(part.to, c.part.to);
    }
  }
}

TEST(Visibility, Modes) {
  using enum VisibilityMark;
  const struct {
    VisibilityMark mark;
    std::uint8_t mode;  // the setting's number
    bool passes;
  } cases[] = {{kBlank, 0, true},   {kPlus, 0, true},          {kWhole, 0, true},  {kBlank, 1, false},
               {kPlus, 1, true},    {kWhole, 1, true},         {kBlank, 2, false}, {kPlus, 2, false},
               {kWhole, 2, true},   {kBlank, 3, false},        {kPlus, 3, true},   {kWhole, 3, true},
               {kEndSeen, 3, true}, {kBeginningSeen, 3, true}, {kWhole, 4, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(PassesVisibilityMode(c.mark, VisibilityMode{c.mode}), c.passes)
        << "mark " << static_cast<int>(c.mark) << " mode " << int{c.mode};
  }
}

}  // namespace
}  // namespace nokturn::astro
