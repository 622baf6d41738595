// Stars whose catalog lines give more than linear elements and a coarse place, in the reports
// under both skies: secondary minima, minima seen only in part (visibility mode 3), quadratic
// elements, a star's own epoch scale and its exact position. The golden lines are placed by hand:
// a secondary minimum at its phase of the cycle, the part of a minimum that can be watched
// against the twilight and the rise and set that the same report prints. The light time and the
// rise and set of a star near the pole come from the astropy tables of tests/sky/reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "true_sky_fixture.h"

namespace nokturn::reports::truesky {
namespace {

using astro::DayFromDate;
using astro::VisibilityMode;

const std::string kHeading =
    "    HVEZDA   KB     T1       T0       T2         MAX    MIN       P       D      Vychod  Zapad";
const std::string kSeparator(94, '-');
constexpr char kSecondaryMark = '\xfd';

NightSettings Every(VisibilityMode mode, bool secondary, ColumnMode columns = ColumnMode::kPeriodAndRiseSet) {
  return {20, mode, columns, secondary};
}

std::vector<std::string> ClassicLines(const catalog::StarTable& table, astro::DayValue first, astro::DayValue last,
                                      const NightSettings& settings) {
  MemoryReportPort port;
  NightRangeReport(port, table, first, last, settings);
  return LinesOf(port.text());
}

// The lines of a night's minima, after its date line, empty line, heading and separator.
std::vector<std::string> MinimumLines(const std::vector<std::string>& lines, std::size_t head = 4) {
  return {lines.begin() + static_cast<std::ptrdiff_t>(head), lines.end()};
}

std::string T0(const std::string& line) { return line.substr(28, 5); }

// The night of 24 December 2026 under the classic sky: twilight 17.23 - 06.36.
const astro::DayValue kChristmasEve = DayFromDate(24, 12, 2026);

// SEC Cyg: primary minima at 58998.292 + 2.4 E; its secondary ones at phase 0.42 last 3.5 h and
// go down to 10.3: cycle 1000.42 falls at 61399.300 UT, 20.12 on the clock of 24 December, and no
// primary minimum falls in that night. ECL Lyr (no group): primary minima at 19.00 and 07.00
// on the clock, secondary ones at phase 0.5, 01.00, when Lyra is below 20 degrees.
const std::string kSecondaryStars =
    "SEC  Cyg 9.0 9.8 58998.292 2.4 3.0 20.7 45 1 {ph2=0.42 d2=3.5 min2=10.3}\r\n"
    "ECL  Lyr 9.1 9.9 61399.2502 0.5 2.0 18.9 40 2\r\n";

TEST(SecondaryMinima, ListedAtTheirPhaseWithTheirMarkDurationAndDepth) {
  const catalog::StarTable table = TableOf(kSecondaryStars);
  EXPECT_EQ(MinimumLines(ClassicLines(table, kChristmasEve, kChristmasEve, Every(VisibilityMode::kEveryMinimum, true))),
            (std::vector<std::string>{
                "\xfe\xfdSEC  Cyg   1     18.27    20.12    21.57       9.0   10.3      2.40    3.5      6.45   22.04",
                "+ ECL  Lyr   2     18.00    19.00    20.00       9.1    9.9      0.50    2.0      5.29   19.44",
                // No min2 in its line: the MIN column is left blank, not the primary's.
                " \xfd"
                "ECL  Lyr   2     00.00    01.00    02.00       9.1             0.50    2.0      5.29   19.44",
            }));
  // Off by default: only the primary minima.
  EXPECT_EQ(
      MinimumLines(ClassicLines(table, kChristmasEve, kChristmasEve, Every(VisibilityMode::kEveryMinimum, false))),
      (std::vector<std::string>{
          "+ ECL  Lyr   2     18.00    19.00    20.00       9.1    9.9      0.50    2.0      5.29   19.44"}));
}

TEST(SecondaryMinima, UnderTheTrueSkyOnTheZonesClock) {
  // Prague's summer clock (UTC+2), epochs read as JD: TSEC Cyg's cycle 500.35 at 22:30:26 UTC on
  // 20 June 2026, 00.30 on the clock of the next day, lasting 2 h.
  const catalog::StarTable table =
      TableOf("TSEC Cyg 9.0 9.8 60111.6678 2.2 3.0 20.7 45 1 {ph2=0.35 d2=2.0 min2=10.1}\r\n");
  const astro::DayValue night = DayFromDate(20, 6, 2026);
  const TrueSkySettings sky = SkyAt(49.5, 15, 0, "Europe/Prague");
  EXPECT_EQ(NightLines(table, night, night, Every(VisibilityMode::kStarUp, true, ColumnMode::kRiseSet), sky),
            (std::vector<std::string>{
                "        MISTO 49.5 s.s. 15 v.d. 0 m   PASMO Europe/Prague   SLUNCE h=-12   EPOCHY JD",
                "        SO  20/21.06.2026        SOUMRAK   22.57 - 03.06       h=20",
                "        MESIC 0.40  nad obzorem 22.57 - 00.32",
                "",
                "    HVEZDA   KB     T1       T0       T2         MAX    MIN     Vychod  Zapad",
                std::string(77, '-'),
                "\xfe\xfdTSEC Cyg   1     23.30    00.30    01.30       9.0   10.1     20.05   11.26",
            }));
}

// Removes the lines whose first two columns `drop` picks.
template <class Drop>
std::vector<std::string> Without(std::vector<std::string> lines, Drop drop) {
  std::erase_if(lines, [&](const std::string& line) { return line.size() > 2 && drop(line[0], line[1]); });
  return lines;
}

TEST(SecondaryMinima, ThePrimaryLinesAreThoseOfTheReportWithout) {
  // The bundled catalog over a year of nights under both skies: taking the secondary minima's
  // lines out of the report leaves the report without them, byte for byte.
  catalog::StarTable table;
  ASSERT_EQ(catalog::LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat").stop,
            catalog::CatalogStop::kEndOfFile);
  const TrueSkySettings prague = SkyAt(50.08, 14.42, 235, "Europe/Prague", -12, sky::EpochScale::kHjd);
  const auto secondary = [](char, char kind) { return kind == kSecondaryMark; };
  std::size_t secondaries = 0;
  for (astro::DayValue night = DayFromDate(3, 1, 2027); night < DayFromDate(1, 1, 2028); night += 29) {
    for (const VisibilityMode mode : {VisibilityMode::kEveryMinimum, VisibilityMode::kStarUp}) {
      const std::vector<std::string> classic = ClassicLines(table, night, night, Every(mode, true));
      EXPECT_EQ(Without(classic, secondary), ClassicLines(table, night, night, Every(mode, false)));
      const std::vector<std::string> trueSky = NightLines(table, night, night, Every(mode, true), prague);
      EXPECT_EQ(Without(trueSky, secondary), NightLines(table, night, night, Every(mode, false), prague));
      secondaries += classic.size() - Without(classic, secondary).size();
    }
  }
  EXPECT_GT(secondaries, 500u);
}

// Circumpolar stars whose minima fall at 16.50 (PART Cep) and 07.00 (DAWN Cep) on the clock of
// 24 and 25 December, lasting 3 h; SET Ori's at 07.30 lasts 10 h and begins at 02.30, before
// Orion sets below 20 degrees. With ECL Lyr, whose minimum at 07.00 begins at 06.00.
const std::string kPartlySeenStars =
    "ECL  Lyr 9.1 9.9 61399.2502 0.5 2.0 18.9 40 2\r\n"
    "PART Cep 9.0 9.8 61399.16 3.0 3.0 2.0 80 1\r\n"
    "DAWN Cep 9.0 9.8 61399.7504 3.0 3.0 8.0 80 1\r\n"
    "SET  Ori 9.0 9.8 61399.7709 5.0 10.0 5.6 0 1\r\n";

TEST(PartlySeenMinima, ModeThreeListsThemWithThePartThatCanBeWatched) {
  const catalog::StarTable table = TableOf(kPartlySeenStars);
  const std::vector<std::string> lines =
      ClassicLines(table, kChristmasEve, kChristmasEve, Every(VisibilityMode::kWithPartial, false));
  EXPECT_EQ(lines[0], "        CT  24/25.12.2026        SOUMRAK   17.23 - 06.36       h=20");
  EXPECT_EQ(MinimumLines(lines),
            (std::vector<std::string>{
                "+ ECL  Lyr   2     18.00    19.00    20.00       9.1    9.9      0.50    2.0      5.29   19.44",
                // From its beginning to the start of morning twilight.
                ") ECL  Lyr   2     06.00    07.00    06.36       9.1    9.9      0.50    2.0      5.29   19.44",
                // From the end of evening twilight to its end.
                "( PART Cep   1     17.23    16.50    18.20       9.0    9.8      3.00    3.0     nezapadajici",
                ") DAWN Cep   1     05.30    07.00    06.36       9.0    9.8      3.00    3.0     nezapadajici",
                // From its beginning to the star's set.
                ") SET  Ori   1     02.30    07.30    03.13       9.0    9.8      5.00   10.0     19.29    3.13",
            }));
  // The other modes list none of them.
  for (const VisibilityMode mode :
       {VisibilityMode::kEveryMinimum, VisibilityMode::kStarUp, VisibilityMode::kWholeOnly}) {
    for (const std::string& line : ClassicLines(table, kChristmasEve, kChristmasEve, Every(mode, false))) {
      EXPECT_TRUE(line.empty() || (line[0] != '(' && line[0] != ')')) << int(mode) << ": " << line;
    }
  }
}

TEST(PartlySeenMinima, UnderTheTrueSkyAgainstItsTwilight) {
  // 20 June 2026 in Prague's summer time: dark from 22.57 to 03.06; minima of 3 h at 22.20 and
  // 03.40.
  const catalog::StarTable table = TableOf(
      "TPRT Cep 9.0 9.8 61212.3475 3.0 3.0 2.0 80 1\r\n"
      "TDWN Cep 9.0 9.8 61212.5697 3.0 3.0 8.0 80 1\r\n");
  const astro::DayValue night = DayFromDate(20, 6, 2026);
  const std::vector<std::string> lines =
      NightLines(table, night, night, Every(VisibilityMode::kWithPartial, false, ColumnMode::kRiseSet),
                 SkyAt(49.5, 15, 0, "Europe/Prague"));
  ASSERT_EQ(lines.size(), kFirstStarLine + 2);
  EXPECT_EQ(lines[1], "        SO  20/21.06.2026        SOUMRAK   22.57 - 03.06       h=20");
  EXPECT_EQ(MinimumLines(lines, kFirstStarLine),
            (std::vector<std::string>{
                "( TPRT Cep   1     22.57    22.20    23.50       9.0    9.8     nezapadajici",
                ") TDWN Cep   1     02.10    03.40    03.06       9.0    9.8     nezapadajici",
            }));
}

TEST(PartlySeenMinima, ModeThreeIsModeOneWithThem) {
  // The bundled catalog over a year under both skies, secondary minima too: taking the partly
  // seen minima's lines out of mode 3 leaves mode 1, byte for byte.
  catalog::StarTable table;
  ASSERT_EQ(catalog::LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat").stop,
            catalog::CatalogStop::kEndOfFile);
  const TrueSkySettings oslo = SkyAt(59.91, 10.75, 20, "Europe/Oslo", -12, sky::EpochScale::kHjd);
  const auto partly = [](char mark, char) { return mark == '(' || mark == ')'; };
  std::size_t partlySeen = 0;
  for (astro::DayValue night = DayFromDate(10, 1, 2027); night < DayFromDate(1, 1, 2028); night += 31) {
    for (const bool secondary : {false, true}) {
      const std::vector<std::string> classic =
          ClassicLines(table, night, night, Every(VisibilityMode::kWithPartial, secondary));
      EXPECT_EQ(Without(classic, partly), ClassicLines(table, night, night, Every(VisibilityMode::kStarUp, secondary)));
      const std::vector<std::string> trueSky =
          NightLines(table, night, night, Every(VisibilityMode::kWithPartial, secondary), oslo);
      EXPECT_EQ(Without(trueSky, partly),
                NightLines(table, night, night, Every(VisibilityMode::kStarUp, secondary), oslo));
      partlySeen += classic.size() - Without(classic, partly).size();
    }
  }
  EXPECT_GT(partlySeen, 200u);
}

TEST(QuadraticElements, MinimaFallAtEpochPlusPeriodTimesCyclePlusQTimesItsSquare) {
  // Q = 5e-8 d over 20 000 cycles moves the minima by 20 days, some 29 cycles: cycle 20000 falls
  // at 47379.345 + 0.7 x 20000 + 5e-8 x 20000^2 = 61399.345 UT, 21.16 on the clock of 24 December
  // 2026; its secondary minimum, cycle 20000.5, at 61399.696 UT, 05.42 the next morning. The same
  // star without the term has its minima elsewhere.
  const catalog::StarTable table = TableOf(
      "QUAD Aur 9.0 9.8 47379.345 0.7 2.0 5.0 40 1 {q=5e-8}\r\n"
      "LINE Aur 9.0 9.8 47379.345 0.7 2.0 5.0 40 1\r\n");
  const NightSettings settings = Every(VisibilityMode::kEveryMinimum, true, ColumnMode::kNone);
  const std::vector<std::string> expected = {
      "\xfe QUAD Aur   1     20.16    21.16    22.16       9.0    9.8",
      "+\xfdQUAD Aur   1     04.42    05.42    06.42       9.0       ",
      "\xfe\xfdLINE Aur   1     19.04    20.04    21.04       9.0       ",
      "\xfe LINE Aur   1     03.28    04.28    05.28       9.0    9.8",
  };
  EXPECT_EQ(MinimumLines(ClassicLines(table, kChristmasEve, kChristmasEve, settings)), expected);
  // The true sky at the classic sky's place and clock, JD epochs: the same instants, the evening
  // ones marked near the full Moon.
  std::vector<std::string> nearTheMoon = expected;
  nearTheMoon[0][16] = 'M';
  nearTheMoon[2][16] = 'M';
  EXPECT_EQ(MinimumLines(NightLines(table, kChristmasEve, kChristmasEve, settings, SkyAt(49.5, 15, 0, "+01:00")),
                         kFirstStarLine),
            nearTheMoon);
  // And the one-star report: cycles 19998 to 20001, 1.4 minutes apart from period to period more.
  MemoryReportPort port;
  ASSERT_TRUE(StarReport(port, table, DayFromDate(23, 12, 2026), DayFromDate(26, 12, 2026), "QUAD Aur", true, 20));
  EXPECT_EQ(LinesOf(port.text()), (std::vector<std::string>{
                                      "QUAD Aur      M= 9.00 - 9.80      D= 2.0     P= 0.700     KB= 1",
                                      "",
                                      "ST   23.12.2026    11.35   -v-",
                                      "CT   24.12.2026    04.25   +v+",
                                      "CT   24.12.2026    21.16   +v+",
                                      "PA   25.12.2026    14.07   -v-",
                                  }));
  EXPECT_EQ(StarLines(table, DayFromDate(23, 12, 2026), DayFromDate(26, 12, 2026), 20, SkyAt(49.5, 15, 0, "+01:00")),
            (std::vector<std::string>{
                "MISTO 49.5 s.s. 15 v.d. 0 m   PASMO +01:00   SLUNCE h=-12   EPOCHY JD",
                "QUAD Aur      M= 9.00 - 9.80      D= 2.0     P= 0.700     KB= 1",
                "",
                "ST   23.12.2026    11.35   -v-",
                "CT   24.12.2026    04.25   +v+",
                "CT   24.12.2026    21.16   +v+",
                "PA   25.12.2026    14.07   -v-",
            }));
}

// The light time of tests/sky/reference/light_time.tsv for the star at 73.719638, +22.595518
// degrees at 60640.3171129 UTC (20:36:38 on 25 November 2024 on the classic clock): HJD - JD
// 482.943809 s, BJD - JD 479.871784 s, TDB - UTC 69.182960 s. A star of that place whose epoch is
// that instant on the scale its line names.
std::string LightTimeStar(const char* name, double epoch, const char* scale) {
  char line[200];
  std::snprintf(line, sizeof line, "%-8s 9.0 9.8 %.9f 1.3 1.0 4.91 23 1 {ra=04:54:52.7131 dec=+22:35:43.865%s%s}\r\n",
                name, epoch, *scale != '\0' ? " scale=" : "", scale);
  return line;
}

TEST(EpochScales, AStarsOwnScaleUnderBothSkies) {
  constexpr double kUtc = 60640.3171129;
  const double hjd = kUtc + 482.943809 / 86400;
  const double bjd = kUtc + (479.871784 + 69.182960) / 86400;
  const catalog::StarTable table =
      TableOf(LightTimeStar("HJD  Tau", hjd, "hjd") + LightTimeStar("BJD  Tau", bjd, "bjd") +
              LightTimeStar("JD   Tau", hjd, "jd") + LightTimeStar("NONE Tau", hjd, ""));
  const astro::DayValue night = DayFromDate(25, 11, 2024);
  const NightSettings settings = Every(VisibilityMode::kEveryMinimum, false, ColumnMode::kNone);
  // The classic sky reads an epoch as it stands, unless the star's line names hjd or bjd: then
  // the light time moves its minima to the instant of the reference.
  const std::vector<std::string> classic = MinimumLines(ClassicLines(table, night, night, settings));
  ASSERT_EQ(classic.size(), 4u);
  EXPECT_EQ(T0(classic[0]), "20.36");
  EXPECT_EQ(T0(classic[1]), "20.36");
  EXPECT_EQ(T0(classic[2]), "20.44");
  EXPECT_EQ(classic[3].substr(2), classic[2].substr(2).replace(0, 9, "NONE Tau "));  // jd: as without a scale
  // The true sky: a star's own scale over the setting's. NONE Tau's HJD figure read as BJD lies
  // 483 - 480 - 69 = -66 s from the instant: 20.35.
  for (const sky::EpochScale setting : {sky::EpochScale::kJd, sky::EpochScale::kHjd, sky::EpochScale::kBjd}) {
    const std::vector<std::string> lines = MinimumLines(
        NightLines(table, night, night, settings, SkyAt(49.5, 15, 0, "+01:00", -12, setting)), kFirstStarLine);
    ASSERT_EQ(lines.size(), 4u) << int(setting);
    EXPECT_EQ(T0(lines[0]), "20.36");
    EXPECT_EQ(T0(lines[1]), "20.36");
    EXPECT_EQ(T0(lines[2]), "20.44");
    EXPECT_EQ(T0(lines[3]), setting == sky::EpochScale::kHjd  ? "20.36"
                            : setting == sky::EpochScale::kJd ? "20.44"
                                                              : "20.35")
        << int(setting);
  }
}

TEST(ExactPositions, TheTrueSkyRisesAndSetsAStarNearThePoleFromItsExactPlace) {
  // tests/sky/reference/star_crossings.tsv: at 31.9 N, 111.6 W, 2100 m, on the evening of 15 May
  // 2021, the star at 212.1668, +85.5 degrees rises above 35 degrees at 59350.6188323 and sets
  // below it at 59350.8764854 UTC, 19:25:07 and 01:36:08 on the local mean clock (UTC-07:26).
  // The catalog's coarse place rounds the declination to 86, which moves both by some 25
  // minutes; the exact one in the group gives the reference's minute.
  const std::string coarse = "NEAR UMi 9.0 9.8 59350.768403 10 1 14.14 86 1";
  const catalog::StarTable table = TableOf(coarse + " {ra=14:08:40.032 dec=+85:30:00}\r\n" + coarse + "\r\n");
  const astro::DayValue night = DayFromDate(15, 5, 2021);
  const NightSettings settings{35, VisibilityMode::kEveryMinimum, ColumnMode::kRiseSet};
  const std::vector<std::string> lines =
      NightLines(table, night, night, settings, SkyAt(31.9, -111.6, 2100, OffsetZone(MeanSolarMinutes(-111.6))));
  ASSERT_EQ(lines.size(), kFirstStarLine + 2);
  const int offset = MeanSolarMinutes(-111.6);
  const ClockTime rise = ClockTimeOf(59350.6188323, offset);
  const ClockTime set = ClockTimeOf(59350.8764854, offset);
  ASSERT_FALSE(rise.NearMinuteBoundary(6) || set.NearMinuteBoundary(6));
  const std::string& exact = lines[kFirstStarLine];
  EXPECT_EQ(Trimmed(exact.substr(59, 10)), rise.ColumnText()) << exact;
  EXPECT_EQ(Trimmed(exact.substr(69)), set.ColumnText()) << exact;
  // The coarse place: rise and set both well off.
  const auto minutes = [](const std::string& text) {
    const std::size_t dot = text.find('.');
    return std::stoi(text.substr(0, dot)) * 60 + std::stoi(text.substr(dot + 1));
  };
  const std::string& coarseLine = lines[kFirstStarLine + 1];
  EXPECT_GT(std::abs(minutes(Trimmed(coarseLine.substr(59, 10))) - minutes(rise.ColumnText())), 15) << coarseLine;
  EXPECT_GT(std::abs(minutes(Trimmed(coarseLine.substr(69))) - minutes(set.ColumnText())), 15) << coarseLine;
}

}  // namespace
}  // namespace nokturn::reports::truesky
