// The catalog reader: line ends, the end of the file, bad numbers, the table's capacity,
// unusable periods, and the bundled catalog.
#include "catalog/catalog_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

#include "catalog/star_names.h"
#include "support/catalog_lines.h"
#include "support/files.h"

namespace nokturn::catalog {
namespace {

using support::kBetaPer;
using support::kRzCas;
using support::kUCep;
using support::WriteFile;

// `count` copies of a valid line with a running name, each ended by `lineEnd`.
std::string ManyLines(int count, const std::string& lineEnd = "\r\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    // The name has to fill nine columns, because the reader takes the first number from column 10:
    // the number is padded to four and " And " adds five, so star 7 becomes "7    And ". The
    // remainder by 10000 keeps the number within its four columns.
    std::snprintf(name, sizeof name, "%-4d And ", i % 10000);
    // Eight numbers make a complete star, and the period of 0.6289216 is above the reader's limit
    // of 0.001 day, so each line counts as one star.
    text += name + std::string("8.97 9.83 51421.7370 0.6289216 0 23.19 53 1") + lineEnd;
  }
  return text;
}

// The name is appended as it is, which relies on TempDir() ending in a path separator.
std::string TempPath(const char* name) { return testing::TempDir() + name; }

// The cases differ in what ends a line or the input, not in the stars themselves. A star without a
// line end still counts, and a name that fills its nine columns needs no blank before the number.
// A Ctrl-Z byte ends the input wherever it stands, so the star or garbage behind it is not read.
TEST(CatalogReader, LineEndsAndTheEndOfTheFile) {
  const struct {
    const char* what;
    std::string bytes;
    int stars;
  } cases[] = {
      {"CR LF after every line", kBetaPer + "\r\n" + kRzCas + "\r\n" + kUCep + "\r\n", 3},
      {"no final line end", kBetaPer + "\r\n" + kRzCas + "\r\n" + kUCep, 3},
      {"LF alone", kBetaPer + "\n" + kRzCas + "\n" + kUCep + "\n", 3},
      {"CR alone", kBetaPer + "\r" + kRzCas + "\r" + kUCep, 3},
      {"an empty last line", kBetaPer + "\r\n" + kRzCas + "\r\n\r\n", 2},
      {"blanks after the last line", kBetaPer + "\r\n   \t \r\n  ", 1},
      {"Ctrl-Z at the start of a line", kBetaPer + "\r\n\x1a" + kRzCas + "\r\n", 1},
      {"Ctrl-Z after the last line", kBetaPer + "\r\n" + kRzCas + "\r\n\x1a garbage", 2},
      {"tabs as separators", "BETA Per\t2.12\t3.39\t57675.72\t2.867343\t9.6\t3.14\t41\t1\r\n", 1},
      {"first number in column 10", "BETA_Per_2.12 3.39 57675.72 2.867343 9.6 3.14 41 1\r\n", 1},
      {"empty file", "", 0},
  };
  for (const auto& c : cases) {
    StarTable table;
    const CatalogLoad load = LoadCatalogBytes(table, c.bytes);
    EXPECT_EQ(table.starCount(), c.stars) << c.what;
    // Trailing blanks must not begin another star: if they did, the load would end as an
    // incomplete line instead.
    EXPECT_EQ(load.stop, CatalogStop::kEndOfFile) << c.what;
  }
}

// The remark behind the first star holds numbers of its own; they must be passed over to the line
// end and not taken for the next star's.
TEST(CatalogReader, FieldsOfALine) {
  StarTable table;
  LoadCatalogBytes(table, kBetaPer + "   remark 1 2 3\r\n" + "X    Ori 1 2 3 4.5 0 6 70000 300\r\n" +
                              "Y    Ori +1e1 -2.5E-1 3 4 0 6 -1 -1\r\n");
  ASSERT_EQ(table.starCount(), 3);
  const StarRecord& beta = table.star(1);
  EXPECT_EQ(beta.name.view(), "BETA Per ");
  // The comparisons of doubles are exact: the reader has to arrive at the same double as the
  // compiler does for the same decimal text.
  EXPECT_EQ(beta.magMax, 2.12);
  EXPECT_EQ(beta.magMin, 3.39);
  EXPECT_EQ(beta.epoch, 57675.72);
  EXPECT_EQ(beta.period, 2.867343);
  EXPECT_EQ(beta.duration, 9.6);
  EXPECT_EQ(beta.rightAscension, 3.14);
  EXPECT_EQ(beta.declination, 41);
  EXPECT_EQ(beta.kb, 1);
  // A whole number too large for its field is cut, not refused: 70000 leaves 4464 in 16 bits and
  // 300 leaves 44 in 8. The -1 further down stays -1 in the signed field and becomes 255 in the
  // unsigned one.
  EXPECT_EQ(table.star(2).declination, 70000 - 65536);  // the low 16 bits
  EXPECT_EQ(table.star(2).kb, 44);                      // 300, low 8 bits
  EXPECT_EQ(table.star(3).magMax, 10);
  EXPECT_EQ(table.star(3).magMin, -0.25);
  EXPECT_EQ(table.star(3).declination, -1);
  EXPECT_EQ(table.star(3).kb, 255);
}

// The load ends at the first bad number, so a good line after it is not read either. NaN, inf and
// a value too large for a double count as bad, and a token is judged whole: 70.5 is not read as 70
// with a rest.
TEST(CatalogReader, ABadNumberEndsTheLoadAndKeepsTheStarsBefore) {
  const struct {
    const char* what;
    std::string bytes;
    // stopLine is where the bad token stands, starLine where its star began. They differ when a
    // star runs over a line end, as 3 and 2 do in the last case.
    int stars, stopLine, starLine;
    const char* token;
  } cases[] = {
      {"a word", kBetaPer + "\r\n" + "RZ   Cas 6.18 x 43200.3 1.19 4.8 2.81 70 1\r\n" + kUCep + "\r\n", 1, 2, 2, "x"},
      {"NaN", kBetaPer + "\r\nRZ   Cas NaN 7.72 43200.3 1.19 4.8 2.81 70 1\r\n", 1, 2, 2, "NaN"},
      {"inf", kBetaPer + "\r\nRZ   Cas 6.18 inf 43200.3 1.19 4.8 2.81 70 1\r\n", 1, 2, 2, "inf"},
      {"1e999", kBetaPer + "\r\nRZ   Cas 6.18 7.72 1e999 1.19 4.8 2.81 70 1\r\n", 1, 2, 2, "1e999"},
      {"a decimal where a whole number belongs", "RZ   Cas 6.18 7.72 43200.3 1.19 4.8 2.81 70.5 1\r\n", 0, 1, 1,
       "70.5"},
      {"a dot without a fraction", "RZ   Cas 6. 7.72 43200.3 1.19 4.8 2.81 70 1\r\n", 0, 1, 1, "6."},
      // Seven numbers: the eighth is sought on the next line, whose name is not a number.
      {"a short line", kBetaPer + "\r\nRZ   Cas 6.18 7.72 43200.3 1.19 4.8 2.81 70\r\n" + kUCep + "\r\n", 1, 3, 2, "U"},
  };
  for (const auto& c : cases) {
    StarTable table;
    const CatalogLoad load = LoadCatalogBytes(table, c.bytes);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(table.starCount(), c.stars);
    EXPECT_EQ(load.stop, CatalogStop::kBadNumber);
    EXPECT_EQ(load.stopLine, c.stopLine);
    EXPECT_EQ(load.starLine, c.starLine);
    EXPECT_EQ(load.badToken, c.token);
  }
}

// Running out of input in the middle of a star is told apart from a bad number, and the half-read
// star does not enter the table.
TEST(CatalogReader, AStarCutOffByTheEndOfTheFileIsDropped) {
  StarTable table;
  const CatalogLoad load = LoadCatalogBytes(table, kBetaPer + "\r\nRZ   Cas 6.18 7.72 43200.3\r\n");
  EXPECT_EQ(table.starCount(), 1);
  EXPECT_EQ(load.stop, CatalogStop::kIncompleteLine);
  EXPECT_EQ(load.starLine, 2);
  // Here the missing numbers do follow, but behind a Ctrl-Z, so they do not count. The table is
  // reused: one star afterwards, not two, shows that a load replaces what was there.
  const CatalogLoad cut =
      LoadCatalogBytes(table, kBetaPer + "\r\nRZ   Cas 6.18 7.72\x1a 43200.3 1.19 4.8 2.81 70 1\r\n");
  EXPECT_EQ(table.starCount(), 1);
  EXPECT_EQ(cut.stop, CatalogStop::kIncompleteLine);
}

// The name is cut after nine columns whatever stands there. In "TX UMa 7.1" the 7 is in column 8,
// so the name becomes "TX UMa 7." and the first number 1; the load goes on, and the note records
// the whole number 7.1 and its column.
TEST(CatalogReader, ANameThatRunsIntoItsNumbersIsReadAsTheFormatSaysAndNoted) {
  const std::string numbers = " 8.2 43200.3 1.19 4.8 2.81 70 1\r\n";
  const struct {
    const char* line;  // the second line; its eight numbers follow
    const char* name;
    double magMax;
    int column;  // 0: not noted
    const char* number;
  } cases[] = {
      {"TX UMa 7.1", "TX UMa 7.", 1, 8, "7.1"},
      {"TX UMa  71.5", "TX UMa  7", 1.5, 9, "71.5"},
      {"TX UMa 7.1e1", "TX UMa 7.", 10, 8, "7.1e1"},
      {"RZ   Cas12.5", "RZ   Cas1", 2.5, 9, "12.5"},
      {"RZ   Cas-1.5", "RZ   Cas-", 1.5, 9, "-1.5"},
      {"V1234Cyg12.5", "V1234Cyg1", 2.5, 9, "12.5"},
      {"RZ   Ca.12.5", "RZ   Ca.1", 2.5, 9, "12.5"},  // ".12.5" is no number, "12.5" is
      // Not noted: the name ends before column 10, or no column of it begins a number that
      // goes on into the first number.
      {"RZ   Cas 12.5", "RZ   Cas ", 12.5, 0, ""},
      {"RZ   Cas1 2.5", "RZ   Cas1", 2.5, 0, ""},
      {"BETA_Per_2.12", "BETA_Per_", 2.12, 0, ""},
      {"RZ   CasX2.5", "RZ   CasX", 2.5, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    StarTable table;
    const CatalogLoad load = LoadCatalogBytes(table, kBetaPer + "\r\n" + c.line + numbers + kUCep + "\r\n");
    ASSERT_EQ(table.starCount(), 3);
    EXPECT_EQ(load.stop, CatalogStop::kEndOfFile);
    EXPECT_EQ(table.star(2).name.view(), c.name);
    EXPECT_EQ(table.star(2).magMax, c.magMax);
    if (c.column == 0) {
      EXPECT_TRUE(load.runOnNames.empty());
      continue;
    }
    ASSERT_EQ(load.runOnNames.size(), 1u);
    const RunOnName& noted = load.runOnNames.front();
    EXPECT_EQ(noted.line, 2);
    EXPECT_EQ(noted.column, c.column);
    EXPECT_EQ(noted.name, c.name);
    EXPECT_EQ(noted.number, c.number);
    // What is left from column 10 on, as text: "1e1" for "TX UMa 7.1e1", which is read as 10.
    EXPECT_EQ(noted.firstNumber, std::string(c.line).substr(9));
  }
}

// A period of zero, a negative one and one below 0.001 day drop the star without ending the load;
// 0.001 itself is accepted.
TEST(CatalogReader, UnusablePeriodsAreLeftOutAndReadingGoesOn) {
  StarTable table;
  const CatalogLoad load = LoadCatalogBytes(
      table, kBetaPer + "\r\n" + "A    Ori 1 2 3 0 0 6 7 1\r\n" + "B    Ori 1 2 3 -2.5 0 6 7 1\r\n" +
                 "C    Ori 1 2 3 0.0009 0 6 7 1\r\n" + "D    Ori 1 2 3 0.001 0 6 7 1\r\n" + kUCep + "\r\n");
  EXPECT_EQ(table.starCount(), 3);
  EXPECT_EQ(table.star(2).name.view(), "D    Ori ");
  EXPECT_EQ(load.stop, CatalogStop::kEndOfFile);
  EXPECT_EQ(load.skippedLines, (std::vector<int>{2, 3, 4}));
}

TEST(CatalogReader, TheTableHoldsAThousandStars) {
  StarTable table;
  // A full table is no fault by itself. The blank lines behind the thousandth star bring no
  // further star, so the load still reaches the end of the file.
  const CatalogLoad full = LoadCatalogBytes(table, ManyLines(1000) + "\r\n\r\n");
  EXPECT_EQ(table.starCount(), 1000);
  EXPECT_EQ(full.stop, CatalogStop::kEndOfFile);
  // The 1001st star is what ends the load, and the thousand before it stay in the table.
  const CatalogLoad over = LoadCatalogBytes(table, ManyLines(1001));
  EXPECT_EQ(table.starCount(), 1000);
  EXPECT_EQ(over.stop, CatalogStop::kTooManyStars);
  EXPECT_EQ(over.stopLine, 1001);
  EXPECT_EQ(table.star(1000).name.view(), "1000 And ");
}

// Indices start at 1, so FindStar can return 0 for a star that is not there. The old first star
// must not be found behind the shorter new list.
TEST(CatalogReader, ASecondShorterLoadReplacesTheTable) {
  StarTable table;
  LoadCatalogBytes(table, kBetaPer + "\r\n" + kRzCas + "\r\n" + kUCep + "\r\n");
  LoadCatalogBytes(table, kUCep + "\r\n");
  EXPECT_EQ(table.starCount(), 1);
  EXPECT_EQ(FindStar(table, "BETA Per"), 0);
  EXPECT_EQ(FindStar(table, "U Cep"), 1);
}

TEST(CatalogReader, FilesAsBytesAcrossBufferBoundaries) {
  const std::string path = TempPath("catalog_reader_many.dat");
  const std::string text = ManyLines(1000, "\n");  // about 60 000 bytes
  // The three megabytes of blanks put the end of the file far behind the last star, and they must
  // be read through without beginning another one.
  WriteFile(path, text + std::string(3 << 20, ' ') + "\r\n");
  StarTable fromFile;
  StarTable fromBytes;
  const CatalogLoad load = LoadCatalogFile(fromFile, path);
  LoadCatalogBytes(fromBytes, text);
  EXPECT_EQ(load.stop, CatalogStop::kEndOfFile);
  ASSERT_EQ(fromFile.starCount(), 1000);
  for (int i = 1; i <= 1000; ++i) {
    ASSERT_EQ(fromFile.star(i).name.view(), fromBytes.star(i).name.view()) << i;
    ASSERT_EQ(fromFile.star(i).period, fromBytes.star(i).period) << i;
  }
  unlink(path.c_str());
}

TEST(CatalogReader, MissingFilesAndDirectoriesLeaveTheTableEmpty) {
  StarTable table;
  // The table is filled before each failing load; otherwise an empty table afterwards would prove
  // nothing.
  LoadCatalogBytes(table, kBetaPer);
  const CatalogLoad missing = LoadCatalogFile(table, TempPath("no-such-catalog.dat"));
  EXPECT_EQ(missing.stop, CatalogStop::kCannotOpen);
  EXPECT_EQ(missing.systemError, ENOENT);
  EXPECT_EQ(table.starCount(), 0);
  LoadCatalogBytes(table, kBetaPer);
  // On Linux a plain open of a directory for reading succeeds, so a failed open alone would not
  // give this result.
  const CatalogLoad directory = LoadCatalogFile(table, testing::TempDir());
  EXPECT_EQ(directory.stop, CatalogStop::kCannotOpen);
  EXPECT_EQ(directory.systemError, EISDIR);
  EXPECT_EQ(table.starCount(), 0);
}

TEST(CatalogReader, BinaryGarbageAndLongTokens) {
  std::string garbage;
  unsigned state = 12345;
  for (int i = 0; i < 1 << 20; ++i) {
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same bytes on each
    // run. The byte is taken from bit 16 up because the low bits of such a generator repeat after
    // short cycles.
    state = state * 1103515245u + 12345u;
    garbage += static_cast<char>(state >> 16);
  }
  StarTable table;
  LoadCatalogBytes(table, garbage);
  // How the load ends on such input is left open; the test asks that it ends and stays within the
  // table.
  EXPECT_LE(table.starCount(), kMaxStars);
  // A number of 100000 digits is beyond the range of a double. The token kept for the message is
  // cut, so its size does not depend on the input.
  const CatalogLoad longToken = LoadCatalogBytes(table, "BETA Per " + std::string(100000, '1') + " 3 4 5 6 7 8 9\r\n");
  EXPECT_EQ(table.starCount(), 0);
  EXPECT_EQ(longToken.stop, CatalogStop::kBadNumber);
  EXPECT_EQ(longToken.badToken.size(), kShownTokenLength);
}

TEST(CatalogReader, TheBundledCatalog) {
  StarTable table;
  const CatalogLoad load = LoadCatalogFile(table, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat");
  EXPECT_EQ(load.stop, CatalogStop::kEndOfFile);
  EXPECT_TRUE(load.skippedLines.empty());
  // This count belongs to the data file and has to change with it.
  EXPECT_EQ(table.starCount(), 322);
  const int beta = FindStar(table, "beta per");
  ASSERT_NE(beta, 0);
  EXPECT_EQ(table.star(beta).period, 2.867343);
  EXPECT_EQ(table.star(beta).rightAscension, 3.14);
}

}  // namespace
}  // namespace nokturn::catalog
