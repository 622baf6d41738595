// The full-screen program as a user starts it: in a real pseudo-terminal, on the bundled catalog.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/catalog_lines.h"
#include "support/files.h"
#include "support/process.h"
#include "support/tmux_pane.h"

namespace nokturn::e2e {
namespace {

using support::CommandResult;
using support::RunCommand;
using support::ShellQuoted;
using support::TmuxPane;

const std::string kProgram = std::string(NOKTURN_BUILD_DIR) + "nokturn";

const std::string kSyntax =
    "Predpoved minim promennych zakrytovych dvojhvezd.\r\n"
    "\r\n"
    "Syntaxe: NOKTURN.EXE [datovy soubor] [-CS]\r\n"
    "  datovy soubor   Soubor s daty hvezd, implicitne KATAL.DAT\r\n"
    "  -CS             Bez instalace ceskeho fontu\r\n";

TEST(ProgramCommandLine, SyntaxTextOnStdoutAndExitZeroBeforeTheScreenIsTouched) {
  // No terminal at all: the syntax text must come before any terminal set-up.
  const std::vector<std::string> cases = {"/?", "/H", "/x katal.dat", "a b c", "-CS x.dat /h", "KATAL.DAT -cs extra"};
  for (const std::string& arguments : cases) {
    SCOPED_TRACE(arguments);
    const CommandResult result = RunCommand("TERM=dumb " + kProgram + " " + arguments + " </dev/null 2>&1");
    EXPECT_EQ(result.out, kSyntax);
    EXPECT_EQ(result.status, 0);
  }
}

TEST(ProgramCommandLine, VersionIsOneLineOnStdoutBeforeTheScreenIsTouched) {
  for (const std::string arguments : {"--version", "--VERSION -cs", "--version a b"}) {
    SCOPED_TRACE(arguments);
    const CommandResult result = RunCommand("TERM=dumb " + kProgram + " " + arguments + " </dev/null 2>&1");
    EXPECT_TRUE(result.out.starts_with("nokturn ")) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
    EXPECT_EQ(result.status, 0);
  }
}

TEST(ProgramTerminal, UnusableTerminalGivesAMessageOnStderrAndNothingOnStdout) {
  for (const std::string term : {"dumb", "no-such-terminal-type"}) {
    SCOPED_TRACE(term);
    const CommandResult out = RunCommand("TERM=" + term + " " + kProgram + " </dev/null 2>/dev/null");
    EXPECT_EQ(out.out, "");
    EXPECT_NE(out.status, 0);
    const CommandResult err = RunCommand("TERM=" + term + " " + kProgram + " </dev/null 2>&1 >/dev/null");
    EXPECT_NE(err.out.find(term), std::string::npos) << err.out;
  }
}

class ProgramSession : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramSession, RunsOnTheBundledCatalogFromStartToQuit) {
  // The shell stays after the program, so that the terminal's state afterwards can be read.
  // faketime preloads its library, which the sanitizer build must be told to accept.
  TmuxPane session("ASAN_OPTIONS=verify_asan_link_order=0 faketime '2026-12-22 21:00:00' " + kProgram +
                       "; echo exit=$?; exec sleep 60",
                   {.term = GetParam()});
  ASSERT_TRUE(session.WaitFor("Soubory")) << session.Screen();
  EXPECT_NE(session.Screen().find("Jedna proměnná"), std::string::npos);
  // The clock replaces its placeholder with today's date, day name with its accent.
  EXPECT_TRUE(session.WaitFor("ÚT 22.12.2026")) << session.Screen();
  EXPECT_EQ(session.Format("#{alternate_on}"), "1");

  // F10 activates the menu bar; Enter drops its first submenu; Esc twice leaves it.
  session.SendKeys("F10");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Ulož jako")) << session.Screen();
  session.SendKeys("Escape");
  ASSERT_TRUE(session.WaitForGone("Ulož jako")) << session.Screen();
  session.SendKeys("Escape");
  session.Pause();

  // A dialog opens from its shortcut and Esc closes it.
  session.SendKeys("M-v");
  ASSERT_TRUE(session.WaitFor("Výška hvězdy nad obzorem:")) << session.Screen();
  session.SendKeys("Escape");
  ASSERT_TRUE(session.WaitForGone("Výška hvězdy nad obzorem:")) << session.Screen();

  // The star chooser lists the bundled catalog.
  session.SendKeys("M-j");
  session.SendKeys("j");
  ASSERT_TRUE(session.WaitFor("Vyber hvězdu:")) << session.Screen();
  EXPECT_NE(session.Screen().find(" And "), std::string::npos) << session.Screen();
  session.SendKeys("Escape");
  ASSERT_TRUE(session.WaitForGone("Vyber hvězdu:")) << session.Screen();

  session.SendKeys("M-x");
  ASSERT_TRUE(session.WaitFor("exit=0")) << session.Screen();
  // The terminal is back as it was: main screen, cursor shown, no mouse reporting.
  EXPECT_EQ(session.Format("#{alternate_on}"), "0");
  EXPECT_EQ(session.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(session.Format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
}

TEST(ProgramCatalog, FileNameFromTheCommandLineIsFoundInAnyLetterCase) {
  struct Case {
    const char* arguments;
    bool starsListed;
    const char* file;    // the file named in the box at start-up, when there is one
    const char* reason;  // and what it says of it
  };
  // CMakeFiles is a directory beside the program in every build.
  for (const Case& c : {Case{"katal.dat -cs", true, nullptr, nullptr}, Case{"-CS Katal.Dat", true, nullptr, nullptr},
                        Case{"no-such.dat", false, "/NO-SUCH.DAT\"", "nenalezen"},
                        Case{"cmakefiles", false, "/CMakeFiles\"", "je adresář"}}) {
    SCOPED_TRACE(c.arguments);
    TmuxPane session(kProgram + " " + c.arguments, {.term = "xterm-256color"});
    ASSERT_TRUE(session.WaitFor("Soubory")) << session.Screen();
    if (c.file != nullptr) {
      ASSERT_TRUE(session.WaitFor(c.reason)) << session.Screen();
      EXPECT_NE(session.Screen().find(c.file), std::string::npos) << session.Screen();
      session.SendKeys("Enter");
      ASSERT_TRUE(session.WaitForGone(c.reason)) << session.Screen();
    }
    session.SendKeys("M-j");
    session.SendKeys("j");
    ASSERT_TRUE(session.WaitFor("Vyber hvězdu:")) << session.Screen();
    EXPECT_EQ(session.Screen().find(" And AB ") != std::string::npos, c.starsListed) << session.Screen();
  }
}

TEST(ProgramCatalog, ACatalogGivenByItsPathOrFoundInTheWorkingDirectory) {
  // One star, RZ Cas, which the bundled catalog beside the program has too, but with AB And.
  const std::string dir = testing::TempDir() + "Stars";
  std::filesystem::create_directories(dir);
  support::WriteFile(dir + "/My Stars.dat", support::kRzCasRow);
  struct Case {
    std::string command;
    const char* startUpBox;
  };
  const Case cases[] = {
      {ShellQuoted(kProgram) + " -cs " + ShellQuoted(dir + "/My Stars.dat"), nullptr},
      {"cd " + ShellQuoted(dir) + " && " + ShellQuoted(kProgram) + " './My Stars.dat'", nullptr},
      // Not beside the program.
      {"cd " + ShellQuoted(dir) + " && " + ShellQuoted(kProgram) + " 'my stars.dat' -cs", nullptr},
      {ShellQuoted(kProgram) + " /no/such/dir/x.dat", "Katalog \"/no/such/dir/x.dat\" nenalezen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TmuxPane session(c.command, {.term = "xterm-256color"});
    ASSERT_TRUE(session.WaitFor("Soubory")) << session.Screen();
    if (c.startUpBox != nullptr) {
      ASSERT_TRUE(session.WaitFor(c.startUpBox)) << session.Screen();
      session.SendKeys("Enter");
      ASSERT_TRUE(session.WaitForGone(c.startUpBox)) << session.Screen();
    }
    session.SendKeys("M-j");
    session.SendKeys("j");
    ASSERT_TRUE(session.WaitFor("Vyber hvězdu:")) << session.Screen();
    const std::string screen = session.Screen();
    EXPECT_EQ(screen.find(" Cas RZ ") != std::string::npos, c.startUpBox == nullptr) << screen;
    EXPECT_EQ(screen.find(" And AB "), std::string::npos) << screen;
  }
  std::filesystem::remove_all(dir);
}

TEST(ProgramCatalog, TheStartUpBoxComesBeforeAnyKeyAndNotAgainAfterCloseAll) {
  TmuxPane session(kProgram + " -cs /no/such/dir/x.dat", {.term = "xterm-256color"});
  session.SendKeys("F1");  // typed ahead: the box has it
  ASSERT_TRUE(session.WaitFor("nenalezen")) << session.Screen();
  session.Pause();
  EXPECT_EQ(session.Screen().find(" 1:1 "), std::string::npos) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForGone("nenalezen")) << session.Screen();
  session.SendKeys("F1");
  ASSERT_TRUE(session.WaitFor(" 1:1 ")) << session.Screen();  // the help window
  session.SendKeys("M-s");
  session.SendKeys("v");  // "Zavři všechny": the application is made anew
  ASSERT_TRUE(session.WaitForGone(" 1:1 ")) << session.Screen();
  session.Pause();
  EXPECT_EQ(session.Screen().find("nenalezen"), std::string::npos) << session.Screen();
  EXPECT_NE(session.Screen().find("Soubory"), std::string::npos) << session.Screen();
}

TEST(ProgramCatalog, SpecialFilesChosenWithF3AreRefusedAndTheProgramGoesOn) {
  // Reading /dev/zero would never end, and opening a FIFO without a writer would wait for one.
  const std::string fifo = testing::TempDir() + "catalog.fifo";
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TmuxPane session(kProgram + " -cs; echo exit=$?; exec sleep 60", {.term = "xterm-256color"});
  ASSERT_TRUE(session.WaitFor("Soubory")) << session.Screen();
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(path);
    session.SendKeys("F3");
    ASSERT_TRUE(session.WaitFor("Open file")) << session.Screen();
    session.SendKeys("-l " + ShellQuoted(path));
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("obyčejný soubor")) << session.Screen();
    EXPECT_NE(session.Screen().find(path), std::string::npos) << session.Screen();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitForGone("obyčejný soubor")) << session.Screen();
  }
  session.SendKeys("M-x");
  EXPECT_TRUE(session.WaitFor("exit=0")) << session.Screen();
  unlink(fifo.c_str());
}

TEST(ProgramTerminal, SmallTerminalAndAResizeDuringADialog) {
  TmuxPane session(kProgram + " -cs; echo exit=$?; exec sleep 60",
                   {.term = "xterm-256color", .width = 40, .height = 12});
  ASSERT_TRUE(session.WaitFor("Soubory")) << session.Screen();
  session.SendKeys("M-y");
  ASSERT_TRUE(session.WaitFor("Změna výpisu na jednu noc")) << session.Screen();
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitFor("P,D,V,Z")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("OK")) << session.Screen();
  session.Resize(30, 8);
  session.Pause();
  session.SendKeys("Escape");
  session.Pause();
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForGone("Změna výpisu")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("Jedna proměnná")) << session.Screen();
  session.SendKeys("M-x");
  EXPECT_TRUE(session.WaitFor("exit=0")) << session.Screen();
}

TEST(ProgramTerminal, BytesThatAreNotUtf8AndCharactersOutsideTheCodePageAreNotTyped) {
  TmuxPane session(kProgram + " -cs; echo exit=$?; exec sleep 60", {.term = "xterm-256color"});
  ASSERT_TRUE(session.WaitFor("Soubory")) << session.Screen();
  session.SendKeys("M-v");
  ASSERT_TRUE(session.WaitFor("Výška hvězdy nad obzorem:")) << session.Screen();
  session.SendKeys("Tab");       // to the altitude, its text selected
  session.SendKeys("-l '€'");    // not in the code page
  session.SendKeys("-H ff fe");  // not UTF-8
  session.SendKeys("-l 'ž'");    // a Czech letter replaces the selected text
  session.SendKeys("-l 'ž7'");   // the field holds two characters: the 7 does not fit
  ASSERT_TRUE(session.WaitFor("obzorem:   žž  °")) << session.Screen();
  session.SendKeys("Escape");
  ASSERT_TRUE(session.WaitForGone("Výška hvězdy")) << session.Screen();
  session.SendKeys("M-x");
  EXPECT_TRUE(session.WaitFor("exit=0")) << session.Screen();
}

TEST(ProgramTerminal, StartUpUnderValgrindOnALinuxConsoleTypeFindsNoError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "valgrind cannot run a program built with AddressSanitizer";
#else
  // At start-up the program asks the terminal for the Linux console's shift state, which is
  // where TERM=linux comes from; memcheck takes every byte the query passes as read.
  const std::string log = ::testing::TempDir() + "valgrind.log";
  TmuxPane session("valgrind -q --error-exitcode=99 --log-file=" + ShellQuoted(log) + " " + kProgram +
                       "; echo exit=$?; exec sleep 60",
                   {.term = "linux"});
  ASSERT_TRUE(session.WaitFor("Soubory")) << session.Screen();
  session.SendKeys("M-x");
  EXPECT_TRUE(session.WaitFor("exit=0")) << RunCommand("cat " + ShellQuoted(log)).out;
#endif
}

TEST(ProgramWindows, ViewWindowsCloseInEachWayWithoutAUseAfterFree) {
  // The sanitizer build ends the program with its report, not exit=0, if a window is used after
  // it was deleted.
  TmuxPane session("ASAN_OPTIONS=verify_asan_link_order=0 " + kProgram + " -cs; echo exit=$?; exec sleep 60",
                   {.term = "xterm-256color"});
  ASSERT_TRUE(session.WaitFor("Soubory")) << session.Screen();
  // A click on the close icon of a view window (screen column 6, row 3 as the terminal counts),
  // pressed and released.
  const std::string click = "-l " + ShellQuoted("\x1b[<0;6;3M\x1b[<0;6;3m");
  // The desktop's top two rows bare: no window is left over them, and the program drew that.
  std::string background;
  for (int x = 0; x < 80; ++x) background += "░";
  const std::string bare = background + "\n" + background + "\n";
  for (const char* open : {"F1", "M-h", "M-p"}) {
    for (const std::vector<std::string>& close :
         std::vector<std::vector<std::string>>{{"M-F3"}, {"M-s", "z"}, {click}}) {
      SCOPED_TRACE(std::string(open) + " closed by " + close.front());
      session.SendKeys(open);
      ASSERT_TRUE(session.WaitFor("[■]")) << session.Screen();  // the active window's close icon
      for (const std::string& keys : close) session.SendKeys(keys);
      ASSERT_TRUE(session.WaitFor(bare)) << session.Screen();
    }
  }
  session.SendKeys("M-x");
  EXPECT_TRUE(session.WaitFor("exit=0")) << session.Screen();
}

std::string TerminalName(const ::testing::TestParamInfo<const char*>& param) {
  return std::string(param.param) == "screen" ? "screen" : "xterm";
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProgramSession, ::testing::Values("screen", "xterm-256color"), TerminalName);

}  // namespace
}  // namespace nokturn::e2e
