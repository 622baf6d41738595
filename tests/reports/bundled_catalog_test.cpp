// The bundled catalog against katal_without_groups.dat, the same catalog as it was before its
// lines held the group with the exact position: every star keeps every classic field, and the
// classic reports of the two files are the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "reports/night_report.h"
#include "reports/star_report.h"

namespace nokturn::reports {
namespace {

class BundledCatalog : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string dir(NOKTURN_SOURCE_DIR);
    const catalog::CatalogLoad load = catalog::LoadCatalogFile(bundled, dir + "data/katal.dat");
    ASSERT_EQ(load.stop, catalog::CatalogStop::kEndOfFile);
    ASSERT_TRUE(load.groupProblems.empty());
    ASSERT_EQ(catalog::LoadCatalogFile(before, dir + "tests/reports/katal_without_groups.dat").stop,
              catalog::CatalogStop::kEndOfFile);
    ASSERT_EQ(bundled.starCount(), 322);
    ASSERT_EQ(before.starCount(), 322);
  }
  static catalog::StarTable bundled;
  static catalog::StarTable before;
};

catalog::StarTable BundledCatalog::bundled;
catalog::StarTable BundledCatalog::before;

// The line on which two report texts part, for a failure's message: megabytes of text would
// say nothing.
std::string FirstDifference(const std::string& a, const std::string& b) {
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
  const std::size_t start = a.rfind('\r', static_cast<std::size_t>(at)) + 1;  // 0 on the first line
  const auto line = [start](const std::string& text) { return text.substr(start, text.find('\r', start) - start); };
  return "\"" + line(a) + "\" against \"" + line(b) + "\"";
}

TEST_F(BundledCatalog, EveryStarKeepsItsClassicFieldsAndGainsOnlyItsExactPosition) {
  for (int i = 1; i <= bundled.starCount(); ++i) {
    const catalog::StarRecord& now = bundled.star(i);
    const catalog::StarRecord& then = before.star(i);
    SCOPED_TRACE(std::string(then.name.view()));
    EXPECT_EQ(now.name.view(), then.name.view());
    EXPECT_EQ(now.magMax, then.magMax);
    EXPECT_EQ(now.magMin, then.magMin);
    EXPECT_EQ(now.epoch, then.epoch);
    EXPECT_EQ(now.period, then.period);
    EXPECT_EQ(now.duration, then.duration);
    EXPECT_EQ(now.rightAscension, then.rightAscension);
    EXPECT_EQ(now.declination, then.declination);
    EXPECT_EQ(now.kb, then.kb);
    // No scale: one would move the star's classic minima.
    EXPECT_EQ(now.given, catalog::kGivenPosition);
    // The coarse position is the exact one rounded: to 0.01 hour, and to the degree.
    const catalog::StarExtension& exact = bundled.extension(i);
    EXPECT_NEAR(exact.rightAscensionHours, then.rightAscension, 0.005 + 1e-9);
    EXPECT_NEAR(exact.declinationDegrees, then.declination, 0.5 + 1e-9);
  }
}

TEST_F(BundledCatalog, TheClassicReportsAreTheSameBytes) {
  const astro::DayValue first = astro::DayFromDate(1, 1, 2027);
  const astro::DayValue last = astro::DayFromDate(31, 12, 2027);
  for (int visibility = 0; visibility < 3; ++visibility) {
    for (int columns = 0; columns < 4; ++columns) {
      const NightSettings settings{20, static_cast<astro::VisibilityMode>(visibility),
                                   static_cast<ColumnMode>(columns)};
      MemoryReportPort now;
      MemoryReportPort then;
      NightRangeReport(now, bundled, first, last, settings);
      NightRangeReport(then, before, first, last, settings);
      EXPECT_TRUE(now.text() == then.text())
          << "visibility " << visibility << ", columns " << columns << ", " << FirstDifference(now.text(), then.text());
    }
  }
  MemoryReportPort now;
  MemoryReportPort then;
  for (int i = 1; i <= bundled.starCount(); ++i) {
    ASSERT_TRUE(StarReport(now, bundled, first, last, bundled.star(i).name.view(), true, 20));
    ASSERT_TRUE(StarReport(then, before, first, last, before.star(i).name.view(), true, 20));
  }
  EXPECT_TRUE(now.text() == then.text()) << FirstDifference(now.text(), then.text());
}

}  // namespace
}  // namespace nokturn::reports
