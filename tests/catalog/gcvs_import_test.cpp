// Catalogs from the GCVS main table: the fixed-width layout and the tab-separated export, the
// conversion of names and figures, which records are kept, the selection, the file as a whole,
// and the catalog reader reading the lines back.
#include "catalog/gcvs_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "catalog/catalog_reader.h"
#include "catalog/star_names.h"
#include "support/files.h"
#include "text/ascii_case.h"

namespace nokturn::catalog {
namespace {

// Records of the GCVS table in its fixed-width layout, as the bundled catalog's lines were made
// from them (bytes 1-6 VarNum, 9-18 the name, 21-35 the position, 38-47 the type, 49-55 the
// maximum, 59-69 Min I, 71-81 Min II, 86-98 the epoch, 107-123 the period, 128-129 M-m/D,
// 134-150 the spectrum, 164 the flag).
//         1         2         3         4         5         6         7         8         9        10        11 12 13
//         14        15        16
// 1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456
const std::string kRtAnd =
    "010012  RT And      231110.1+530133  EA/RS        8.970     9.830                 V  2451421.73700             "
    "0.6289216000    17    F8V+K1";
const std::string kSvCam =
    "110022  SV Cam      064119.1+821602  EA/DW/RS     8.400   ( 0.710   )             V  2442594.61518             "
    "0.5930699500    17";
// The record ends with the period, well before byte 128. Fields past the end of a line count as
// empty, so the duration becomes 0.0.
const std::string kBetLyr =
    "529002  bet Lyr     1850 4.8+332146  EB           3.250     4.360                 V  2408247.95000            "
    "12.9138340000";
// The zero after the V is dropped, which brings V0505 down to the four characters a designation
// may have. The eclipse lasts 20 % of 1.18287156 days, or 5.68 hours, written as 5.7.
const std::string kV505Sgr =
    "720505  V0505 Sgr   1953 6.4-143612  EA/SD        6.460     7.510                 V  2444461.59070             "
    "1.1828715600    20";
// The colon belongs to the subtype KE, behind the slash. A colon directly after EB would make the
// class itself uncertain and the record would not be taken by default.
const std::string kUwCma =
    "140036  UW CMa      071840.4-243331  EB/KE:       4.840     5.330                 V  2436185.35800             "
    "4.3934070000";
// The duration is 14 % of 2.8673043 days, which is 9.63 hours and gives 9.6. The spectrum after it
// does not enter the catalog line.
const std::string kBetPer =
    "639002  bet Per     030810.1+405720  EA/SD        2.120     3.390                 V  2445641.51350             "
    "2.8673043000    14    B8V";
// The one record here with a Min II, so it alone gives a min2 in its group.
const std::string kAbAnd =
    "010056  AB And      231132.1+365335  EW           9.490    10.460      10.400     V  2452500.05990             "
    "0.3318912000          G5V";
// A right ascension of 3 minutes 18.2 seconds is 0.055 hours, which rounds to 0.06.
const std::string kTwAnd =
    "010030  TW And      000318.2+325045  EA           8.980    11.040                 V  2453693.35500             "
    "4.1228340000    13";
// The declination of -8 degrees 31 minutes lies just past the half and rounds to -9; the exact
// value stays in the group.
const std::string kDelLib =
    "499004  del Lib     150058.3-083108  EA/SD        4.910     5.900                 V  2442960.69940             "
    "2.3273543000    23";

// The line with bytes first..last (from 1) replaced by `text`, blanks after it.
std::string With(std::string line, std::size_t first, std::size_t last, std::string_view text) {
  // Several records end early, and std::string::replace throws when it starts beyond the end, so
  // the line is filled up with blanks first. Setting byte 164 of a record that ends at byte 129
  // depends on this.
  if (line.size() < last) line.resize(last, ' ');
  std::string field(text);
  // The field gets exactly the width it replaces, padded or cut, so the bytes behind it keep their
  // places in the fixed layout.
  field.resize(last - first + 1, ' ');
  line.replace(first - 1, field.size(), field);
  return line;
}

// With the default selection a record is refused for its own faults or type, not for brightness,
// depth or position.
GcvsStar Convert(const std::string& line, const GcvsSelection& selection = {}) {
  return ConvertGcvsStar(FixedWidthFields(line), selection);
}

// The blank-separated words of a catalog line after its name: the eight numbers, then the group.
std::vector<std::string> Words(const std::string& line) {
  // The name is cut off by its nine columns and not by blanks, because it holds blanks itself. The
  // group is split too: word 8 is "{ra=..." with its brace, word 9 "dec=...". The line must have
  // at least nine characters, so callers check the outcome first.
  std::vector<std::string> words;
  std::string word;
  // The blank added at the end closes the last word, which would otherwise stay in the buffer and
  // be lost.
  for (const char c : line.substr(9) + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// A sink that copies what the importer hands it, so that a test can compare lines and warnings
// after the import has ended. Warnings are kept as "6: text", with the line number in front.
class Recorder : public GcvsImportSink {
 public:
  bool Star(std::string_view line) override {
    lines.emplace_back(line);
    // The size is at least 1 here, so the default stopAfter of 0 matches no line and the import
    // goes on. With 3, the third line is stored and then refused.
    return lines.size() != stopAfter;
  }
  void Warning(int line, std::string_view message) override {
    warnings.push_back(std::to_string(line) + ": " + std::string(message));
  }

  std::vector<std::string> lines;
  std::vector<std::string> warnings;
  std::size_t stopAfter = 0;
};

// One string for the whole list lets a single comparison check number, order and text, and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(GcvsImport, RecordsGiveTheLinesOfTheBundledCatalog) {
  const std::string bundled = support::ReadFile(std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat");
  ASSERT_FALSE(bundled.empty());
  const struct {
    // A reference is enough, since the records are constants that outlive the table.
    const std::string& record;
    const char* line;
    bool inBundled;  // the bundled catalog has this very line, made from the same record
  } cases[] = {
      {kRtAnd, "RT   And   8.97  9.83 51421.7370    0.6289216    2.6 23.19  53 1 {ra=23:11:10.1 dec=+53:01:33}", true},
      // Min I given as an amplitude; the epoch's fifth decimal rounds the fourth up.
      {kSvCam, "SV   Cam   8.40  9.11 42594.6152   0.59306995    2.4  6.69  82 1 {ra=06:41:19.1 dec=+82:16:02}", true},
      // A Greek letter; an epoch of 1881; no duration; seconds below ten.
      {kBetLyr, "BETA Lyr   3.25  4.36  8247.9500    12.913834    0.0 18.83  33 2 {ra=18:50:04.8 dec=+33:21:46}", true},
      {kV505Sgr, "V505 Sgr   6.46  7.51 44461.5907   1.18287156    5.7 19.89 -15 1 {ra=19:53:06.4 dec=-14:36:12}",
       true},
      // -24 deg 33 min is nearer -25; an uncertain subtype is no uncertain type.
      {kUwCma, "UW   CMa   4.84  5.33 36185.3580     4.393407    0.0  7.31 -25 2 {ra=07:18:40.4 dec=-24:33:31}", true},
      {kDelLib, "DELT Lib   4.91  5.90 42960.6994    2.3273543   12.8 15.02  -9 1 {ra=15:00:58.3 dec=-08:31:08}", true},
      {kTwAnd, "TW   And   8.98 11.04 53693.3550     4.122834   12.9  0.06  33 1 {ra=00:03:18.2 dec=+32:50:45}", true},
      // GCVS's own elements of Algol; the bundled line has newer ones.
      {kBetPer, "BETA Per   2.12  3.39 45641.5135    2.8673043    9.6  3.14  41 1 {ra=03:08:10.1 dec=+40:57:20}",
       false},
      // With a Min II, which the bundled catalog leaves out.
      {kAbAnd,
       "AB   And   9.49 10.46 52500.0599    0.3318912    0.0 23.19  37 3 {ra=23:11:32.1 dec=+36:53:35 min2=10.40}",
       false},
  };
  for (const auto& c : cases) {
    const GcvsStar star = Convert(c.record);
    EXPECT_EQ(star.outcome, GcvsOutcome::kImported) << c.record << "\n" << star.reason;
    EXPECT_EQ(star.line, c.line) << c.record;
    EXPECT_TRUE(star.notes.empty()) << c.record;
    if (c.inBundled) {
      // The line end is part of the search, so a bundled line that goes on after the same
      // beginning does not match.
      EXPECT_NE(bundled.find(std::string(c.line) + "\r\n"), std::string::npos) << c.line;
    }
  }
}

// Most halves, such as 8.975, have no exact binary form, so rounding by way of a double could go
// either way; the expected figures ask for decimal rounding. Adding comes before rounding: 8.404 +
// 0.704 = 9.108 gives 9.11, while the rounded parts would give 9.10. A right ascension that rounds
// to 24.00 is written as 0.00, and -0:29:59 as 0 without a sign, while the group keeps both
// exactly.
TEST(GcvsImport, FiguresAreRoundedHalfAwayFromZero) {
  const struct {
    const char* what;
    std::string record;
    std::size_t word;  // 0-7 the numbers, 8 ra=, 9 dec=
    const char* expected;
  } cases[] = {
      {"magnitude at maximum, a half", With(kRtAnd, 50, 55, " 8.975"), 0, "8.98"},
      {"magnitude at maximum, below a half", With(kRtAnd, 50, 55, " 8.974"), 0, "8.97"},
      {"an amplitude added before rounding", With(With(kSvCam, 50, 55, " 8.404"), 60, 65, " 0.704"), 1, "9.11"},
      {"epoch, a half of the fourth decimal", With(kRtAnd, 86, 98, "2451421.73705"), 2, "51421.7371"},
      {"epoch, rounded into the next day", With(kRtAnd, 86, 98, "2451421.99995"), 2, "51422.0000"},
      {"epoch before JD 2400000", With(kRtAnd, 86, 98, "2399999.50000"), 2, "-0.5000"},
      {"period without its trailing zeros", With(kRtAnd, 108, 123, "    100.0000000000"), 3, "100"},
      {"period of the table's full precision", With(kRtAnd, 108, 123, "12345.6789012345"), 3, "12345.6789012345"},
      // 10 % of 0.5625 d is 1.35 h exactly.
      {"duration, a half", With(With(kRtAnd, 108, 123, "    0.5625000000"), 128, 129, "10"), 4, "1.4"},
      {"duration of a star without M-m/D", kBetLyr, 4, "0.0"},
      // 0 h 0 min 18 s is 0.005 h.
      {"right ascension, a half", With(kRtAnd, 21, 28, "000018.0"), 5, "0.01"},
      {"right ascension just below 24 h", With(kRtAnd, 21, 28, "235959.9"), 5, "0.00"},
      {"right ascension just below 24 h, exact", With(kRtAnd, 21, 28, "235959.9"), 8, "{ra=23:59:59.9"},
      {"declination, half a degree north", With(kRtAnd, 29, 35, "+003000"), 6, "1"},
      {"declination, half a degree south", With(kRtAnd, 29, 35, "-003000"), 6, "-1"},
      {"declination just north of the equator's south", With(kRtAnd, 29, 35, "-002959"), 6, "0"},
      {"a southern declination of less than a degree, exact", With(kRtAnd, 29, 35, "-002959"), 9, "dec=-00:29:59}"},
      {"declination at the pole", With(kRtAnd, 29, 35, "+900000"), 6, "90"},
  };
  for (const auto& c : cases) {
    const GcvsStar star = Convert(c.record);
    ASSERT_EQ(star.outcome, GcvsOutcome::kImported) << c.what << ": " << star.reason;
    const std::vector<std::string> words = Words(star.line);
    // Stops the test before the index below can go past the end of the words.
    ASSERT_GT(words.size(), c.word) << c.what << ": " << star.line;
    EXPECT_EQ(words[c.word], c.expected) << c.what << ": " << star.line;
  }
}

// A designation has four characters at most. Greek abbreviations of the table become the catalog's
// spelling, such as ksi to XI, and a zero after the V is dropped, so V0348 fits as V348 while
// V1825 is left out. Each name that is kept must also be found again by what an observer would
// type.
TEST(GcvsImport, NamesInNineColumnsThatTheCatalogFindsAgain) {
  const struct {
    const char* gcvs;
    const char* name;   // the catalog's nine columns; empty: left out
    const char* typed;  // left out: the reason; else as an observer types the star, which finds it
  } cases[] = {
      {"RT And", "RT   And ", "RT And"},
      {"Z Per", "Z    Per ", "Z Per"},
      {"P Cyg", "P    Cyg ", "P Cyg"},  // an upper-case Latin letter is a designation as it stands
      {"bet Per", "BETA Per ", "bet Per"},
      {"del Lib", "DELT Lib ", "delta Lib"},
      {"lam Tau", "LAMB Tau ", "lam Tau"},
      {"mu. Cep", "MU   Cep ", "mu Cep"},
      {"ksi Pup", "XI   Pup ", "xi Pup"},
      {"khi Cyg", "CHI  Cyg ", "khi Cyg"},
      {"eta Gem", "ETA  Gem ", "eta Gem"},
      {"pi.5 Ori", "PI5  Ori ", "pi5 Ori"},
      {"tau4 Eri", "TAU4 Eri ", "tau4 Eri"},
      // ALPH1 and THET1 would not fit: the abbreviation and the digit.
      {"alf1 CVn", "ALF1 CVn ", "alpha1 CVn"},
      {"tet1 Ori", "TET1 Ori ", "theta1 Ori"},
      {"V0348 And", "V348 And ", "V348 And"},
      {"V0999 Cyg", "V999 Cyg ", "v999 cyg"},
      {"V1825 Aql", "", "the designation \"V1825\" has more than four characters"},
      {"u. Her", "", "the designation \"u.\" is a lower-case Latin letter, which upper-cased would name another star"},
      {"b Per", "", "the designation \"b\" is a lower-case Latin letter, which upper-cased would name another star"},
      {"ABCDE Per", "", "the designation \"ABCDE\" has more than four characters"},
      {"R-1 And", "", "the designation \"R-1\" is not one the catalog can hold"},
      {"RT An", "", "the name \"RT An\" has no constellation"},
      {"RTAnd", "", "the name \"RTAnd\" has no constellation"},
      {"", "", "no name"},
  };
  for (const auto& c : cases) {
    // The record is good in its other fields, so the outcome depends on the name, written into
    // bytes 9 to 18 and padded there.
    const GcvsStar star = Convert(With(kRtAnd, 9, 18, c.gcvs));
    if (*c.name == '\0') {
      EXPECT_EQ(star.outcome, GcvsOutcome::kLeftOut) << c.gcvs;
      EXPECT_EQ(star.reason, c.typed) << c.gcvs;
      continue;
    }
    ASSERT_EQ(star.outcome, GcvsOutcome::kImported) << c.gcvs << ": " << star.reason;
    EXPECT_EQ(star.line.substr(0, 9), c.name) << c.gcvs;
    // The way back: the line is loaded as a catalog of one star, and index 1 means that the typed
    // form leads to it.
    StarTable table;
    LoadCatalogBytes(table, star.line + "\r\n");
    ASSERT_EQ(table.starCount(), 1) << star.line;
    EXPECT_EQ(FindStar(table, c.typed), 1) << c.typed << " in " << star.line;
  }
}

// A fault in a figure the catalog line needs, such as epoch, period, position or maximum, leaves
// the star out. A fault in the duration or in Min II costs that value alone and gives a note. A
// limit sign refuses a period but not a maximum.
TEST(GcvsImport, WhichRecordsAreKeptLeftOutOrWarnedAbout) {
  const struct {
    const char* what;
    std::string record;
    GcvsOutcome outcome;
    // An unknown sign before a magnitude is refused because it may be a digit of a shifted number:
    // "110.400" in bytes 71 to 77 would otherwise pass as 10.400.
    const char* reason;  // kLeftOut: the reason; kImported: the note, if any
  } cases[] = {
      {"EA with a subtype", kRtAnd, GcvsOutcome::kImported, ""},
      {"EB", kBetLyr, GcvsOutcome::kImported, ""},
      {"EW", kAbAnd, GcvsOutcome::kImported, ""},
      {"EA with another type", With(kRtAnd, 38, 47, "EA+DSCTC"), GcvsOutcome::kImported, ""},
      {"EW with an uncertain subtype", With(kRtAnd, 38, 47, "EW/KE:"), GcvsOutcome::kImported, ""},
      {"a Mira", With(kRtAnd, 38, 47, "M"), GcvsOutcome::kOtherType, ""},
      {"an ellipsoidal variable", With(kRtAnd, 38, 47, "ELL"), GcvsOutcome::kOtherType, ""},
      {"an eclipsing binary of no class", With(kRtAnd, 38, 47, "E"), GcvsOutcome::kOtherType, ""},
      {"no type", With(kRtAnd, 38, 47, ""), GcvsOutcome::kOtherType, ""},
      {"an uncertain EA", With(kRtAnd, 38, 47, "EA:"), GcvsOutcome::kUncertainType, ""},
      {"an uncertain EW", With(kRtAnd, 38, 47, "EW:"), GcvsOutcome::kUncertainType, ""},
      {"a star that does not exist", With(kRtAnd, 164, 164, "N"), GcvsOutcome::kLeftOut,
       "the GCVS flags the star as not existing (N)"},
      {"another flag", With(kRtAnd, 164, 164, "="), GcvsOutcome::kImported, ""},
      {"no epoch", With(kRtAnd, 86, 98, ""), GcvsOutcome::kLeftOut, "no epoch"},
      {"an epoch that is no number", With(kRtAnd, 86, 98, "2451421.7x700"), GcvsOutcome::kLeftOut,
       "the epoch \"2451421.7x700\" is not a Julian date"},
      {"no period", With(kRtAnd, 108, 123, ""), GcvsOutcome::kLeftOut, "no period"},
      {"a period that is a limit", With(kRtAnd, 107, 123, ">    0.6289216000"), GcvsOutcome::kLeftOut,
       "the period \"0.6289216000\" is only a limit"},
      {"a period that is no number", With(kRtAnd, 108, 123, "    0.62-9216000"), GcvsOutcome::kLeftOut,
       "the period \"0.62-9216000\" is not a number"},
      {"a period shorter than the catalog takes", With(kRtAnd, 108, 123, "    0.0009000000"), GcvsOutcome::kLeftOut,
       "the period \"0.0009000000\" is below 0.001 day"},
      {"no maximum", With(kRtAnd, 50, 55, ""), GcvsOutcome::kLeftOut, "no magnitude at maximum"},
      {"a maximum that is an amplitude", With(kRtAnd, 49, 57, "( 0.860 )"), GcvsOutcome::kLeftOut,
       "the magnitude at maximum is only an amplitude"},
      {"a maximum that is no number", With(kRtAnd, 50, 55, " 8.9.0"), GcvsOutcome::kLeftOut,
       "the magnitude at maximum \"8.9.0\" is not a number"},
      {"a maximum as a limit is taken as it is", With(kRtAnd, 49, 55, "< 8.970"), GcvsOutcome::kImported, ""},
      // Bytes out of place: the last digit of a number in the limit's byte.
      {"a maximum after a sign that is none", With(kRtAnd, 49, 55, "1 8.970"), GcvsOutcome::kLeftOut,
       "the magnitude at maximum \"8.970\" follows \"1\", which is no sign of a limit or an amplitude"},
      {"a secondary minimum after a sign that is none", With(kRtAnd, 71, 77, "110.400"), GcvsOutcome::kImported,
       "the magnitude in secondary minimum \"10.400\" follows \"1\", which is no sign of a limit or an amplitude; "
       "the line gives no min2"},
      {"no primary minimum", With(kRtAnd, 60, 65, ""), GcvsOutcome::kLeftOut, "no magnitude in primary minimum"},
      {"no position", With(kRtAnd, 21, 35, ""), GcvsOutcome::kLeftOut, "no complete position"},
      {"no seconds of declination", With(kRtAnd, 34, 35, ""), GcvsOutcome::kLeftOut, "no complete position"},
      {"24 hours", With(kRtAnd, 21, 22, "24"), GcvsOutcome::kLeftOut, "the right ascension \"24 11 10.1\" is not one"},
      {"60 seconds", With(kRtAnd, 25, 28, "60.0"), GcvsOutcome::kLeftOut,
       "the right ascension \"23 11 60.0\" is not one"},
      {"beyond the pole", With(kRtAnd, 29, 35, "+900001"), GcvsOutcome::kLeftOut,
       "the declination \"+90 00 01\" is not one"},
      {"no sign of the declination", With(kRtAnd, 29, 29, ""), GcvsOutcome::kLeftOut, "no complete position"},
      {"a bad sign of the declination", With(kRtAnd, 29, 29, "x"), GcvsOutcome::kLeftOut,
       "the declination \"x53 01 33\" is not one"},
      {"60 minutes of arc", With(kRtAnd, 32, 33, "60"), GcvsOutcome::kLeftOut,
       "the declination \"+53 60 33\" is not one"},
      {"a duration that is no number", With(kRtAnd, 128, 129, "1x"), GcvsOutcome::kImported,
       "the eclipse duration \"1x\" is not a whole per cent of the period; the line gives no duration"},
      {"a secondary minimum that is no number", With(kRtAnd, 72, 77, "10.4.0"), GcvsOutcome::kImported,
       "the magnitude in secondary minimum \"10.4.0\" is not a number; the line gives no min2"},
      {"a name that does not fit", With(kRtAnd, 9, 18, "V1825 Aql"), GcvsOutcome::kLeftOut,
       "the designation \"V1825\" has more than four characters"},
  };
  for (const auto& c : cases) {
    const GcvsStar star = Convert(c.record);
    EXPECT_EQ(star.outcome, c.outcome) << c.what << ": " << star.reason;
    // For records of another or an uncertain type the outcome is checked and no reason is
    // compared.
    if (c.outcome == GcvsOutcome::kLeftOut) {
      EXPECT_EQ(star.reason, c.reason) << c.what;
    } else if (c.outcome == GcvsOutcome::kImported) {
      // An expected empty text means that the star has no note at all; with a note, the first one
      // is compared.
      EXPECT_EQ(star.notes.empty() ? "" : star.notes[0], std::string(c.reason)) << c.what;
      EXPECT_FALSE(star.line.empty()) << c.what;
    }
  }
  // The line of a value left out has every other figure.
  EXPECT_EQ(Convert(With(kRtAnd, 128, 129, "1x")).line,
            "RT   And   8.97  9.83 51421.7370    0.6289216    0.0 23.19  53 1 {ra=23:11:10.1 dec=+53:01:33}");
  GcvsSelection uncertain;
  // The same record gives kUncertainType in the table above; this switch is what lets it through.
  uncertain.uncertain = true;
  EXPECT_EQ(Convert(With(kRtAnd, 38, 47, "EA:"), uncertain).outcome, GcvsOutcome::kImported);
}

// For the amplitude the sum is 9.490 + 0.755 = 10.245, a half in the second decimal, which rounds
// to 10.25. An empty Min II leaves min2 out of the group and is no fault.
TEST(GcvsImport, TheSecondaryMinimum) {
  const struct {
    std::string record;
    const char* group;
  } cases[] = {
      {kAbAnd, "{ra=23:11:32.1 dec=+36:53:35 min2=10.40}"},
      // An amplitude, added to the maximum as Min I's is.
      {With(kAbAnd, 71, 81, "( 0.755   )"), "{ra=23:11:32.1 dec=+36:53:35 min2=10.25}"},
      {With(kAbAnd, 71, 81, ""), "{ra=23:11:32.1 dec=+36:53:35}"},
  };
  for (const auto& c : cases) {
    const GcvsStar star = Convert(c.record);
    ASSERT_EQ(star.outcome, GcvsOutcome::kImported) << star.reason;
    // A star without a complete position is left out, so an imported line has a group and the
    // brace is found.
    EXPECT_EQ(star.line.substr(star.line.find('{')), c.group) << c.record;
  }
}

// The bounds include their own value: a limit of 8.97 keeps RT And, and a depth of 0.97 keeps AB
// And with 10.460 - 9.490. Declinations are compared at full precision and not as rounded for the
// line, which is why -14.6 drops V505 Sgr and -14.61 keeps it. Type prefixes match in either case,
// and several criteria must hold together.
TEST(GcvsImport, TheSelection) {
  // RT And: +53.03 deg, 8.97 mag, 0.86 deep, EA/RS. BETA Lyr: +33.36, 3.25, 1.11, EB.
  // V505 Sgr: -14.60, 6.46, 1.05, EA/SD. AB And: +36.89, 9.49, 0.97, EW.
  const std::vector<std::string> records = {kRtAnd, kBetLyr, kV505Sgr, kAbAnd};
  // Each case starts from a default selection and sets the criteria it is about, so the others
  // stay open.
  const auto selection = [](auto set) {
    GcvsSelection s;
    set(s);
    return s;
  };
  const struct {
    const char* what;
    GcvsSelection selection;
    const char* kept;  // the first letters of the names kept
  } cases[] = {
      {"everything", {}, "RT BETA V505 AB"},
      {"north of -14.6", selection([](GcvsSelection& s) { s.decMinDegrees = -14.6; }), "RT BETA AB"},
      // V505 Sgr at -14 36 12 is -14.6033 deg; RT And at +53 01 33 is 53.0258 deg.
      {"north of -14.61", selection([](GcvsSelection& s) { s.decMinDegrees = -14.61; }), "RT BETA V505 AB"},
      {"south of +53.0258", selection([](GcvsSelection& s) { s.decMaxDegrees = 53.0258; }), "BETA V505 AB"},
      {"south of +53.0259", selection([](GcvsSelection& s) { s.decMaxDegrees = 53.0259; }), "RT BETA V505 AB"},
      {"between +30 and +40", selection([](GcvsSelection& s) {
         s.decMinDegrees = 30;
         s.decMaxDegrees = 40;
       }),
       "BETA AB"},
      {"8.97 or brighter", selection([](GcvsSelection& s) { s.magMax = 8.97; }), "RT BETA V505"},
      {"brighter than 8.97", selection([](GcvsSelection& s) { s.magMax = 8.96; }), "BETA V505"},
      {"0.97 deep or more", selection([](GcvsSelection& s) { s.depthMin = 0.97; }), "BETA V505 AB"},
      {"more than 0.97 deep", selection([](GcvsSelection& s) { s.depthMin = 0.98; }), "BETA V505"},
      {"EA", selection([](GcvsSelection& s) { s.typePrefixes = {"EA"}; }), "RT V505"},
      {"EA/SD and EW, any case", selection([](GcvsSelection& s) {
         s.typePrefixes = {"ea/sd", "EW"};
       }),
       "V505 AB"},
      {"EB, bright and north", selection([](GcvsSelection& s) {
         s.typePrefixes = {"EB"};
         s.magMax = 5;
         s.decMinDegrees = 0;
       }),
       "BETA"},
  };
  for (const auto& c : cases) {
    std::string kept;
    for (const std::string& record : records) {
      const GcvsStar star = Convert(record, c.selection);
      // The four records are good, so being left out for a fault would be an error here, whatever
      // the selection.
      EXPECT_TRUE(star.outcome == GcvsOutcome::kImported || star.outcome == GcvsOutcome::kNotSelected)
          << c.what << ": " << record;
      if (star.outcome == GcvsOutcome::kImported) {
        // The designation ends at the first blank of the line, so "V505 Sgr" adds "V505". The
        // names come in the order of the records.
        kept += (kept.empty() ? "" : " ") + star.line.substr(0, star.line.find(' '));
      }
    }
    EXPECT_EQ(kept, c.kept) << c.what;
  }
  // The selection goes first: a star it leaves out is no warning, whatever its faults.
  GcvsSelection north;
  north.decMinDegrees = 60;
  // The record lacks its epoch, which would otherwise leave it out with a reason. At +53 degrees
  // it is outside the selection, and that is decided first.
  EXPECT_EQ(Convert(With(kRtAnd, 86, 98, ""), north).outcome, GcvsOutcome::kNotSelected);
  // The scale asked for, in every line.
  GcvsSelection hjd;
  // The scale does not select anything; it is written as the last field of the group.
  hjd.scale = "hjd";
  EXPECT_EQ(Convert(kAbAnd, hjd).line.substr(Convert(kAbAnd, hjd).line.find('{')),
            "{ra=23:11:32.1 dec=+36:53:35 min2=10.40 scale=hjd}");
}

// The records above as an export would hold them: the fields in another order, some missing.
std::string TsvRow(const std::string& record) {
  // Goes through the fixed-width splitter, so both layouts start from the same field texts. The
  // order of the cells has to match the header below; a change in one needs the same change in the
  // other.
  const GcvsFields f = FixedWidthFields(record);
  const std::string_view cells[] = {f.period,    f.epoch,   f.name,       f.type,           f.raHours,    f.raMinutes,
                                    f.raSeconds, f.decSign, f.decDegrees, f.decMinutes,     f.decSeconds, f.magMax,
                                    f.min1Limit, f.min1,    f.min2,       f.eclipsePercent, f.flag};
  std::string row = "  ";  // VarNum, empty
  for (const std::string_view cell : cells) row += "\t" + std::string(cell);
  return row;
}
// The first column, VarNum, has no cell in the list above; the two blanks at the start of a row
// stand for it. The l_Min1 column carries the bracket that marks an amplitude, without which SV
// Cam's 0.710 would pass for a magnitude.
const char* const kTsvHeader =
    "VarNum\tPeriod\tEpoch\tGCVS\tVarType\tRAh\tRAm\tRAs\tDE-\tDEd\tDEm\tDEs\tmagMax\tl_Min1\tMin1\tMin2\tM-m/"
    "D\tf_GCVS";

TEST(GcvsImport, TheTabSeparatedExportGivesTheSameLines) {
  const std::vector<std::string> records = {kRtAnd, kSvCam, kBetLyr, kAbAnd};
  std::string fixed;
  // A comment may stand before the header, and the header may end in CR LF while other lines end
  // in LF alone.
  std::string tsv = "# GCVS, exported\n" + std::string(kTsvHeader) + "\r\n";
  // A line of units and one of dashes under the header, as VizieR writes them.
  tsv += "\td\td\t\t\th\tmin\ts\t\tdeg\tarcmin\tarcsec\tmag\t\tmag\tmag\t%\t\n";
  tsv += "------\t----\t----\t----\t----\t--\t--\t----\t-\t--\t--\t--\t----\t-\t----\t----\t--\t-\n";
  for (const std::string& record : records) {
    fixed += record + "\n";
    tsv += TsvRow(record) + "\r\n";
  }
  // An empty line at the end is no row and must not bring a warning.
  tsv += "\n";
  Recorder fromFixed;
  Recorder fromTsv;
  const GcvsImport a = ImportGcvsBytes(fixed, {}, fromFixed);
  const GcvsImport b = ImportGcvsBytes(tsv, {}, fromTsv);
  EXPECT_EQ(a.imported, 4);
  EXPECT_EQ(b.imported, 4);
  EXPECT_EQ(b.stop, GcvsStop::kEndOfFile);
  // The fixed-width import serves as the reference, so the two layouts cannot drift apart
  // unnoticed.
  EXPECT_EQ(Joined(fromTsv.lines), Joined(fromFixed.lines));
  EXPECT_EQ(Joined(fromTsv.warnings), "");

  // Names of any case; cells missing at the end of a row are not given; a number of more digits
  // than a double holds is none.
  const std::string row = TsvRow(kRtAnd);
  // The first row is cut off before its right ascension, so position and magnitudes are missing,
  // and the position is what gets reported. The second has its period replaced by one with 20
  // decimals and is otherwise whole.
  const std::string rows = row.substr(0, row.find("\t23\t11\t")) + "\n" + "\t0.62892160000000000001" +
                           row.substr(row.find("\t2451421")) + "\n";
  Recorder faulty;
  const GcvsImport c = ImportGcvsBytes(text::UpperCaseAscii(kTsvHeader) + "\n" + rows, {}, faulty);
  EXPECT_EQ(c.imported, 0);
  EXPECT_EQ(Joined(faulty.warnings),
            "2: RT And: no complete position; the star is left out\n"
            "3: RT And: the period \"0.62892160000000000001\" is not a number; the star is left out\n");
}

// The header also lacks the columns for the limit, Min II, the duration and the flag, but these
// are not named as missing: a star can do without them.
TEST(GcvsImport, AnExportWithoutTheColumnsAStarNeedsIsRefused) {
  Recorder recorder;
  const GcvsImport import =
      ImportGcvsBytes("\n# no stars here\nVarNum\tGCVS\tVarType\tmagMax\tMin1\tRAh\tRAm\tRAs\tDE-\tDEd\tDEm\tDEs\n" +
                          TsvRow(kRtAnd) + "\n",
                      {}, recorder);
  EXPECT_EQ(import.stop, GcvsStop::kMissingColumns);
  // The line of the header, counted with the empty line and the comment before it. The import
  // stops there, so the row below is not converted.
  EXPECT_EQ(import.stopLine, 3);
  EXPECT_EQ(import.missingColumns, "Epoch, Period");
  EXPECT_TRUE(recorder.lines.empty());
}

// The bundled catalog's own format is neither a header with tabs nor a record that starts with a
// GCVS number, so it is refused as a whole rather than warned about line by line.
TEST(GcvsImport, TheLayoutIsToldFromTheFirstLine) {
  Recorder recorder;
  const GcvsImport catalog =
      ImportGcvsBytes("\r\nRT   And   8.97  9.83 51421.7370 0.6289216 2.6 23.19 53 1\r\n", {}, recorder);
  EXPECT_EQ(catalog.stop, GcvsStop::kUnknownLayout);
  // The empty first line is counted but does not decide the layout.
  EXPECT_EQ(catalog.stopLine, 2);
  EXPECT_TRUE(recorder.lines.empty());

  Recorder empty;
  // Without any line there is no layout to tell, and that is an ordinary end of the file, not an
  // unknown layout.
  const GcvsImport nothing = ImportGcvsBytes("", {}, empty);
  EXPECT_EQ(nothing.stop, GcvsStop::kEndOfFile);
  EXPECT_EQ(nothing.lines, 0);
}

// One line for each way a line can end up, with the number it must be reported under. The counts
// add up: 3 imported, 1 of another type, 1 uncertain, 1 not selected and 3 left out make 9, and
// the comment and the empty line bring the total to 11.
TEST(GcvsImport, AFileOfEveryKindOfLine) {
  // More than 5000 bytes, above the limit of 4096. The line has to be passed over up to its end,
  // or the lines after it would be counted wrongly.
  const std::string longLine = "010099  X And" + std::string(5000, ' ') + "EA";
  const std::string text = "# a comment\n" +                      // 1
                           kRtAnd + "\r\n" +                      // 2 imported
                           With(kRtAnd, 38, 47, "M") + "\n" +     // 3 other type
                           "\n" +                                 // 4
                           With(kRtAnd, 38, 47, "EA:") + "\n" +   // 5 uncertain
                           With(kDelLib, 164, 164, "N") + "\n" +  // 6 left out
                           kBetLyr + "\n" +                       // 7 not selected: EB
                           "   and a line of no star\n" +         // 8 not a line of the table
                           longLine + "\n" +                      // 9 too long
                           With(kAbAnd, 128, 129, "x") + "\n" +   // 10 imported with a note
                           kV505Sgr;                              // 11 imported, no line end
  GcvsSelection selection;
  // EB is missing from the prefixes, which drops BETA Lyr. The Mira does not match them either,
  // yet it counts as another type, since the type is judged before the selection.
  selection.typePrefixes = {"EA", "EW"};
  Recorder recorder;
  const GcvsImport import = ImportGcvsBytes(text, selection, recorder);
  EXPECT_EQ(import.stop, GcvsStop::kEndOfFile);
  EXPECT_EQ(import.lines, 11);
  EXPECT_EQ(import.imported, 3);
  EXPECT_EQ(import.otherType, 1);
  EXPECT_EQ(import.uncertainType, 1);
  EXPECT_EQ(import.notSelected, 1);
  EXPECT_EQ(import.leftOut, 3);
  EXPECT_EQ(
      Joined(recorder.warnings),
      "6: del Lib: the GCVS flags the star as not existing (N); the star is left out\n"
      "8: bytes 1-6 hold no GCVS number: not a line of the table; it is left out\n"
      "9: the line is longer than 4096 bytes; it is left out\n"
      "10: AB And: the eclipse duration \"x\" is not a whole per cent of the period; the line gives no duration\n");
  ASSERT_EQ(recorder.lines.size(), 3u);
  // The last record has no line end and must still come through.
  EXPECT_TRUE(recorder.lines[2].starts_with("V505 Sgr")) << recorder.lines[2];

  // Read from a file, a buffer at a time: the same, wherever the buffers end.
  std::string big;
  // Each copy gives 3 stars, so 300 copies give 900, which stays below the thousand an import may
  // reach. The line end added here keeps the last record of one copy apart from the comment that
  // opens the next.
  for (int i = 0; i < 300; ++i) big += text + "\n";
  const std::string path = testing::TempDir() + "gcvs_kinds.dat";
  support::WriteFile(path, big);
  Recorder fromBytes;
  Recorder fromFile;
  const GcvsImport a = ImportGcvsBytes(big, selection, fromBytes);
  const GcvsImport b = ImportGcvsFile(path, selection, fromFile);
  EXPECT_EQ(b.stop, GcvsStop::kEndOfFile);
  EXPECT_EQ(b.lines, a.lines);
  EXPECT_EQ(b.imported, 900);
  EXPECT_EQ(Joined(fromFile.lines), Joined(fromBytes.lines));
  // The warnings carry line numbers, so this also shows that lines are counted alike from a file
  // and from memory.
  EXPECT_EQ(Joined(fromFile.warnings), Joined(fromBytes.warnings));
  unlink(path.c_str());
}

// The limit applies to the stars imported, not to the lines read.
TEST(GcvsImport, AThousandStarsAtMost) {
  const auto file = [](int stars) {
    std::string text;
    for (int i = 0; i < stars; ++i) text += With(kRtAnd, 38, 47, i % 2 == 0 ? "M" : "EA") + "\n";
    return text;
  };
  Recorder all;
  const GcvsImport thousand = ImportGcvsBytes(file(2000), {}, all);
  EXPECT_EQ(thousand.stop, GcvsStop::kEndOfFile);
  EXPECT_EQ(thousand.imported, 1000);
  Recorder cut;
  const GcvsImport more = ImportGcvsBytes(file(2002), {}, cut);
  EXPECT_EQ(more.stop, GcvsStop::kTooManyStars);
  EXPECT_EQ(more.stopLine, 2002);
  EXPECT_EQ(more.imported, 1000);
  EXPECT_EQ(cut.lines.size(), 1000u);

  // A sink that cannot take a line ends the import at that line.
  Recorder stopping;
  stopping.stopAfter = 3;
  const GcvsImport stopped = ImportGcvsBytes(file(20), {}, stopping);
  EXPECT_EQ(stopped.stop, GcvsStop::kSinkStopped);
  EXPECT_EQ(stopped.stopLine, 6);
}

// A missing file and a directory are both reported as not opened and differ in the system error.
TEST(GcvsImport, FilesThatCannotBeRead) {
  Recorder recorder;
  const GcvsImport missing = ImportGcvsFile(testing::TempDir() + "no-such-gcvs.dat", {}, recorder);
  EXPECT_EQ(missing.stop, GcvsStop::kCannotOpen);
  EXPECT_EQ(missing.systemError, ENOENT);
  const GcvsImport directory = ImportGcvsFile(testing::TempDir(), {}, recorder);
  EXPECT_EQ(directory.stop, GcvsStop::kCannotOpen);
  EXPECT_EQ(directory.systemError, EISDIR);
  // This device delivers zero bytes without end, so it has to be refused for what it is rather
  // than read through.
  EXPECT_EQ(ImportGcvsFile("/dev/zero", {}, recorder).stop, GcvsStop::kNotRegularFile);
}

TEST(GcvsImport, TheCatalogReaderReadsTheLinesBackWithoutAWarning) {
  std::string text;
  // The order of the list fixes the indices in the table: bet Per is the sixth record and is
  // looked up as 6 at the end.
  for (const std::string& record : {kRtAnd, kSvCam, kBetLyr, kV505Sgr, kUwCma, kBetPer, kAbAnd, kTwAnd, kDelLib}) {
    text += record + "\n";
  }
  GcvsSelection selection;
  selection.scale = "hjd";
  Recorder recorder;
  ImportGcvsBytes(text, selection, recorder);
  std::string catalog;
  for (const std::string& line : recorder.lines) catalog += line + "\r\n";
  StarTable table;
  const CatalogLoad load = LoadCatalogBytes(table, catalog);
  EXPECT_EQ(load.stop, CatalogStop::kEndOfFile);
  EXPECT_TRUE(load.skippedLines.empty());
  // No note of a run-on name means that the names and the first numbers stand in the columns the
  // reader expects.
  EXPECT_TRUE(load.runOnNames.empty());
  EXPECT_TRUE(load.groupProblems.empty());
  ASSERT_EQ(table.starCount(), 9);
  for (int i = 1; i <= table.starCount(); ++i) {
    // The mask is needed because AB And has the bit of its secondary minimum set as well.
    EXPECT_EQ(table.star(i).given & (kGivenPosition | kGivenScale), kGivenPosition | kGivenScale) << i;
    EXPECT_EQ(table.extension(i).scale, EpochScale::kHjd) << i;
  }
  const int svIndex = FindStar(table, "SV Cam");
  const StarExtension& svExact = table.extension(svIndex);
  // The group keeps the full position, 6.68864 hours, while the star's own column holds the
  // rounded 6.69. The small tolerance allows for another order of summing.
  EXPECT_NEAR(svExact.rightAscensionHours, 6 + 41 / 60.0 + 19.1 / 3600, 1e-12);
  EXPECT_NEAR(svExact.declinationDegrees, 82 + 16 / 60.0 + 2 / 3600.0, 1e-12);
  const int abIndex = FindStar(table, "AB And");
  EXPECT_TRUE(table.star(abIndex).given & kGivenSecondaryMin);
  EXPECT_EQ(table.extension(abIndex).secondaryMagMin, 10.40);
  // The sign belongs to the whole angle: -14:36:12 is -14.6033 degrees, not -14 with the minutes
  // added back. The rounded column gives -15.
  EXPECT_NEAR(table.extension(FindStar(table, "V505 Sgr")).declinationDegrees, -(14 + 36 / 60.0 + 12 / 3600.0), 1e-12);
  const StarRecord& sv = table.star(svIndex);
  // Exact comparisons are possible because the line holds these decimals as they stand, and the
  // reader turns them into the same doubles as the compiler.
  EXPECT_EQ(sv.magMax, 8.40);
  EXPECT_EQ(sv.magMin, 9.11);
  EXPECT_EQ(sv.epoch, 42594.6152);
  EXPECT_EQ(sv.period, 0.59306995);
  EXPECT_EQ(sv.duration, 2.4);
  EXPECT_EQ(sv.rightAscension, 6.69);
  EXPECT_EQ(sv.declination, 82);
  EXPECT_EQ(sv.kb, 1);
  EXPECT_EQ(table.star(FindStar(table, "V505 Sgr")).declination, -15);
  EXPECT_EQ(FindStar(table, "bet Per"), 6);
}

}  // namespace
}  // namespace nokturn::catalog
