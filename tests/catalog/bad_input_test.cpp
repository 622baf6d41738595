// Catalog files far larger than any catalog: the reader goes through 100 MB of separators and
// still reads the star behind them, and stops at once at a token of 100 MB.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "catalog/catalog_reader.h"

namespace nokturn::catalog {
namespace {

constexpr off_t kHundredMegabytes = 100 << 20;

const std::string kBeta = "BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1";

TEST(CatalogBadInput, AHundredMegabyteFileIsReadToItsEnd) {
  // A sparse file: its hole of 100 MB, between a star's name and its numbers, reads as NUL
  // bytes, which separate numbers like blanks.
  const std::string path = testing::TempDir() + "catalog_huge_gap.dat";
  const std::string head = kBeta + "\r\nRZ   Cas ";
  const std::string tail = "6.18 7.72 43200.3063 1.1952499 4.8 2.81 70 1\r\n";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), kHundredMegabytes), static_cast<ssize_t>(tail.size()));
  close(fd);
  StarTable table;
  const CatalogLoad load = LoadCatalogFile(table, path);
  unlink(path.c_str());
  EXPECT_EQ(load.stop, CatalogStop::kEndOfFile);
  ASSERT_EQ(table.starCount(), 2);
  EXPECT_EQ(table.star(2).name.view(), "RZ   Cas ");
  EXPECT_EQ(table.star(2).magMax, 6.18);
}

TEST(CatalogBadInput, AHundredMegabyteNumberEndsTheLoadAtOnce) {
  // One token of 100 MB of digits: not a number, and not read to its end.
  const std::string path = testing::TempDir() + "catalog_huge_token.dat";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string head = kBeta + "\r\nRZ   Cas ";
  const std::string digits(1 << 20, '7');
  ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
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
