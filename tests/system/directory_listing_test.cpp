// The entries of a directory as the file dialog lists them, and the masks that choose them.
#include "system/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

namespace nokturn::system {
namespace {

// One row of the table below: whether the mask is expected to take the name.
struct MatchCase {
  const char* mask;
  const char* name;
  bool matches;
};

class Wildcards : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Wildcards, Match) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(MatchWildcard(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

// "*.*" takes README although it has no dot, while in "*.dat" the dot must be there, so "dat"
// fails. A mask must cover the name to its end: "*.dat" refuses x.data. "?" stands for exactly one
// character, "*" for none or more, as "a*b" taking "ab" shows.
INSTANTIATE_TEST_SUITE_P(Table, Wildcards,
                         ::testing::Values(MatchCase{"*.*", "README", true}, MatchCase{"*.*", "a.b", true},
                                           MatchCase{"*.dat", "katal.dat", true}, MatchCase{"*.dat", "KATAL.DAT", true},
                                           MatchCase{"*.dat", "x.data", false}, MatchCase{"*.dat", "dat", false},
                                           MatchCase{"?.dat", "a.dat", true}, MatchCase{"?.dat", "ab.dat", false},
                                           MatchCase{"a*b*c", "aXXbYc", true}, MatchCase{"a*b", "ab", true},
                                           MatchCase{"a*b", "abc", false}, MatchCase{"*.txt", "a.txt.bak", false},
                                           MatchCase{"*.t?t", "a.tXt", true}, MatchCase{"*", "", true}));

// A directory with the listing sample (support::MakeListingSample).
class DirectoryListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The slash at the end lets the tests append a name directly, as in dir + "sub".
    dir = support::FreshTestDirectory().string() + "/";
    support::MakeListingSample(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static std::vector<std::string> Names(const std::vector<FileEntry>& entries) {
    std::vector<std::string> out;
    for (const FileEntry& e : entries) out.push_back(e.shownName());
    return out;
  }

  std::string dir;
};

TEST_F(DirectoryListingTest, ReadsFilesByMaskThenDirectoriesThenParent) {
  // The mask chooses files only: alpha/ and sub/ stay although neither fits "*.dat". A.DAT fits
  // because case is ignored.
  EXPECT_EQ(Names(ReadDirectory(dir, "*.dat")), (std::vector<std::string>{"A.DAT", "b.dat", "alpha/", "sub/", "../"}));
  EXPECT_EQ(Names(ReadDirectory(dir, "*.*")),
            (std::vector<std::string>{"A.DAT", "b.dat", "c.txt", "alpha/", "sub/", "../"}));
  // A directory that does not exist still lists its parent, which leaves the user a way out.
  EXPECT_EQ(Names(ReadDirectory(dir + "nothing-here", "*.*")), std::vector<std::string>{"../"});
  // The root has no parent to offer, so its list must not end in "..". The check before it keeps
  // back() off an empty list.
  const std::vector<FileEntry> root = ReadDirectory("/", "*");
  ASSERT_FALSE(root.empty());
  EXPECT_NE(root.back().name, "..");
  const std::vector<FileEntry> sub = ReadDirectory(dir + "sub", "*.*");
  // One file and the parent; the file comes first, so index 0 is the one whose size is known.
  ASSERT_EQ(sub.size(), 2U);
  EXPECT_EQ(sub[0].size, 5U);
  EXPECT_FALSE(sub[0].directory);
}

}  // namespace
}  // namespace nokturn::system
