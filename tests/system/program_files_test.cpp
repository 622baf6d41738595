/*
 * Checks how the program finds its own directory and the data files that belong to it. The lookups
 * run on real files in a fresh scratch directory, where a test makes files with Make and names
 * paths that may not exist with In. Names that differ only in case are told apart here, so the
 * file system must be case-sensitive. The last test joins the pieces: the program's directory, the
 * data directory derived from it, and the order in which they are searched.
 */
#include "system/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"

namespace nokturn::system {
namespace {

TEST(ProgramDir, IsTheDirectoryOfTheRunningExecutable) {
  // Both sides are resolved, so links or a final slash in either spelling do not matter.
  EXPECT_EQ(std::filesystem::canonical(ProgramDir()), std::filesystem::canonical(NOKTURN_BUILD_DIR));
  EXPECT_EQ(ProgramDir().back(), '/');
}

class FindFileIgnoringCaseTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = support::FreshTestDirectory(); }
  std::string Make(const std::string& name) {
    support::WriteFile(dir_ / name, "x");
    return (dir_ / name).string();
  }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(FindFileIgnoringCaseTest, ExactNameFirstThenAnyCase) {
  const std::string lower = Make("katal.dat");
  EXPECT_EQ(FindFileIgnoringCase(In("KATAL.DAT")), lower);
  EXPECT_EQ(FindFileIgnoringCase(lower), lower);
  // Both spellings now exist, so the same request that found the lower-case file above must find
  // the exact one.
  const std::string upper = Make("KATAL.DAT");
  EXPECT_EQ(FindFileIgnoringCase(In("KATAL.DAT")), upper);
  EXPECT_EQ(FindFileIgnoringCase(In("Katal.Dat")), upper);  // the lowest in byte order of the two
}

TEST_F(FindFileIgnoringCaseTest, NoMatchLeavesThePath) {
  Make("katal.dat");
  // A name that is only the beginning of a file's name, another name, a directory that does not
  // exist, and the directory itself.
  for (const std::string& path : {In("KATAL.DA"), In("OTHER.DAT"), In("NOSUCH/KATAL.DAT"), In("")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(FindFileIgnoringCase(path), path);
  }
}

TEST_F(FindFileIgnoringCaseTest, OnlyTheLettersAToZFoldTheirCase) {
  const std::string accented = Make("\x82vod.dat");
  EXPECT_EQ(FindFileIgnoringCase(In("\x82VOD.DAT")), accented);
  // 0x82 and 0x80 are different bytes outside A to Z, so the equal rest of the name does not make
  // a match.
  EXPECT_EQ(FindFileIgnoringCase(In("\x80VOD.DAT")), In("\x80VOD.DAT"));
}

TEST_F(FindFileIgnoringCaseTest, ProgramFilesBesideTheProgramFirstThenInTheInstalledDataDirectory) {
  // An install's layout: the programs in bin/, their data in share/nokturn/.
  const std::string programDir = In("bin/");
  const std::string dataDir = In("share/nokturn/");
  std::filesystem::create_directories(programDir);
  std::filesystem::create_directories(dataDir);
  EXPECT_EQ(InstalledDataDir(programDir), dataDir);
  EXPECT_EQ(InstalledDataDir(""), "");
  support::WriteFile(dataDir + "katal.dat", "x");
  support::WriteFile(dataDir + "Help.TXT", "x");
  // The same name in both places, in different case: the file beside the program must win although
  // the installed one is spelled exactly as asked.
  support::WriteFile(programDir + "help.txt", "x");
  const struct {
    const char* name;
    std::string found;
  } cases[] = {
      {"KATAL.DAT", dataDir + "katal.dat"},     // installed only, in another case
      {"Help.TXT", programDir + "help.txt"},    // beside the program wins, in any case
      {"OTHER.DAT", programDir + "OTHER.DAT"},  // in neither: where start-up says it is missing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindProgramFile(programDir, c.name), c.found);
  }
}

}  // namespace
}  // namespace nokturn::system
