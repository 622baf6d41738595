// Catalog files that are no catalogs: files far larger than any catalog, of which the reader
// examines no more than kMaxCatalogBytes, a token of 100 MB, and files that are not regular files
// (devices, FIFOs, directories), which are refused at once instead of blocking or spinning.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "catalog/catalog_reader.h"
#include "support/catalog_lines.h"

namespace nokturn::catalog {
namespace {

constexpr off_t kHundredMegabytes = 100 << 20;

using support::kBetaPer;
using support::kRzCas;
using support::kUCep;

// The file made empty for writing, by its descriptor.
int Create(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); }

// Reads the catalog from the file, which is removed then.
CatalogLoad LoadAndRemove(StarTable& table, const std::string& path) {
  const CatalogLoad load = LoadCatalogFile(table, path);
  unlink(path.c_str());
  return load;
}

TEST(CatalogBadInput, AHundredMegabyteFileIsReadUpToTheBound) {
  // A sparse file: its hole of 100 MB, between a star's name and its numbers, reads as NUL
  // bytes, which separate numbers like blanks. The star begun before the hole is dropped.
  const std::string path = testing::TempDir() + "catalog_huge_gap.dat";
  const std::string head = kBetaPer + "\r\nRZ   Cas ";
  const std::string tail = "6.18 7.72 43200.3063 1.1952499 4.8 2.81 70 1\r\n";
  const int fd = Create(path);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), kHundredMegabytes), static_cast<ssize_t>(tail.size()));
  close(fd);
  StarTable table;
  const CatalogLoad load = LoadAndRemove(table, path);
  EXPECT_EQ(load.stop, CatalogStop::kTooLong);
  EXPECT_EQ(load.stopLine, 2);
  EXPECT_EQ(load.starLine, 2);
  ASSERT_EQ(table.starCount(), 1);
  EXPECT_EQ(table.star(1).name.view(), "BETA Per ");
}

TEST(CatalogBadInput, AGigabyteOfNulBytesIsAnEmptyCatalogThatSaysWhy) {
  const std::string path = testing::TempDir() + "catalog_nul.dat";
  const int fd = Create(path);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);
  close(fd);
  StarTable table;
  const CatalogLoad load = LoadAndRemove(table, path);
  EXPECT_EQ(load.stop, CatalogStop::kTooLong);
  EXPECT_EQ(load.stopLine, 1);
  EXPECT_EQ(load.starLine, 0);  // nothing but separators: no star was begun
  EXPECT_EQ(table.starCount(), 0);
}

TEST(CatalogBadInput, TheBoundFallsBetweenTwoBytes) {
  // The BETA Per line with a remark that fills it, then a line of `head` and `tail`, of which
  // the bound leaves `head` and cuts off `tail`.
  auto split = [](const std::string& head, const std::string& tail) {
    return kBetaPer + std::string(kMaxCatalogBytes - kBetaPer.size() - 2 - head.size(), ' ') + "\r\n" + head + tail;
  };
  const struct {
    const char* what;
    std::string bytes;
    int stars;
    CatalogStop stop;
    int stopLine, starLine;
  } cases[] = {
      {"the last line end is the bound's last byte", split(kRzCas + "\r\n", ""), 2, CatalogStop::kEndOfFile, 0, 0},
      {"a star beyond the bound", split(kRzCas + "\r\n", kUCep + "\r\n"), 2, CatalogStop::kTooLong, 3, 0},
      // Its last number may go on past the bound: the star is not taken.
      {"a star whose last number ends at the bound", split(kRzCas, "2\r\n"), 1, CatalogStop::kTooLong, 2, 2},
      {"a star cut among its numbers", split(kRzCas.substr(0, 24), kRzCas.substr(24) + "\r\n"), 1,
       CatalogStop::kTooLong, 2, 2},
      // "6." is no number, but only the bound made it so.
      {"a number cut after its point", split(kRzCas.substr(0, 11), kRzCas.substr(11) + "\r\n"), 1,
       CatalogStop::kTooLong, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StarTable table;
    const CatalogLoad load = LoadCatalogBytes(table, c.bytes);
    EXPECT_EQ(table.starCount(), c.stars);
    EXPECT_EQ(load.stop, c.stop);
    EXPECT_EQ(load.stopLine, c.stopLine);
    EXPECT_EQ(load.starLine, c.starLine);
  }
}

TEST(CatalogBadInput, AHundredMegabyteNumberEndsTheLoadAtOnce) {
  // One token of 100 MB of digits: not a number, and not read to its end.
  const std::string path = testing::TempDir() + "catalog_huge_token.dat";
  const int fd = Create(path);
  ASSERT_GE(fd, 0);
  const std::string head = kBetaPer + "\r\nRZ   Cas ";
  const std::string digits(1 << 20, '7');
  ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(write(fd, digits.data(), digits.size()), static_cast<ssize_t>(digits.size()));
  close(fd);
  StarTable table;
  const CatalogLoad load = LoadAndRemove(table, path);
  EXPECT_EQ(load.stop, CatalogStop::kBadNumber);
  EXPECT_EQ(load.stopLine, 2);
  EXPECT_EQ(load.badToken, std::string(kShownTokenLength, '7'));
  EXPECT_EQ(table.starCount(), 1);
}

struct ChildLoad {
  CatalogStop stop;
  int systemError;
  int stars;
};

// Loads `path` into a table that held a star, in a child process, and tells how the load ended;
// nothing when it had not ended within five seconds (the child is then killed), so that a load
// that blocks or spins fails the test instead of hanging it.
std::optional<ChildLoad> LoadInChild(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    StarTable table;
    LoadCatalogBytes(table, kBetaPer);
    const CatalogLoad load = LoadCatalogFile(table, path);
    const ChildLoad result{load.stop, load.systemError, table.starCount()};
    const bool written = write(fds[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  std::optional<ChildLoad> result;
  pollfd ready{fds[0], POLLIN, 0};
  ChildLoad got{};
  if (child > 0 && poll(&ready, 1, 5000) == 1 && read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) {
    result = got;
  }
  close(fds[0]);
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return result;
}

TEST(CatalogBadInput, FilesThatAreNotRegularFilesAreRefusedAtOnce) {
  const std::string fifo = testing::TempDir() + "catalog_fifo.dat";
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    CatalogStop stop;
    int systemError;
  } cases[] = {
      {"/dev/zero", CatalogStop::kNotRegularFile, 0},  // endless NUL bytes
      {fifo, CatalogStop::kNotRegularFile, 0},         // no writer: opening it would wait for one
      {"/dev/null", CatalogStop::kNotRegularFile, 0},
      {testing::TempDir(), CatalogStop::kCannotOpen, EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<ChildLoad> load = LoadInChild(c.path);
    ASSERT_TRUE(load.has_value()) << "the load did not end";
    EXPECT_EQ(load->stop, c.stop);
    EXPECT_EQ(load->systemError, c.systemError);
    EXPECT_EQ(load->stars, 0);
  }
  unlink(fifo.c_str());
}

}  // namespace
}  // namespace nokturn::catalog
