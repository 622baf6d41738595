// nokturn-report on input that is wrong through and through: a catalog of binary garbage,
// catalog files of 100 MB and 1 GB, dates at and beyond the ends of the calendar's range.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "support/catalog_lines.h"
#include "support/files.h"
#include "tool_run.h"

namespace nokturn::cli {
namespace {

using tooltest::RunTool;
using tooltest::ToolRun;

using support::kBetaPer;
const std::string kRz = support::kRzCas + "\r\n";

// Whether `text` is well-formed UTF-8 in which no control character but LF and tab occurs.
bool IsCleanUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + extra >= text.size() + (extra == 0)) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    if ((lead < 0x20 && lead != '\n' && lead != '\t') || lead == 0x7F) return false;
    i += extra + 1;
  }
  return true;
}

// Pseudo-random bytes, the same on every run.
class Bytes {
 public:
  explicit Bytes(unsigned seed) : state_(seed) {}
  unsigned char Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<unsigned char>(state_ >> 16);
  }

 private:
  unsigned state_;
};

std::string WriteCatalog(const std::string& bytes) {
  const std::string path = testing::TempDir() + "garbage.dat";
  support::WriteFile(path, bytes);
  return path;
}

TEST(BatchToolBadInput, ACatalogOfBinaryGarbage) {
  // The reader stops at the first token, and the warning that quotes it is plain text.
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    Bytes random(seed);
    std::string garbage;
    for (int i = 0; i < 1 << 16; ++i) garbage += static_cast<char>(random.Next());
    const std::string path = WriteCatalog(garbage);
    const ToolRun run = RunTool("night --visibility 0 --from 1.1.2027 --catalog '" + path + "'");
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("        PA  01/02.01.2027")) << run.out;
    EXPECT_TRUE(IsCleanUtf8(run.err)) << run.err;
    unlink(path.c_str());
  }
}

TEST(BatchToolBadInput, StarNamesOfAnyBytesAreWrittenAsTheWindowShowsThem) {
  // Names of nine random bytes (none ending the line), with numbers that put the stars in the
  // sky: the UTF-8 report shows every byte of a name as its character on the screen, so that no
  // control byte of a catalog reaches the terminal; the raw report keeps the bytes.
  Bytes random(7);
  std::string catalog;
  for (int star = 0; star < 300; ++star) {
    for (int k = 0; k < 9; ++k) {
      unsigned char c = random.Next();
      if (c == '\r' || c == '\n' || c == 26) c = '?';
      catalog += static_cast<char>(c);
    }
    catalog += " 8.9 9.5 57675.72 " + std::to_string(0.2 + star % 50 * 0.1) + " 2 " + std::to_string(star % 24) + " " +
               std::to_string(star % 90) + " 1\r\n";
  }
  const std::string path = WriteCatalog(catalog);
  const std::string arguments =
      "night --visibility 0 --columns 3 --from 1.1.2027 --to 3.1.2027 --catalog '" + path + "'";
  const ToolRun utf8 = RunTool(arguments);
  const ToolRun raw = RunTool(arguments + " --raw");
  unlink(path.c_str());
  ASSERT_EQ(utf8.status, 0) << utf8.err;
  EXPECT_EQ(utf8.err, "");
  EXPECT_TRUE(IsCleanUtf8(utf8.out));
  std::size_t lines = 0;
  for (std::size_t at = raw.out.find("\r\n"); at != std::string::npos; at = raw.out.find("\r\n", at + 2)) ++lines;
  EXPECT_GT(lines, 300u);
  EXPECT_EQ(static_cast<std::size_t>(std::count(utf8.out.begin(), utf8.out.end(), '\n')), lines);
  EXPECT_NE(raw.out.find('\x1b'), std::string::npos);     // an Esc byte of a name, as the window holds it
  EXPECT_NE(utf8.out.find("\u2190"), std::string::npos);  // and the arrow that the screen shows for it
}

TEST(BatchToolBadInput, CatalogsLongerThanTheBound) {
  // Sparse files, their holes read as NUL bytes: a remark of 100 MB after the first star, with
  // a second star behind it, and a gigabyte of nothing else: neither is read past 4 MiB, and
  // the warnings say so.
  const std::string path = testing::TempDir() + "huge.dat";
  const struct {
    const char* what;
    std::string head;
    off_t size;
    std::string warnings;
  } cases[] = {
      {"a remark of 100 MB", kBetaPer + " remark", off_t{100} << 20,
       ", line 1: the catalog goes on beyond 4 MiB; the rest of the file is not read\n"},
      {"a gigabyte of NUL bytes", "", off_t{1} << 30,
       ", line 1: the catalog goes on beyond 4 MiB; the rest of the file is not read\n"
       "nokturn-report: warning: PATH: no star was read\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string tail = "\r\n" + kRz;
    ASSERT_EQ(write(fd, c.head.data(), c.head.size()), static_cast<ssize_t>(c.head.size()));
    ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), c.size), static_cast<ssize_t>(tail.size()));
    close(fd);
    const ToolRun run = RunTool("night --from 1.1.2027 --catalog '" + path + "'");
    unlink(path.c_str());
    EXPECT_EQ(run.status, 0) << run.err;
    std::string expected = "nokturn-report: warning: PATH" + c.warnings;
    for (std::size_t at; (at = expected.find("PATH")) != std::string::npos;) expected.replace(at, 4, path);
    EXPECT_EQ(run.err, expected);
  }
}

TEST(BatchToolBadInput, DatesAtTheEndsOfTheCalendar) {
  const struct {
    const char* from;
    const char* to;
    int status;
    const char* firstLine;  // of the report, or the start of the message
  } cases[] = {
      // Before 1582 a typed date is Gregorian but read back in the Julian calendar: no day of the
      // year 1 passes, while the days on which the two calendars agree do.
      {"1.1.1", "1.1.1", 2, "nokturn-report: --from '1.1.1': not a date"},
      {"28.2.300", "28.2.300", 0, "        ST  28/29.02. 300"},
      {"1.3.300", "1.3.300", 2, "nokturn-report: --from '1.3.300': not a date"},
      {"31.12.9999", "1.1.10000", 0, "        PA  31/32.12.9999"},
      {"1.1.1e999", "1.1.2000", 2, "nokturn-report: --from '1.1.1e999': not a date"},
      {"1.1.2000", "1.1.nan", 2, "nokturn-report: --to '1.1.nan': not a date"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(std::string("night --from ") + c.from + " --to " + c.to);
    SCOPED_TRACE(c.from);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE((c.status == 0 ? run.out : run.err).starts_with(c.firstLine)) << run.out << run.err;
  }
  // The night after the last one of 9999 belongs to the year 10000, written in full.
  EXPECT_NE(RunTool("night --from 31.12.9999 --to 1.1.10000").out.find("\n        SO  01/02.01.10000 "),
            std::string::npos);
}

}  // namespace
}  // namespace nokturn::cli
