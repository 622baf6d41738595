#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nokturn::app {
namespace {

struct CommandLineCase {
  std::vector<std::string> arguments;
  bool installFont;
  std::string fileName;
  bool showSyntax;
};

TEST(ReadCommandLine, Cases) {
  const std::vector<CommandLineCase> cases = {
      {{}, true, "katal.dat", false},
      {{"-CS"}, false, "katal.dat", false},
      {{"-cs"}, false, "katal.dat", false},  // compared after upper-casing
      {{"data.dat"}, true, "DATA.DAT", false},
      {{"one.dat", "two.dat"}, true, "TWO.DAT", false},
      {{"-CS", "x.dat"}, false, "X.DAT", false},
      {{"x.dat", "-Cs"}, false, "X.DAT", false},
      {{"-q"}, true, "katal.dat", false},  // unknown options are ignored
      {{"../etc/data.dat"}, true, "../ETC/DATA.DAT", false},
      {{"\x82vod.dat"}, true, "\x82VOD.DAT", false},  // bytes above ASCII stay as they are
      {{"/?"}, true, "katal.dat", true},
      {{"x.dat", "/h"}, true, "X.DAT", true},
      {{"-CS", "/"}, false, "katal.dat", true},
      // Three arguments: the syntax text as soon as the first one has been handled.
      {{"-cs", "b.dat", "c.dat"}, false, "katal.dat", true},
      {{"a.dat", "-cs", "c"}, true, "A.DAT", true},
  };
  for (const CommandLineCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const CommandLine got = ReadCommandLine(c.arguments);
    EXPECT_EQ(got.showSyntax, c.showSyntax);
    EXPECT_EQ(got.installFont, c.installFont);
    EXPECT_EQ(got.fileName, c.fileName);
  }
}

TEST(ReadCommandLine, SyntaxTextIsFiveCrLfLines) {
  EXPECT_EQ(SyntaxText(),
            "Predpoved minim promennych zakrytovych dvojhvezd.\r\n"
            "\r\n"
            "Syntaxe: NOKTURN.EXE [datovy soubor] [-CS]\r\n"
            "  datovy soubor   Soubor s daty hvezd, implicitne KATAL.DAT\r\n"
            "  -CS             Bez instalace ceskeho fontu\r\n");
}

TEST(ProgramDir, IsTheDirectoryOfTheRunningExecutable) {
  EXPECT_EQ(std::filesystem::canonical(ProgramDir()), std::filesystem::canonical(NOKTURN_BUILD_DIR));
  EXPECT_EQ(ProgramDir().back(), '/');
}

class FindFileIgnoringCaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("nokturn-case-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Make(const std::string& name) {
    std::ofstream(dir_ / name) << "x";
    return (dir_ / name).string();
  }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(FindFileIgnoringCaseTest, ExactNameFirstThenAnyCase) {
  const std::string lower = Make("katal.dat");
  EXPECT_EQ(FindFileIgnoringCase(In("KATAL.DAT")), lower);
  EXPECT_EQ(FindFileIgnoringCase(lower), lower);
  const std::string upper = Make("KATAL.DAT");
  EXPECT_EQ(FindFileIgnoringCase(In("KATAL.DAT")), upper);
  EXPECT_EQ(FindFileIgnoringCase(In("Katal.Dat")), upper);  // the lowest in byte order of the two
}

TEST_F(FindFileIgnoringCaseTest, NoMatchLeavesThePath) {
  Make("katal.dat");
  for (const std::string& path : {In("KATAL.DA"), In("OTHER.DAT"), In("NOSUCH/KATAL.DAT"), In("")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(FindFileIgnoringCase(path), path);
  }
}

TEST_F(FindFileIgnoringCaseTest, OnlyTheLettersAToZFoldTheirCase) {
  const std::string accented = Make("\x82vod.dat");
  EXPECT_EQ(FindFileIgnoringCase(In("\x82VOD.DAT")), accented);
  EXPECT_EQ(FindFileIgnoringCase(In("\x80VOD.DAT")), In("\x80VOD.DAT"));
}

}  // namespace
}  // namespace nokturn::app
