// nokturn-report import gcvs FILE as a user runs it: the catalog on stdout in its own bytes, the
// warnings and the closing count on stderr, the options, the errors, and the reports reading
// the catalog it wrote.
#include <gtest/gtest.h>

#include <string>

#include "support/files.h"
#include "tool_run.h"

namespace nokturn::cli {
namespace {

using tooltest::RunShell;
using tooltest::RunTool;
using tooltest::ToolRun;

// GCVS records in the table's fixed-width layout.
//         1         2         3         4         5         6         7         8         9        10        11 12 13
// 1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890
const std::string kRtAnd =
    "010012  RT And      231110.1+530133  EA/RS        8.970     9.830                 V  2451421.73700             "
    "0.6289216000    17";
// The record gives a second minimum (10.400) but no eclipse duration, so its catalog line carries
// min2=10.40 and a duration of 0.0.
const std::string kAbAnd =
    "010056  AB And      231132.1+365335  EW           9.490    10.460      10.400     V  2452500.05990             "
    "0.3318912000";
// The last number is the eclipse duration in percent of the period. The catalog holds hours:
// 2.8673043 days * 24 * 0.14 = 9.63, written as 9.6.
const std::string kBetPer =
    "639002  bet Per     030810.1+405720  EA/SD        2.120     3.390                 V  2445641.51350             "
    "2.8673043000    14";
// The seconds of right ascension are padded with a blank instead of a zero (" 4.8") and must still
// read as 18:50:04.8. The old epoch 2408247.95 leaves only four digits before the point once
// 2400000 is taken off.
const std::string kBetLyr =
    "529002  bet Lyr     1850 4.8+332146  EB           3.250     4.360                 V  2408247.95000            "
    "12.9138340000";
const std::string kV505Sgr =
    "720505  V0505 Sgr   1953 6.4-143612  EA/SD        6.460     7.510                 V  2444461.59070             "
    "1.1828715600    20";
// Type M is no eclipsing type, so the star is counted among the other types and gets no warning
// line.
const std::string kRAnd =
    "010001  R And       002401.9+383437  M            5.800    15.200                 V  2453820.00000           "
    "409.2000000000";
// The colon after EA marks the type as uncertain. The star is left out and counted unless
// --uncertain is given, and then it is named V420.
const std::string kUncertain =
    "010420  V0420 And   010203.0+400000  EA:         12.100    12.600                 V  2450000.00000             "
    "1.0000000000";
// Without a padding zero to drop, V1825 stays five characters long, one more than the catalog's
// designation takes.
const std::string kV1825Aql =
    "020999  V1825 Aql   190000.0+050000  EA           9.000    10.000                 V  2450000.00000             "
    "1.5000000000    10";
// The epoch's columns are blank but keep their width, so the period and duration after them stay
// in their places.
const std::string kNoEpoch =
    "010077  XX And      010000.0+400000  EA           9.000    10.000                 V                            "
    "1.5000000000    10";

std::string Path(const std::string& name) { return testing::TempDir() + name; }

std::string Write(const std::string& name, const std::string& bytes) {
  const std::string path = Path(name);
  support::WriteFile(path, bytes);
  return path;
}

// Every record ends in a line feed, so the position of a record in the list is the line number
// that the tool's messages give.
std::string Table(std::initializer_list<std::string> records) {
  std::string text;
  for (const std::string& record : records) text += record + "\n";
  return text;
}

TEST(BatchToolImport, TheCatalogOnStdoutAndWhatWasLeftOutOnStderr) {
  // The order matters to the messages: V1825 is the fourth record and the star without an epoch
  // the sixth. The seven lines divide into 3 imported, 1 of another type, 1 uncertain and 2 with a
  // warning.
  const std::string path = Write("gcvs.dat", Table({kRtAnd, kRAnd, kUncertain, kV1825Aql, kAbAnd, kNoEpoch, kBetPer}));
  const ToolRun run = RunTool("import gcvs '" + path + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "RT   And   8.97  9.83 51421.7370    0.6289216    2.6 23.19  53 1 {ra=23:11:10.1 dec=+53:01:33}\r\n"
      "AB   And   9.49 10.46 52500.0599    0.3318912    0.0 23.19  37 3 {ra=23:11:32.1 dec=+36:53:35 min2=10.40}\r\n"
      "BETA Per   2.12  3.39 45641.5135    2.8673043    9.6  3.14  41 1 {ra=03:08:10.1 dec=+40:57:20}\r\n");
  // The whole of stderr is compared, so an extra message, or a warning for the stars of other or
  // uncertain type, would fail here.
  EXPECT_EQ(run.err,
            "nokturn-report: warning: " + path +
                ", line 4: V1825 Aql: the designation \"V1825\" has more than four characters; the star is left "
                "out\n"
                "nokturn-report: warning: " +
                path + ", line 6: XX And: no epoch; the star is left out\n" + "nokturn-report: " + path +
                ": 3 stars imported from 7 lines; left out: 1 of other types, 1 of uncertain type, 2 with a "
                "warning\n");
}

TEST(BatchToolImport, EveryOptionFromTheCommandLine) {
  // Five stars of certain type and one uncertain, which is last so that --uncertain adds its name
  // at the end. Both bet Per and bet Lyr show as BETA, so the other names and the order tell which
  // one a case means.
  const std::string path = Write("gcvs.dat", Table({kRtAnd, kAbAnd, kBetPer, kBetLyr, kV505Sgr, kUncertain}));
  const struct {
    const char* options;
    // The limits are compared with the table's values, not the rounded ones: AB And at +36 53 35
    // is 36.893 degrees, so --dec-min 36.9 drops it although the catalog prints 37. A limit
    // includes its own value, as --mag-max 6.46 keeps V505 at 6.460. For --depth-min 1.1, bet Lyr
    // passes with 4.36 - 3.25 = 1.11 and V505 fails with 1.05. Names follow the file's order, not
    // the order of the --type list.
    const char* names;  // the designations of the lines written
  } cases[] = {
      {"", "RT AB BETA BETA V505"},
      {"--dec-min 36.9", "RT BETA"},
      {"--dec-min=-14.6", "RT AB BETA BETA"},
      {"--dec-max 33.5", "BETA V505"},
      {"--dec-min 30 --dec-max 40", "AB BETA"},
      {"--mag-max 6.46", "BETA BETA V505"},
      {"--depth-min 1.1", "BETA BETA"},
      {"--type EA", "RT BETA V505"},
      {"--type=ew,eb", "AB BETA"},
      {"--type EA/SD --mag-max 3", "BETA"},
      {"--uncertain", "RT AB BETA BETA V505 V420"},
      {"--uncertain --type EA:", "V420"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool("import gcvs '" + path + "' " + c.options);
    EXPECT_EQ(run.status, 0) << c.options << "\n" << run.err;
    std::string names;
    // Takes the text before the first blank of each line, then steps past the line's end. The step
    // counts on every line ending in CR LF.
    for (std::size_t at = 0; at < run.out.size(); at = run.out.find("\r\n", at) + 2) {
      names += (names.empty() ? "" : " ") + run.out.substr(at, run.out.find(' ', at) - at);
    }
    EXPECT_EQ(names, c.names) << c.options;
  }
  // Options are taken before the file as well as after it. AB And is the one EW star, and its
  // scale is added behind min2 within the same braces.
  const ToolRun hjd = RunTool("import gcvs --scale hjd '" + path + "' --type EW");
  EXPECT_EQ(hjd.out,
            "AB   And   9.49 10.46 52500.0599    0.3318912    0.0 23.19  37 3 "
            "{ra=23:11:32.1 dec=+36:53:35 min2=10.40 scale=hjd}\r\n");
  // A selection that matches nothing is a success with an empty catalog and a warning. V0420 And
  // also lies below 89 degrees but is counted as uncertain, so each star is counted under one
  // reason: 1 + 5 = 6 lines.
  const ToolRun none = RunTool("import gcvs '" + path + "' --dec-min 89");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "nokturn-report: warning: " + path + ": no star was imported\nnokturn-report: " + path +
                          ": 0 stars imported from 6 lines; left out: 1 of uncertain type, 5 outside the selection\n");
}

TEST(BatchToolImport, UsageErrors) {
  const std::string path = Write("gcvs.dat", Table({kRtAnd}));
  const struct {
    std::string arguments;
    // The text after the program's name, up to the blank line that comes before the usage.
    const char* firstLine;
  } cases[] = {
      {"import", "import needs the source of the stars: gcvs"},
      {"import vsx x.dat", "unknown source 'vsx' for import (gcvs)"},
      {"import gcvs", "import gcvs needs the FILE of the GCVS table"},
      {"import gcvs a.dat b.dat", "unexpected argument 'b.dat'"},
      {"import gcvs a.dat --dec-min 91", "--dec-min '91': give degrees from -90 to 90"},
      {"import gcvs a.dat --dec-max=north", "--dec-max 'north': give degrees from -90 to 90"},
      {"import gcvs a.dat --dec-min 40 --dec-max 30", "--dec-min lies above --dec-max"},
      {"import gcvs a.dat --mag-max bright", "--mag-max 'bright': give a magnitude, a decimal number"},
      {"import gcvs a.dat --depth-min -0.5", "--depth-min '-0.5': give magnitudes, a decimal number of 0 or more"},
      {"import gcvs a.dat --type EA,RR", "--type 'EA,RR': give types beginning EA, EB or EW, separated by commas"},
      {"import gcvs a.dat --type E", "--type 'E': give types beginning EA, EB or EW, separated by commas"},
      {"import gcvs a.dat --scale tdb", "--scale 'tdb': give jd, hjd or bjd"},
      {"import gcvs a.dat --uncertain=yes", "--uncertain takes no value"},
      {"import gcvs a.dat --mag-max", "--mag-max needs a value"},
      {"import gcvs a.dat --from 1.1.2027", "--from does not go with import"},
      {"import gcvs a.dat --raw", "--raw does not go with import"},
      {"import gcvs a.dat --bogus", "unknown option '--bogus'"},
      {"import gcvs a.dat --bogus=1", "unknown option '--bogus=1'"},
      {"bogus", "unknown command 'bogus' (night, star, chart, names or import)"},
      {"night --dec-min 10", "--dec-min belongs to import, not to night"},
      {"star 'bet Per' --uncertain", "--uncertain belongs to import, not to star"},
      {"names --type EA", "--type does not go with names"},
  };
  // A mistake in the arguments ends with status 2, nothing on stdout, and the usage printed below
  // the message.
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_TRUE(run.err.starts_with("nokturn-report: " + std::string(c.firstLine) + "\n\nUsage:\n"))
        << c.arguments << " gave:\n"
        << run.err;
  }
  // --help turns the same kind of command into a success and writes to stdout. The leading line
  // feed in the searched texts ties them to the start of a line.
  const ToolRun help = RunTool("import gcvs a.dat --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("\n  nokturn-report import gcvs FILE [--dec-min DEG]"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("\n  --depth-min MAG "), std::string::npos) << help.out;
}

TEST(BatchToolImport, FilesThatCannotBeImported) {
  // A line in the tool's own catalog format: it begins with letters where the GCVS table has a
  // number and holds no tabs, so it is taken for neither accepted form.
  const std::string catalog = Write("katal.dat", "RT   And   8.97  9.83 51421.7370 0.6289216 2.6 23.19 53 1\r\n");
  // The header lacks M-m/D and VarNum as well, yet the message names only Epoch and Period: those
  // two are required, the others are not.
  const std::string tsv = Write("gcvs.tsv", "GCVS\tVarType\tmagMax\tMin1\tRAh\tRAm\tRAs\tDE-\tDEd\tDEm\tDEs\n");
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {Path("no-such.dat"), "nokturn-report: cannot open " + Path("no-such.dat") + ": No such file or directory\n"},
      {"/", "nokturn-report: cannot open /: Is a directory\n"},
      {"/dev/zero", "nokturn-report: cannot open /dev/zero: not a regular file\n"},
      {catalog, "nokturn-report: " + catalog +
                    ", line 1: neither a line of the GCVS table (a number in bytes 1-6) nor a header of its field "
                    "names separated by tabs\n"},
      {tsv, "nokturn-report: " + tsv + ", line 1: the header names no column Epoch, Period\n"},
  };
  // Unlike the usage errors, these messages are compared whole, so no usage text may follow them.
  // /dev/zero has no end and must be refused without reading it through.
  for (const auto& c : cases) {
    const ToolRun run = RunTool("import gcvs '" + c.file + "'");
    EXPECT_EQ(run.status, 2) << c.file;
    EXPECT_EQ(run.out, "") << c.file;
    EXPECT_EQ(run.err, c.message) << c.file;
  }
}

TEST(BatchToolImport, TheReportsReadTheCatalogItWrites) {
  // The same two stars as in the fixed-width records, now with fields found by the names in the
  // header. The M-m/D field of bet Lyr is empty between its tabs and gives a duration of 0.0.
  const std::string path = Write("gcvs.tsv",
                                 "VarNum\tGCVS\tVarType\tmagMax\tMin1\tEpoch\tPeriod\tM-m/D\tRAh\tRAm\tRAs\tDE-"
                                 "\tDEd\tDEm\tDEs\n"
                                 "639002\tbet Per\tEA/SD\t2.120\t3.390\t2445641.51350\t2.8673043000\t14\t03"
                                 "\t08\t10.1\t+\t40\t57\t20\n"
                                 "529002\tbet Lyr\tEB\t3.250\t4.360\t2408247.95000\t12.9138340000\t\t18\t50"
                                 "\t4.8\t+\t33\t21\t46\n");
  const ToolRun import = RunTool("import gcvs '" + path + "' --scale hjd");
  // Stops the test here, since the reports below would have no usable catalog to read.
  ASSERT_EQ(import.status, 0) << import.err;
  Write("mine.dat", import.out);
  EXPECT_EQ(
      import.out,
      "BETA Per   2.12  3.39 45641.5135    2.8673043    9.6  3.14  41 1 {ra=03:08:10.1 dec=+40:57:20 scale=hjd}\r\n"
      "BETA Lyr   3.25  4.36  8247.9500    12.913834    0.0 18.83  33 2 {ra=18:50:04.8 dec=+33:21:46 scale=hjd}\r\n");
  // The empty stderr is the point: the reports accept the imported lines, with their braces and
  // scale=hjd, without a warning.
  const ToolRun night = RunTool("night --catalog mine.dat --from 1.1.2027 --to 31.1.2027 --visibility 0");
  EXPECT_EQ(night.status, 0);
  EXPECT_EQ(night.err, "");
  EXPECT_NE(night.out.find("BETA Per"), std::string::npos);
  // The star is asked for by its GCVS spelling, while the catalog line holds BETA Lyr.
  const ToolRun star = RunTool("star 'bet Lyr' --catalog mine.dat --from 1.1.2027");
  EXPECT_EQ(star.status, 0);
  EXPECT_EQ(star.err, "");
  EXPECT_TRUE(star.out.starts_with("BETA Lyr      M= 3.25 - 4.36")) << star.out;
}

TEST(BatchToolImport, AThousandStarsAtMostAndEveryLineWhole) {
  std::string table;
  for (int i = 0; i < 1001; ++i) table += kRtAnd + "\n" + kRAnd + "\n";
  const std::string path = Write("gcvs.dat", table);
  const ToolRun run = RunTool("import gcvs '" + path + "'");
  EXPECT_EQ(run.status, 0);
  std::size_t lines = 0;
  // The step of 8 is the length of "RT   And", so each line written is counted once.
  for (std::size_t at = 0; (at = run.out.find("RT   And", at)) != std::string::npos; at += 8) ++lines;
  EXPECT_EQ(lines, 1000u);
  EXPECT_TRUE(run.out.ends_with("dec=+53:01:33}\r\n"));
  EXPECT_EQ(run.err, "nokturn-report: warning: " + path +
                         ", line 2001: more than 1000 stars; the rest of the file is not imported\n"
                         "nokturn-report: " +
                         path + ": 1000 stars imported from 2001 lines; left out: 1000 of other types\n");

  // Output that cannot be written is an error.
  const ToolRun full = RunShell("('" + tooltest::kTool + "' import gcvs '" + path + "' > /dev/full)");
  // Every write to /dev/full fails for lack of space. Only the end of stderr is checked, which
  // leaves room for the import's own warning before the error.
  EXPECT_EQ(full.status, 2);
  EXPECT_TRUE(full.err.ends_with("nokturn-report: cannot write the catalog: No space left on device\n")) << full.err;
}

}  // namespace
}  // namespace nokturn::cli
