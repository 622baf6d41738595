// The classic reports byte for byte, on the bundled catalog: checksums (FNV-1a, 64 bits) of the
// report bytes as the reports hand them to a port, against values recorded from the reports as
// they were written. They guard every report through work on the arithmetic beneath it, so a
// value may change only with a change that is meant to change what a classic report prints.
// To record them again after such a change, run
//   build/test_reports --gtest_filter='ReportChecksums.*'
// and copy the checksums the failures print into the tables below.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "reports/night_report.h"
#include "reports/star_report.h"

namespace nokturn::reports {
namespace {

// Folds every byte of every chunk into one checksum; never aborts, and Esc is never pressed.
class ChecksumPort : public ReportPort {
 public:
  void ReportSink(std::string_view chunk) override {
    for (const char c : chunk) {
      hash_ ^= static_cast<std::uint8_t>(c);
      hash_ *= 0x100000001b3;  // the FNV prime
    }
    bytes_ += chunk.size();
  }
  bool ReportAborted() const override { return false; }
  bool DrainKeyboard(std::uint8_t) override { return false; }

  std::uint64_t hash() const { return hash_; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325;  // the FNV offset basis
  std::size_t bytes_ = 0;
};

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
  return text;
}

class ReportChecksums : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const catalog::CatalogLoad load =
        catalog::LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat");
    ASSERT_EQ(load.stop, catalog::CatalogStop::kEndOfFile);
    ASSERT_EQ(table.starCount(), 322);
  }
  static catalog::StarTable table;
};

catalog::StarTable ReportChecksums::table;

TEST_F(ReportChecksums, TenYearsOfNightsWithEveryDarkMinimumAndEveryColumn) {
  const astro::DayValue first = astro::DayFromDate(1, 1, 2025);
  const astro::DayValue last = astro::DayFromDate(31, 12, 2034);
  ChecksumPort port;
  NightRangeReport(port, table, first, last,
                   NightSettings{20, astro::VisibilityMode::kEveryMinimum, ColumnMode::kPeriodAndRiseSet});
  EXPECT_EQ(Hex(port.hash()), "0xff5a11f5dae9ce82") << port.bytes() << " bytes";
}

TEST_F(ReportChecksums, NightsOfEveryModeAndAltitude) {
  // Each combination two months, the first nights 203 days apart from 1990 on, so that together
  // they meet every season over more than 25 years, many of them before the stars' epochs.
  const struct {
    double altitude;
    int visibility, columns;
    const char* checksum;
  } cases[] = {
      {-5, 0, 0, "0x98402c0f9c866d7e"}, {-5, 0, 1, "0x69f340bccda77718"}, {-5, 0, 2, "0x674ca3feb3ba0a8a"},
      {-5, 0, 3, "0xf3018a0c52b1530f"}, {-5, 1, 0, "0x338c38984446bdb4"}, {-5, 1, 1, "0x808de90abf69bae8"},
      {-5, 1, 2, "0xb275577feff0dccb"}, {-5, 1, 3, "0xacd8fa4a36430fff"}, {-5, 2, 0, "0x76a5ccf81ea27f9c"},
      {-5, 2, 1, "0xd740b9b3444d1a48"}, {-5, 2, 2, "0x7ddf3794cc6f9d13"}, {-5, 2, 3, "0x47530cd463d9a198"},
      {0, 0, 0, "0xd505d223f76aee0e"},  {0, 0, 1, "0x6ceec57c6bc3f82a"},  {0, 0, 2, "0x1da237ab408f329f"},
      {0, 0, 3, "0xf2d2a7465988cbb1"},  {0, 1, 0, "0x259fdd5cbe47ca0e"},  {0, 1, 1, "0xb611c2e47db00425"},
      {0, 1, 2, "0x9bcf529906f23fa9"},  {0, 1, 3, "0xab20da3512df4fab"},  {0, 2, 0, "0x375d165c8bd2a29d"},
      {0, 2, 1, "0x1261dbc422e486af"},  {0, 2, 2, "0x057e2c1ead10bcf3"},  {0, 2, 3, "0x3f891ced5f287002"},
      {20, 0, 0, "0x807bfc4db995a23e"}, {20, 0, 1, "0x3fb126fdf7a8fcf1"}, {20, 0, 2, "0x35bb749a2d74d109"},
      {20, 0, 3, "0xc6dd0d2d7c69696e"}, {20, 1, 0, "0x41a723194241608a"}, {20, 1, 1, "0xca63ab3d9ed2ca69"},
      {20, 1, 2, "0x14e2a4f4f5bcc991"}, {20, 1, 3, "0xf882aee77899c5e3"}, {20, 2, 0, "0x7da5938bc1a4ac60"},
      {20, 2, 1, "0xe80f2ee9f7f9d8df"}, {20, 2, 2, "0x12044a388fb43cea"}, {20, 2, 3, "0x35b288bc3ae36e89"},
      {35, 0, 0, "0x7c97fa63c9574111"}, {35, 0, 1, "0xf04fd16099ee3109"}, {35, 0, 2, "0x15d034a97c499f6f"},
      {35, 0, 3, "0x5f2079ef71752a09"}, {35, 1, 0, "0x45643fff5165286d"}, {35, 1, 1, "0x4ec9876a5201c469"},
      {35, 1, 2, "0xe9cf30d1cf98defd"}, {35, 1, 3, "0x7969cdbf9566cca5"}, {35, 2, 0, "0x587fc58ba9d90e76"},
      {35, 2, 1, "0x8a18a5f53e2ae00f"}, {35, 2, 2, "0x2bdabf047c4c7d1f"}, {35, 2, 3, "0x145c33415cabcfc3"},
  };
  constexpr int kNights = 61;
  constexpr int kStep = 203;  // days from one combination's first night to the next one's
  astro::DayValue first = astro::DayFromDate(1, 1, 1990);
  for (const auto& c : cases) {
    ChecksumPort port;
    NightRangeReport(port, table, first, first + kNights - 1,
                     NightSettings{c.altitude, static_cast<astro::VisibilityMode>(c.visibility),
                                   static_cast<ColumnMode>(c.columns)});
    EXPECT_EQ(Hex(port.hash()), c.checksum) << "altitude " << c.altitude << ", visibility " << c.visibility
                                            << ", columns " << c.columns << ": " << port.bytes() << " bytes";
    first += kStep;
  }
}

TEST_F(ReportChecksums, EveryStarsMinima) {
  const struct {
    double from[3], to[3];
    bool allMinima;
    double altitude;
    const char* checksum;
  } cases[] = {
      {{1, 1, 2026}, {31, 12, 2027}, true, 20, "0x43d063a734a7d549"},
      {{1, 1, 2026}, {31, 12, 2027}, true, 35, "0x8f24615779db4727"},
      {{1, 1, 2027}, {31, 12, 2027}, false, -5, "0x7d368e84975e1366"},
      {{1, 1, 2027}, {31, 12, 2027}, false, 0, "0x754f8c18c3e22f3c"},
      {{1, 1, 2027}, {31, 12, 2027}, false, 20, "0xd04d6a86461aee1a"},
      {{1, 1, 2027}, {31, 12, 2027}, false, 35, "0x5f1f286c35325eed"},
  };
  for (const auto& c : cases) {
    const astro::DayValue first = astro::DayFromDate(c.from[0], c.from[1], c.from[2]);
    const astro::DayValue last = astro::DayFromDate(c.to[0], c.to[1], c.to[2]);
    ChecksumPort port;
    for (int i = 1; i <= table.starCount(); ++i) {
      ASSERT_TRUE(StarReport(port, table, first, last, table.star(i).name.view(), c.allMinima, c.altitude)) << i;
    }
    EXPECT_EQ(Hex(port.hash()), c.checksum) << (c.allMinima ? "every minimum" : "visible minima") << ", altitude "
                                            << c.altitude << ": " << port.bytes() << " bytes";
  }
}

}  // namespace
}  // namespace nokturn::reports
