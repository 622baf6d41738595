// Paths typed or given, resolved against a directory or the working directory.
#include "system/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nokturn::system {
namespace {

namespace fs = std::filesystem;

// A directory, a name given against it, and the path the two must make.
struct PathCase {
  const char* directory;
  const char* name;
  const char* path;
};

class Paths : public ::testing::TestWithParam<PathCase> {};

TEST_P(Paths, Resolve) {
  const PathCase& c = GetParam();
  EXPECT_EQ(ResolvePath(c.directory, c.name), c.path) << c.directory << " + " << c.name;
}

// ".." takes away the part before it, so "/a/b/" with "../c" gives "/a/c", and at the root it goes
// nowhere. An absolute name replaces the directory. The result has no slash at its end except for
// the root itself: an empty name turns "/a/" into "/a".
INSTANTIATE_TEST_SUITE_P(Table, Paths,
                         ::testing::Values(PathCase{"/a/b/", "c", "/a/b/c"}, PathCase{"/a/b/", "../c", "/a/c"},
                                           PathCase{"/a/b", "c", "/a/b/c"}, PathCase{"/a/", "/x/y/", "/x/y"},
                                           PathCase{"/", "..", "/"}, PathCase{"/a/", "./b/./c", "/a/b/c"},
                                           PathCase{"/a/", "", "/a"}, PathCase{"/a/", "b//c", "/a/b/c"}));

TEST(Paths, DirectoryAndNameParts) {
  // The directory part keeps its slash, so the two parts joined give the path again.
  EXPECT_EQ(DirectoryOf("/a/b"), "/a/");
  EXPECT_EQ(NameOf("/a/b"), "b");
  EXPECT_EQ(DirectoryOf("/b"), "/");
  EXPECT_EQ(WithSlash("/a"), "/a/");
  EXPECT_EQ(WithSlash("/a/"), "/a/");
}

TEST(FullPath, ExpandsAgainstTheCurrentDirectory) {
  EXPECT_EQ(FullPath("/a/b/../c.txt"), "/a/c.txt");
  EXPECT_EQ(FullPath("x.txt"), (fs::current_path() / "x.txt").string());
}

TEST(WorkingDir, IsTheProcessWorkingDirectory) {
  // Resolving the path first removes its final slash, which current_path() does not have.
  EXPECT_EQ(std::filesystem::canonical(WorkingDir()), std::filesystem::current_path());
  EXPECT_EQ(WorkingDir().back(), '/');
}

}  // namespace
}  // namespace nokturn::system
