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

// The arguments as the traces show them: "[-cs][b.dat]".
std::string Bracketed(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& a : arguments) shown += "[" + a + "]";
  return shown;
}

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
    SCOPED_TRACE(Bracketed(c.arguments));
    const CommandLine got = ReadCommandLine(c.arguments);
    EXPECT_EQ(got.showSyntax, c.showSyntax);
    EXPECT_EQ(got.installFont, c.installFont);
    EXPECT_EQ(got.fileName, c.fileName);
  }
}

// A catalog named by its path: taken as typed when the file exists. An argument that begins
// with "/" and holds no other "/" is a switch unless such a file exists.
TEST(ReadCommandLine, ArgumentsThatNameAFileByItsPath) {
  const std::string dir = testing::TempDir() + "Catalogs";
  std::filesystem::create_directories(dir);
  const std::string stars = dir + "/Stars.dat";
  std::ofstream(stars) << "x";
  struct PathCase {
    std::vector<std::string> arguments;
    std::string path;  // empty: none
    std::string fileName;
    bool installFont;
    bool showSyntax;
  };
  const std::vector<PathCase> cases = {
      {{stars}, stars, "katal.dat", true, false},
      {{"-cs", stars}, stars, "katal.dat", false, false},
      {{stars, "other.dat"}, "", "OTHER.DAT", true, false},  // the last one wins
      {{"other.dat", stars}, stars, "OTHER.DAT", true, false},
      {{"/no/such/dir/x.dat"}, "/no/such/dir/x.dat", "katal.dat", true, false},  // said at start-up
      {{dir}, dir, "katal.dat", true, false},  // a directory by its path: said at start-up too
      {{"/?"}, "", "katal.dat", true, true},
      {{"/H"}, "", "katal.dat", true, true},
      {{"/help"}, "", "katal.dat", true, true},
      {{"no/such.dat"}, "", "NO/SUCH.DAT", true, false},  // no such file: a name as before
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(Bracketed(c.arguments));
    const CommandLine got = ReadCommandLine(c.arguments);
    EXPECT_EQ(got.showSyntax, c.showSyntax);
    if (c.showSyntax) continue;
    EXPECT_EQ(got.path, c.path);
    EXPECT_EQ(got.fileName, c.fileName);
    EXPECT_EQ(got.installFont, c.installFont);
  }
  std::filesystem::remove_all(dir);
}

TEST(ReadCommandLine, VersionWhereItStandsBeforeTheCountOfArguments) {
  const struct {
    std::vector<std::string> arguments;
    bool showVersion;
    bool showSyntax;
  } cases[] = {
      {{"--version"}, true, false},           {{"--VERSION"}, true, false}, {{"-cs", "--Version"}, true, false},
      {{"--version", "b", "c"}, true, false},  // before the third argument is looked at
      {{"a", "b", "--version"}, false, true},  // three arguments: the syntax after the first
      {{"/?", "--version"}, false, true},     {{"-version"}, false, false},  // an ignored "-" argument, as before
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const CommandLine got = ReadCommandLine(c.arguments);
    EXPECT_EQ(got.showVersion, c.showVersion);
    EXPECT_EQ(got.showSyntax, c.showSyntax);
  }
}

TEST(CatalogPath, ProgramDirectoryThenWorkingDirectory) {
  const std::string programDir = testing::TempDir() + "program/";
  const std::string workingDir = testing::TempDir() + "work/";
  std::filesystem::create_directories(programDir);
  std::filesystem::create_directories(workingDir);
  std::ofstream(programDir + "katal.dat") << "x";
  std::ofstream(programDir + "both.dat") << "x";
  std::ofstream(workingDir + "both.dat") << "x";
  std::ofstream(workingDir + "stars.dat") << "x";
  auto named = [](const std::string& fileName) {
    CommandLine line;
    line.fileName = fileName;
    line.fileNamed = true;
    return line;
  };
  CommandLine byPath;
  byPath.path = "/some/where.dat";
  CommandLine defaultName;
  const struct {
    const char* what;
    CommandLine line;
    std::string path;
  } cases[] = {
      {"the default", defaultName, programDir + "katal.dat"},
      {"a name in the program's directory", named("KATAL.DAT"), programDir + "katal.dat"},
      {"a name in both", named("BOTH.DAT"), programDir + "both.dat"},
      {"a name in the working directory only", named("STARS.DAT"), workingDir + "stars.dat"},
      {"a name in neither", named("NONE.DAT"), programDir + "NONE.DAT"},
      {"a path", byPath, "/some/where.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CatalogPath(c.line, programDir, workingDir), c.path);
  }
  // An installed program's catalog is in its data directory, before the working directory.
  const std::string root = testing::TempDir() + "installed/";
  std::filesystem::create_directories(root + "bin");
  std::filesystem::create_directories(root + "share/nokturn");
  std::ofstream(root + "share/nokturn/katal.dat") << "x";
  std::ofstream(workingDir + "KATAL.DAT") << "x";
  EXPECT_EQ(CatalogPath(defaultName, root + "bin/", workingDir), root + "share/nokturn/katal.dat");
  EXPECT_EQ(CatalogPath(named("KATAL.DAT"), root + "bin/", workingDir), root + "share/nokturn/katal.dat");
  EXPECT_EQ(CatalogPath(named("STARS.DAT"), root + "bin/", workingDir), workingDir + "stars.dat");
  std::filesystem::remove_all(root);
  std::filesystem::remove(workingDir + "KATAL.DAT");
  // The default is not sought in the working directory.
  std::filesystem::remove(programDir + "katal.dat");
  std::ofstream(workingDir + "katal.dat") << "x";
  EXPECT_EQ(CatalogPath(defaultName, programDir, workingDir), programDir + "katal.dat");
  std::filesystem::remove_all(programDir);
  std::filesystem::remove_all(workingDir);
}

TEST(ReadCommandLine, SyntaxTextIsFiveCrLfLines) {
  EXPECT_EQ(SyntaxText(),
            "Predpoved minim promennych zakrytovych dvojhvezd.\r\n"
            "\r\n"
            "Syntaxe: NOKTURN.EXE [datovy soubor] [-CS]\r\n"
            "  datovy soubor   Soubor s daty hvezd, implicitne KATAL.DAT\r\n"
            "  -CS             Bez instalace ceskeho fontu\r\n");
}

}  // namespace
}  // namespace nokturn::app
