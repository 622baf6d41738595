#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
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

}  // namespace
}  // namespace nokturn::app
