// nokturn-report as a user runs it: exit codes, messages, the two output forms, the catalog
// beside the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/files.h"
#include "text/code_page.h"
#include "tool_run.h"

namespace nokturn::cli {
namespace {

using tooltest::kTool;
using tooltest::RunShell;
using tooltest::RunTool;
using tooltest::ToolRun;

// Puts the bytes at a path under gtest's temporary directory and returns that path for the
// --catalog argument. Two tests below use the name warning_catalog.dat, so a test has to write its
// catalog right before it runs the tool and not count on what an earlier one left there.
std::string WriteCatalog(const std::string& name, const std::string& bytes) {
  const std::string path = testing::TempDir() + name;
  support::WriteFile(path, bytes);
  return path;
}

// Help that was asked for is a success: status 0, the text on stdout and nothing on stderr. The
// same text after a wrong command line goes to stderr with status 2, as the next test checks.
TEST(BatchTool, HelpGoesToStdout) {
  const ToolRun run = RunTool("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage:\n  nokturn-report night")) << run.out;
  EXPECT_EQ(run.err, "");
}

// The table pairs a command line with the start of its message. The entries end in a line feed
// where the whole first line is fixed, so an added word would fail the test. Besides the message,
// stdout has to stay empty, so that a script which redirects it never takes an error for a report.
TEST(BatchTool, UsageErrorsExitWithTwoAndExplainOnStderr) {
  const struct {
    const char* arguments;
    const char* firstLine;
  } cases[] = {
      {"", "nokturn-report: missing command: night, star, chart, names or import\n"},
      {"night --from 31.2.1995", "nokturn-report: --from '31.2.1995': not a date (day.month.year or year-month-day)\n"},
      {"night --visibility 4", "nokturn-report: --visibility '4': give 0, 1, 2 or 3\n"},
      {"star 'beta per' --secondary", "nokturn-report: --secondary belongs to night, not to star\n"},
      {"night --catalog no-such.dat",
       "nokturn-report: cannot open the catalog no-such.dat: No such file or directory\n"},
      {"night --catalog /", "nokturn-report: cannot open the catalog /: Is a directory\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_TRUE(run.err.starts_with(c.firstLine)) << c.arguments << " gave:\n" << run.err;
    // With the line feeds around it, "Usage:" has to stand on a line of its own behind the
    // message, not somewhere within it.
    EXPECT_NE(run.err.find("\nUsage:\n"), std::string::npos) << c.arguments;
  }
}

// Status 1 tells a star that was not found from a wrong command line, which gives 2. The message
// quotes the name as it was typed, with both of its blanks; the single quotes in the argument keep
// the shell from splitting it there.
TEST(BatchTool, AMissingStarExitsWithOne) {
  const ToolRun run = RunTool("star 'ALGOL  x'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Hvězda \"ALGOL  x\" nenalezena\n");
  EXPECT_EQ(RunTool("star 'Hvězda'").err, "Hvězda \"Hvězda\" nenalezena\n");  // an accented name is looked up too
}

// A name is read as UTF-8 in its one shortest form: "RZ Cas" with its R written in two bytes
// (0xC1 0x92) names no star, where the same letters otherwise find RZ Cas.
TEST(BatchTool, ANameWithALetterInAnOverlongFormFindsNoStar) {
  // The control run: the plain name is found in the same catalog, so the failure below can only
  // come from the two bytes that replace the R.
  EXPECT_EQ(RunTool("star 'RZ Cas' --from 1.1.2027").status, 0);
  // The shell's printf makes the bytes from octal: \301 is 0xC1 and \222 is 0x92. A lax decoder
  // would take the low bits, 1 * 64 + 0x12 = 0x52, and arrive at the letter R. The backslashes are
  // doubled so that C++ passes them on to the shell.
  const ToolRun run = RunTool("star \"$(printf '\\301\\222Z Cas')\" --from 1.1.2027");
  EXPECT_EQ(run.status, 1) << run.out.substr(0, 100);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("nenalezena"), std::string::npos) << run.err;
}

// Covers upper and lower case, several blanks, no blank at all ("betper"), the three-letter short
// form and the Greek letter's full name. The expected headers end in a blank, so that a longer
// name that merely begins the same way does not pass.
TEST(BatchTool, StarNamesAsObserversWriteThem) {
  // The catalog writes a Greek letter as four letters of its Latin name: BETA, DELT, LAMB.
  const struct {
    const char* name;
    const char* header;
  } cases[] = {
      {"bet Per", "BETA Per "},    {"BET   PER", "BETA Per "}, {"Beta Per", "BETA Per "},
      {"betper", "BETA Per "},     {"del Lib", "DELT Lib "},   {"delta lib", "DELT Lib "},
      {"Lambda Tau", "LAMB Tau "}, {"lam tau", "LAMB Tau "},   {"bet Lyr", "BETA Lyr "},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(std::string("star '") + c.name + "' --from 1.1.2027");
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(run.out.starts_with(c.header)) << c.name << " gave:\n" << run.out.substr(0, 100);
  }
}

TEST(BatchTool, AMissingStarListsCloseNames) {
  // The catalog is built for the cases below. ZETA Per stands before BETA Per, so file order alone
  // would list them the wrong way round; BETA Per occurs twice but may be listed once; and the six
  // Cyg stars are one more than the list holds.
  const std::string path = WriteCatalog("close_names.dat",
                                        "ZETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1\r\n"
                                        "BETA Lyr 3.25 4.36 8247.9500 12.913834 0.0 18.84 33 1\r\n"
                                        "BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1\r\n"
                                        "BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1\r\n"
                                        "V1   Cyg 9 10 50000 1.5 0 20 40 1\r\nV2   Cyg 9 10 50000 1.5 0 20 40 1\r\n"
                                        "V3   Cyg 9 10 50000 1.5 0 20 40 1\r\nV4   Cyg 9 10 50000 1.5 0 20 40 1\r\n"
                                        "V5   Cyg 9 10 50000 1.5 0 20 40 1\r\nV6   Cyg 9 10 50000 1.5 0 20 40 1\r\n");
  // The messages are compared whole, so a name too many fails as well. "V7 Cyg" is one changed
  // character away from all six Cyg stars, and V6 is the one cut off. RZ Cas is in the default
  // catalog but not in this one, and nothing here is close to it, so the message ends without a
  // list.
  const struct {
    const char* name;
    const char* err;
  } cases[] = {
      // The closest first (two letters swapped, then one changed and one swapped), each star once.
      {"beta Pre", "Hvězda \"beta Pre\" nenalezena; podobné: BETA Per, ZETA Per\n"},
      {"bet  Pe", "Hvězda \"bet  Pe\" nenalezena; podobné: BETA Per\n"},
      // At most five, in catalog order when they are equally close.
      {"V7 Cyg", "Hvězda \"V7 Cyg\" nenalezena; podobné: V1 Cyg, V2 Cyg, V3 Cyg, V4 Cyg, V5 Cyg\n"},
      {"RZ Cas", "Hvězda \"RZ Cas\" nenalezena\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(std::string("star '") + c.name + "' --catalog '" + path + "'");
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err, c.err);
  }
}

// The first run, with dates as day.month.year and values after a blank, is the reference. The
// other spellings, year-month-day and --option=value, even mixed in one command, must give exactly
// the same report.
TEST(BatchTool, CommandLineHabits) {
  const ToolRun dotted = RunTool("night --from 5.1.2027 --to 6.1.2027 --columns 3");
  ASSERT_EQ(dotted.status, 0) << dotted.err;
  for (const char* arguments :
       {"night --from 2027-01-05 --to 2027-01-06 --columns 3", "night --from=2027-01-05 --to=6.1.2027 --columns=3"}) {
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
    // Compared with == inside EXPECT_TRUE, so that a failure prints the first 300 characters
    // instead of two whole reports.
    EXPECT_TRUE(run.out == dotted.out) << arguments << " gave:\n" << run.out.substr(0, 300);
  }
  const ToolRun help = RunTool("-h");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, RunTool("--help").out);
  EXPECT_EQ(help.err, "");

  // The two dates are in different forms, so they have to be compared as days and not as text. The
  // message quotes both as they were typed.
  const ToolRun backwards = RunTool("star 'beta per' --from 10.1.2027 --to=2027-01-05");
  EXPECT_EQ(backwards.status, 2);
  EXPECT_EQ(backwards.out, "");
  EXPECT_TRUE(backwards.err.starts_with("nokturn-report: --from '10.1.2027' lies after --to '2027-01-05'\n\nUsage:\n"))
      << backwards.err;
}

TEST(BatchTool, HelpThatCannotBeWrittenIsAnError) {
  // Writes to /dev/full fail with "No space left on device". The redirection stands inside the
  // braces and so belongs to the tool itself, even if the shell command is given another
  // redirection behind them.
  const ToolRun run = RunShell("{ '" + kTool + "' --help >/dev/full; }");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "nokturn-report: cannot write the usage: No space left on device\n");
  const ToolRun version = RunShell("{ '" + kTool + "' --version >/dev/full; }");
  EXPECT_EQ(version.status, 2);
  EXPECT_EQ(version.err, "nokturn-report: cannot write the version: No space left on device\n");
}

// --version wins over everything else on the line: over a command, and over 31.2.2027, a date that
// would otherwise end in status 2. regex_match has to match the whole output, so a second line or
// a version without a dot fails.
TEST(BatchTool, VersionIsOneLineOnStdout) {
  for (const char* arguments : {"--version", "night --version", "star 'BETA Per' --from 31.2.2027 --version"}) {
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, 0) << arguments;
    EXPECT_TRUE(std::regex_match(run.out, std::regex("nokturn-report [0-9]+(\\.[0-9]+)+\n"))) << run.out;
    EXPECT_EQ(run.err, "") << arguments;
  }
}

// The byte 0x87 stands in a literal of its own because a hex escape takes in all hex digits that
// follow, and the "ec" of the name would become part of it. It is the catalog's code for the "č"
// expected in the output. The middle star's period, 0.0001 day, is below the limit of 0.001, so
// only two names are printed.
TEST(BatchTool, NamesListsTheCatalogsStarsAsOneTypesThem) {
  // Blanks between a name's parts become one, a Czech letter comes out in UTF-8, a star left
  // out is warned of on stderr, and a broken settings file does not matter.
  const std::string catalog = WriteCatalog("names.dat",
                                           "RZ   Cas   6.18  7.72 43200.3063     1.195247    4.8  2.80  69 1\r\n"
                                           "XX   Fast  9.0   9.5 52500.1234     0.0001       3.0  1.50  40 1\r\n"
                                           "\x87"
                                           "ech  A  9.0   9.5 52500.1234     1.234567    3.0  1.50  40 1\r\n");
  const std::filesystem::path config = std::filesystem::path(testing::TempDir()) / "names_config";
  std::filesystem::create_directories(config / "nokturn");
  // A key without a value is not valid TOML. The stream is a temporary that closes at the end of
  // this statement, so the file is complete before the tool starts.
  std::ofstream(config / "nokturn" / "nokturn.toml") << "sky = \n";
  // The variable is set in front of the command and so holds for this one run; it leads the tool
  // to the broken settings file and leaves the other runs of the test alone.
  const ToolRun run =
      RunShell("XDG_CONFIG_HOME='" + config.string() + "' '" + kTool + "' names --catalog '" + catalog + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "RZ Cas\nčech A\n");
  EXPECT_NE(run.err.find("line 2: the period is below 0.001 day"), std::string::npos) << run.err;
  std::filesystem::remove_all(config);

  const ToolRun bundled = RunTool("names");
  EXPECT_EQ(bundled.status, 0) << bundled.err;
  EXPECT_NE(bundled.out.find("\nBETA Per\n"), std::string::npos);
  // One line a star, so this number has to change whenever a star is added to the bundled catalog
  // or taken from it.
  EXPECT_EQ(std::count(bundled.out.begin(), bundled.out.end(), '\n'), 322);
  const ToolRun missing = RunTool("names --catalog no-such.dat");
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(missing.err.starts_with("nokturn-report: cannot open the catalog no-such.dat")) << missing.err;
}

// Fixes the heading and the column titles to the character, since readers go by the columns. The
// UTF-8 form ends its lines with LF alone and writes the square as the three bytes of U+25A0.
TEST(BatchTool, TheNightReportOfTheBundledCatalog) {
  const ToolRun run = RunTool("night --from 12.10.1995");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(
      run.out.starts_with("        CT  12/13.10.1995        SOUMRAK   18.35 - 05.24       h=20\n\n"
                          "    HVEZDA   KB     T1       T0       T2         MAX    MIN     Vychod  Zapad\n"))
      << run.out;
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_NE(run.out.find("\n\xe2\x96\xa0 "), std::string::npos);  // a filled square, in UTF-8
}

// The same nights are printed in both forms, and the raw one is then converted here and compared
// with the other. A change to only one of the two paths through the tool therefore shows up,
// wherever in the report it falls.
TEST(BatchTool, RawOutputIsTheWindowsBytesAndConvertsToTheUtf8Output) {
  const ToolRun utf8 = RunTool("night --from 12.10.1995 --to 14.10.1995 --columns 3 --visibility 0");
  const ToolRun raw = RunTool("night --from 12.10.1995 --to 14.10.1995 --columns 3 --visibility 0 --raw");
  ASSERT_EQ(raw.status, 0);
  EXPECT_TRUE(raw.out.starts_with("        CT  12/13.10.1995        SOUMRAK   18.35 - 05.24       h=20\r\n\r\n"));
  // The byte 0xFE is what the raw form holds where the UTF-8 form has the filled square.
  EXPECT_NE(raw.out.find("\r\n\xfe "), std::string::npos);
  EXPECT_NE(raw.out.find("\r\n\r\n\r\n        PA  13/14.10.1995"), std::string::npos);
  std::string lf;
  for (std::size_t i = 0; i < raw.out.size(); ++i) {
    // Only a CR directly before an LF is dropped: "h=20\r\n\r\n" becomes "h=20\n\n". A stray CR
    // elsewhere stays in and makes the comparison below fail.
    if (raw.out[i] == '\r' && i + 1 < raw.out.size() && raw.out[i + 1] == '\n') continue;
    lf += raw.out[i];
  }
  EXPECT_EQ(text::Utf8FromKamenicky(lf), utf8.out);
}

// The chart of each night of the range: UTF-8 text of --width columns that is the raw bytes
// converted, three empty lines between the nights; with --svg one picture of a panel a night,
// written as it is.
TEST(BatchTool, TheChartAsTextAndAsAPicture) {
  // The text, raw and picture runs share these arguments, so that they show the same two nights
  // and their contents can be compared.
  const std::string nights = "chart --from 24.12.2026 --to 25.12.2026 --visibility 0 --config none";
  const ToolRun utf8 = RunTool(nights + " --width 100");
  const ToolRun raw = RunTool(nights + " --width 100 --raw");
  ASSERT_EQ(utf8.status, 0) << utf8.err;
  EXPECT_EQ(utf8.err, "");
  EXPECT_TRUE(utf8.out.starts_with("CT  24/25.12.2026        SOUMRAK   17.23 - 06.36       h=20\n\n")) << utf8.out;
  EXPECT_NE(utf8.out.find("\n\n\n\nPA  25/26.12.2026"), std::string::npos) << utf8.out;
  std::istringstream lines(utf8.out);
  int axes = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are passed
    // over. "┬" has three bytes, of which only the first counts. With plain byte counts a line
    // full of box characters would seem far wider than 100.
    const auto characters = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_LE(characters, 100) << line;
    // The axis is recognized by its tick marks. One such line is expected for each night, which
    // makes two in all; the count also makes sure that the width check on it was reached.
    if (line.find("┬") != std::string::npos) {
      EXPECT_EQ(characters, 99) << line;  // the last column is the margin, for "»"
      ++axes;
    }
  }
  EXPECT_EQ(axes, 2);
  std::string lf;
  for (const char c : raw.out) {
    // Every CR goes here, since the chart has no use for one except at a line's end.
    if (c != '\r') lf += c;
  }
  EXPECT_EQ(text::Utf8FromKamenicky(lf), utf8.out);

  const ToolRun svg = RunTool(nights + " --svg");
  ASSERT_EQ(svg.status, 0) << svg.err;
  EXPECT_TRUE(svg.out.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg.out.substr(0, 100);
  EXPECT_TRUE(svg.out.ends_with("</svg>\n"));
  EXPECT_EQ(svg.out.find('\r'), std::string::npos);
  int panels = 0;
  // The step of one behind a match keeps find from returning the same panel again. The loop ends
  // when find gives npos, before that step is taken.
  for (std::size_t at = 0; (at = svg.out.find("<g class=\"panel\">", at)) != std::string::npos; ++at) ++panels;
  EXPECT_EQ(panels, 2);
  EXPECT_NE(svg.out.find("Noc ČT 24./25. 12. 2026"), std::string::npos);
}

// With --all the list also holds minima in daylight, such as the ones at 13.00 and 11.32 checked
// here. The heading, the empty line and the first minimum are read one by one before the loop
// takes the rest.
TEST(BatchTool, TheStarReport) {
  const ToolRun run = RunTool("star 'beta per' --from 1.1.2027 --all");
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "BETA Per      M= 2.12 - 3.39      D= 9.6     P= 2.867     KB= 1");
  std::getline(lines, line);
  EXPECT_EQ(line, "");
  std::getline(lines, line);
  EXPECT_EQ(line, "NE   03.01.2027    13.00   -v-");
  // Starts at 1 because the first minimum has been read already. The loop should find eight more:
  // 8 * 2.867343 is 22.94 days, which leads from 3 January, 13.00, to 26 January, 11.32.
  int minima = 1;
  std::string last = line;
  while (std::getline(lines, line)) {
    // The lines are plain ASCII, so 30 bytes are 30 columns; a time or date of another width would
    // shift what follows it.
    EXPECT_EQ(line.size(), 30u) << line;
    last = line;
    ++minima;
  }
  // Every 2.867 days up to 26 January, 11.32: the next one comes after the midnight that opens
  // 29 January, 28 days after --from.
  EXPECT_EQ(minima, 9);
  EXPECT_EQ(last, "UT   26.01.2027    11.32   -v-");
}

TEST(BatchTool, CatalogWarningsNameTheLineAndTheReportIsStillWritten) {
  const std::string path = WriteCatalog("warning_catalog.dat",
                                        "BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1\r\n"
                                        "FAST Per 2.12 3.39 57675.7200 0.0001 9.6 3.14 41 1\r\n"
                                        "RZ   Cas 6.18 7.72 43200.3063 1.1952499 4.8 2.81 x 1\r\n");
  const ToolRun run = RunTool("star 'BETA Per' --from 1.1.2027 --catalog '" + path + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("BETA Per ")) << run.out;
  EXPECT_EQ(run.err, "nokturn-report: warning: " + path +
                         ", line 2: the period is below 0.001 day; the star is left out\n"
                         "nokturn-report: warning: " +
                         path + ", line 3: \"x\" is not a number; the rest of the file is not read\n");
}

// The name takes the first nine columns. In "TX UMa 7.1" the 7 stands in column 8, so the name
// becomes "TX UMa 7." and only the "1" is left as the first number. The tool keeps that reading
// and warns of it. The Esc byte fills one column like any other, which is why both cases report
// column 8.
TEST(BatchTool, WarningsForANameThatRunsIntoItsNumbersAndForACatalogWithoutStars) {
  const struct {
    const char* what;
    std::string bytes;
    std::string warnings;  // after "nokturn-report: warning: PATH"
  } cases[] = {
      {"a name that runs into its numbers",
       "BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1\r\n"
       "TX UMa 7.1 8.2 43200.3063 1.1952499 4.8 2.81 70 1\r\n",
       ", line 2: the number \"7.1\" begins in column 8, inside the name; the star is read as \"TX UMa 7.\" "
       "with the first number \"1\"\n"},
      // Written as the screen shows it: no Esc byte of a catalog reaches the terminal.
      {"a name with an Esc byte", "TX\x1bUMa 7.1 8.2 43200.3063 1.1952499 4.8 2.81 70 1\r\n",
       ", line 1: the number \"7.1\" begins in column 8, inside the name; the star is read as \"TX\u2190UMa 7.\" "
       "with the first number \"1\"\n"},
      {"an empty file", "", ": no star was read\n"},
      {"a bad number on the first line", "RZ   Cas 6.18 7.72 43200.3063 1.1952499 4.8 2.81 x 1\r\n",
       ", line 1: \"x\" is not a number; the rest of the file is not read\n"
       "nokturn-report: warning: PATH: no star was read\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteCatalog("warning_catalog.dat", c.bytes);
    const ToolRun run = RunTool("night --from 1.1.2027 --catalog '" + path + "'");
    // Even a catalog that yields no star gives a report with its heading and status 0; only the
    // warning tells that it is empty.
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("        PA  01/02.01.2027")) << run.out;
    std::string expected = "nokturn-report: warning: PATH" + c.warnings;
    // The last case has PATH twice, so the replacement goes on until none is left. The search
    // starts from the front each time, which requires that the path itself does not contain that
    // word.
    for (std::size_t at; (at = expected.find("PATH")) != std::string::npos;) expected.replace(at, 4, path);
    EXPECT_EQ(run.err, expected);
  }
}

TEST(BatchTool, WarningsForTheFaultsOfAStarsGroupNameTheLineAndTheKey) {
  const std::string path = WriteCatalog(
      "group_catalog.dat",
      "BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1 {ra=03:08:10.1 dec=+40:57:20}\r\n"
      "FAST Per 2.12 3.39 57675.7200 0.0001 9.6 3.14 41 1 {foo=1}\r\n"
      "RZ   Cas 6.18 7.72 43200.3063 1.1952499 4.8 2.81 70 1 see {ra=25:00:00 dec=+69:38:00 foo=1 q=1 q=2}\r\n"
      "TX UMa 7.1 8.2 43200.3063 1.1952499 4.8 2.81 70 1 {q=\x1b[2J}\r\n"
      "U    Cep 6.75 9.24 44541.6031 2.493087 8.5 1.05 82 1 {ra=01:02:32.9 dec=+81:52:32 scale=tt note\r\n"
      "U    Sge 6.45 9.28 17130.4114 3.3806234 11.4 19.31 19 1 {ph2=1 d2=-1 min2=x ra=19:18:48.4} {d2=1}\r\n");
  const ToolRun run = RunTool("star 'BETA Per' --from 1.1.2027 --catalog '" + path + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("BETA Per ")) << run.out;
  // The order matters: warnings follow the lines of the file, and within a group the keys as
  // written. That ra and dec belong together is checked after the single keys, so "dec without a
  // valid ra" comes after the complaint about q. A phase of exactly 1 is already out of range.
  std::string expected =
      "PATH, line 2: the period is below 0.001 day; the star is left out\n"
      "PATH, line 3: key ra: bad value \"25:00:00\" (give hh:mm:ss.s, hours below 24); the field is not used\n"
      "PATH, line 3: unknown key \"foo\" in the group; the field is not used\n"
      "PATH, line 3: key q is given again; the first one holds\n"
      "PATH, line 3: key dec without a valid ra; the exact position is not used\n"
      "PATH, line 4: the number \"7.1\" begins in column 8, inside the name; the star is read as \"TX UMa 7.\" "
      "with the first number \"1\"\n"
      // Written as the screen shows it: no Esc byte of a catalog reaches the terminal.
      "PATH, line 4: key q: bad value \"\u2190[2J\" (give a decimal number); the field is not used\n"
      "PATH, line 5: the group \"{ra=\" is not closed on its line; none of its fields is used\n"
      "PATH, line 6: key ph2: bad value \"1\" (give a phase between 0 and 1); the field is not used\n"
      "PATH, line 6: key d2: bad value \"-1\" (give hours, 0 or more); the field is not used\n"
      "PATH, line 6: key min2: bad value \"x\" (give a decimal number); the field is not used\n"
      "PATH, line 6: key ra without a valid dec; the exact position is not used\n"
      "PATH, line 6: a second group \"{d2=\" on the line; it is read as a remark\n";
  // Puts the program's prefix and the path before each line. The search resumes at the line's end,
  // so the inserted path is not searched again; this relies on every expected line ending in a
  // line feed.
  for (std::size_t at = 0; (at = expected.find("PATH", at)) != std::string::npos;) {
    expected.replace(at, 4, "nokturn-report: warning: " + path);
    at = expected.find('\n', at);
  }
  EXPECT_EQ(run.err, expected);
}

TEST(BatchTool, SpecialFilesAsTheCatalogAreRefusedAtOnce) {
  // Under a time limit: reading them would never end (/dev/zero) or wait for a writer (the FIFO).
  const std::string fifo = testing::TempDir() + "catalog_fifo";
  // A FIFO left by an interrupted run would make mkfifo fail, so it is removed first.
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(path);
    // If the time runs out, timeout exits with 124, so the status 2 expected below also proves
    // that the tool ended by itself.
    const ToolRun run = RunShell("timeout 10 '" + kTool + "' night --catalog '" + path + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("nokturn-report: cannot open the catalog " + path + ": not a regular file\n"))
        << run.err;
  }
  unlink(fifo.c_str());
}

TEST(BatchTool, TheDefaultCatalogIsBesideTheProgramWhateverTheCaseOfItsName) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "batch_tool_home";
  // Clears what an interrupted run may have left: copy_file does not overwrite an existing file
  // and would throw.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(kTool, dir / "nokturn-report");
  // The source directory and "data/" are joined without a separator, so NOKTURN_SOURCE_DIR has to
  // end in a slash. The copy gets its name in capitals, which the tool has to find without a
  // --catalog argument.
  std::filesystem::copy_file(std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat", dir / "KATAL.DAT");
  const ToolRun run = RunShell("'" + (dir / "nokturn-report").string() + "' star 'RZ Cas' --from 1.1.2027");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("RZ   Cas      M=")) << run.out;
  // With the catalog gone, only the program is left in the directory. The tool must then fail and
  // name the lower-case path beside itself, and not fall back on a catalog from somewhere else.
  std::filesystem::remove(dir / "KATAL.DAT");
  const ToolRun none = RunShell("'" + (dir / "nokturn-report").string() + "' night");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find((dir / "katal.dat").string()), std::string::npos) << none.err;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nokturn::cli
