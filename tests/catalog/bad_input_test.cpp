// Catalog files far larger than any catalog: the reader goes through 100 MB of separators or of
// remark and still reads the star behind them, and stops at once at a token of 100 MB. The files
// are sparse where they can be (a hole reads as NUL bytes, which separate like blanks).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "catalog/catalog_reader.h"

namespace nokturn::catalog {
namespace {

constexpr off_t kHundredMegabytes = 100 << 20;

const std::string kBeta = "BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1";
const std::string kRz = "RZ   Cas 6.18 7.72 43200.3063 1.1952499 4.8 2.81 70 1\r\n";

// A file of `head`, then a hole up to 100 MB, then `tail`.
std::string WriteHugeFile(const char* name, const std::string& head, const std::string& tail) {
  const std::string path = testing::TempDir() + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  EXPECT_GE(fd, 0) << path;
  EXPECT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  EXPECT_EQ(pwrite(fd, tail.data(), tail.size(), kHundredMegabytes), static_cast<ssize_t>(tail.size()));
  close(fd);
  return path;
}

TEST(CatalogBadInput, AHundredMegabyteFileIsReadToItsEnd) {
  const struct {
    const char* what;
    const char* file;
    std::string head, tail;
  } cases[] = {
      // NUL bytes are separators: the numbers of the second star are sought through all of them.
      {"100 MB between a name and its numbers", "catalog_huge_gap.dat", kBeta + "\r\nRZ   Cas ",
       "6.18 7.72 43200.3063 1.1952499 4.8 2.81 70 1\r\n"},
      // The rest of a line is skipped whatever it holds, up to its line end.
      {"a remark of 100 MB", "catalog_huge_remark.dat", kBeta + " remark ", "\r\n" + kRz},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteHugeFile(c.file, c.head, c.tail);
    StarTable table;
    const CatalogLoad load = LoadCatalogFile(table, path);
    unlink(path.c_str());
    EXPECT_EQ(load.stop, CatalogStop::kEndOfFile);
    ASSERT_EQ(table.starCount(), 2);
    EXPECT_EQ(table.star(2).name.view(), "RZ   Cas ");
    EXPECT_EQ(table.star(2).magMax, 6.18);
  }
}

TEST(CatalogBadInput, AHundredMegabyteNumberEndsTheLoadAtOnce) {
  // One token of 100 MB of digits: not a number, and not read to its end.
  const std::string path = testing::TempDir() + "catalog_huge_token.dat";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string digits(1 << 20, '7');
  ASSERT_EQ(write(fd, (kBeta + "\r\nRZ   Cas ").data(), kBeta.size() + 11), static_cast<ssize_t>(kBeta.size() + 11));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(write(fd, digits.data(), digits.size()), static_cast<ssize_t>(digits.size()));
  close(fd);
  StarTable table;
  const CatalogLoad load = LoadCatalogFile(table, path);
  unlink(path.c_str());
  EXPECT_EQ(load.stop, CatalogStop::kBadNumber);
  EXPECT_EQ(load.stopLine, 2);
  EXPECT_EQ(load.badToken, std::string(kShownTokenLength, '7'));
  EXPECT_EQ(table.starCount(), 1);
}

}  // namespace
}  // namespace nokturn::catalog
