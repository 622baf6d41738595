// The reports allocate nothing while they run: every line is built in a fixed buffer and handed
// to the port as it is. Counted with a replaced global operator new, during reports into a port
// whose buffer is reserved beforehand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "reports/night_report.h"
#include "reports/star_report.h"
#include "reports/true_sky.h"
#include "sky/zone.h"

namespace {

bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms too (std::stable_sort's buffer in the other tests of this program), so that
// every form a delete above frees came from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace nokturn::reports {
namespace {

// Keeps the text in a buffer reserved up front, so the port itself never allocates.
class ReservedPort : public ReportPort {
 public:
  explicit ReservedPort(std::size_t capacity) { text_.reserve(capacity); }
  void ReportSink(std::string_view chunk) override {
    if (text_.size() + chunk.size() > text_.capacity()) overflowed_ = true;
    if (!overflowed_) text_.append(chunk);
  }
  bool ReportAborted() const override { return overflowed_; }
  bool DrainKeyboard(std::uint8_t) override { return false; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool overflowed_ = false;
};

// Counts the allocations made while `run` runs.
template <typename Run>
long AllocationsDuring(Run run) {
  allocations = 0;
  counting = true;
  run();
  counting = false;
  return allocations;
}

class ReportAllocations : public testing::Test {
 protected:
  void SetUp() override {
    const catalog::CatalogLoad load =
        catalog::LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat");
    ASSERT_EQ(load.stop, catalog::CatalogStop::kEndOfFile);
    ASSERT_GT(table.starCount(), 300);
  }
  catalog::StarTable table;
  ReservedPort port{8 << 20};
};

TEST_F(ReportAllocations, NoneDuringAOneNightReport) {
  const astro::DayValue first = astro::DayFromDate(1, 10, 2027);
  // Every column and every minimum of the night, so that each kind of line is written.
  using astro::VisibilityMode;
  for (const NightSettings settings : {NightSettings{20, VisibilityMode::kEveryMinimum, ColumnMode::kPeriodAndRiseSet},
                                       NightSettings{-5, VisibilityMode::kStarUp, ColumnMode::kRiseSet},
                                       NightSettings{45, VisibilityMode::kWholeOnly, ColumnMode::kNone}}) {
    EXPECT_EQ(AllocationsDuring([&] { NightRangeReport(port, table, first, first + 30, settings); }), 0);
  }
  EXPECT_FALSE(port.ReportAborted());
  EXPECT_GT(port.text().size(), 100000u);
}

TEST_F(ReportAllocations, NoneDuringAOneStarReport) {
  const astro::DayValue first = astro::DayFromDate(1, 1, 2027);
  bool found = false;
  EXPECT_EQ(AllocationsDuring([&] { found = StarReport(port, table, first, first + 365, "beta per", true, 20); }), 0);
  EXPECT_TRUE(found);
  EXPECT_FALSE(port.ReportAborted());
  EXPECT_GT(port.text().size(), 3000u);
  // Nor while the name is looked up by its key, found or not, however long it is.
  const std::string longName(200, 'x');
  for (const std::string_view name : {std::string_view("Lambda  Tau"), std::string_view(longName)}) {
    EXPECT_EQ(AllocationsDuring([&] { found = StarReport(port, table, first, first + 30, name, true, 20); }), 0)
        << name;
    EXPECT_EQ(found, name != longName) << name;
  }
}

TEST_F(ReportAllocations, NoneDuringTrueSkyReportsOnceTheZoneHasBeenRead) {
  // The zone's rules are read from tzdata on its first use; after that neither report allocates.
  const TrueSkySettings sky{{40.7, -74, 10}, *sky::ParseZone("America/New_York"), -12, sky::EpochScale::kHjd};
  const astro::DayValue first = astro::DayFromDate(25, 10, 2027);  // the clock goes back on 7 November
  NightRangeReport(port, table, first, first + 1, NightSettings{}, sky);
  using astro::VisibilityMode;
  EXPECT_EQ(AllocationsDuring([&] {
              NightRangeReport(port, table, first, first + 30,
                               NightSettings{20, VisibilityMode::kEveryMinimum, ColumnMode::kPeriodAndRiseSet}, sky);
            }),
            0);
  bool found = false;
  EXPECT_EQ(AllocationsDuring([&] { found = StarReport(port, table, first, first + 60, "beta per", true, 20, sky); }),
            0);
  EXPECT_TRUE(found);
  EXPECT_FALSE(port.ReportAborted());
}

}  // namespace
}  // namespace nokturn::reports
