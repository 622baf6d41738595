// The real driver in a real pseudo-terminal: the key-echo helper runs in tmux, which types keys
// as a terminal does and shows what the driver drew.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/process.h"
#include "support/tmux_pane.h"
#include "support/waiting.h"

namespace nokturn::toolkit {
namespace {

namespace fs = std::filesystem;

using support::ShellQuoted;
using support::WaitUntil;

// Runs the key-echo helper inside a tmux pane and checks the driver from two sides: the helper's
// log tells which events arrived, and tmux tells what is on the screen and which terminal modes
// are on. A test waits for the helper's first log line before it sends keys, then asks for the log
// line with a given prefix and index. The last test needs no tmux and runs the helper without a
// terminal.
const std::string kHelper = NOKTURN_BUILD_DIR "term_key_echo";

// A pane running the helper, whose log is read line by line. The pane stays after the helper
// ends, so that its screen and status can be read.
class KeyEchoPane : public support::TmuxPane {
 public:
  // How the helper runs: as the pane's command; typed into an interactive shell with job
  // control; or under a shell that writes its exit status to the file "status".
  enum class Start { Exec, InShell, RecordStatus };
  // The directory is made first and handed to the private constructor, so that the command line
  // and dir_ name the same place.
  explicit KeyEchoPane(const std::string& environment, Start start = Start::Exec)
      : KeyEchoPane(NewDirectory(), environment, start) {}

  // Reads the whole log anew on each call. A log that does not exist yet gives an empty list, so
  // polling may start before the helper has opened it.
  std::vector<std::string> log(const std::string& prefix = "") const {
    std::ifstream in(dir_ / "log");
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);) {
      if (text.rfind(prefix, 0) == 0) lines.push_back(text);
    }
    return lines;
  }
  // Waits until the log has more than `count` lines beginning with `prefix`; the next one.
  std::string next(const std::string& prefix, std::size_t count) const {
    std::vector<std::string> lines;
    // The index counts from 0: next("key", 0) is the first key line. The lambda keeps the lines of
    // its last poll, so the line returned comes from the same read that ended the wait. On a
    // timeout the text "(nothing)" makes a comparison fail with a readable message.
    if (!WaitUntil([&] { return (lines = log(prefix)).size() > count; })) return "(nothing)";
    return lines[count];
  }
  std::string file(const char* name) const { return support::ReadFile(dir_ / name); }

 private:
  // The base class is built before dir_, so its arguments must come from the parameter dir and not
  // from the member.
  KeyEchoPane(const fs::path& dir, const std::string& environment, Start start)
      : TmuxPane(PaneCommand(Command(dir, environment), start, dir), StayingPane()), dir_(dir) {
    if (start == Start::InShell) {
      // With -l tmux types the text literally, so Enter has to go in a second call or its name
      // would be typed as letters. The quoting keeps the spaces and the redirection of the command
      // in one argument.
      SendKeys("-l " + ShellQuoted(Command(dir, environment)));
      SendKeys("Enter");
    }
  }

  static support::PaneOptions StayingPane() {
    support::PaneOptions options;
    // Without this tmux would close the pane with its program, and pane_dead and the final screen
    // could not be asked for.
    options.remainOnExit = true;
    return options;
  }
  static fs::path NewDirectory() {
    // The counter gives each pane of this process its own directory, so that two helpers never
    // share a log.
    static int count = 0;
    const fs::path dir = fs::path(testing::TempDir()) / ("key-echo-" + std::to_string(++count));
    fs::create_directories(dir);
    return dir;
  }
  // env sets the variables for the helper alone. Its stderr goes to a file, which keeps messages
  // off the screen under test and lets a test read them.
  static std::string Command(const fs::path& dir, const std::string& environment) {
    return "env " + environment + " " + kHelper + " " + (dir / "log").string() + " 2>" + (dir / "stderr").string();
  }
  // exec replaces the pane's shell with the helper, so pane_pid is the helper's own process and a
  // signal sent there reaches it. RecordStatus has to keep the shell, which writes $? after the
  // helper has ended.
  static std::string PaneCommand(const std::string& command, Start start, const fs::path& dir) {
    return start == Start::InShell ? "exec bash --norc --noprofile -i"
           : start == Start::Exec  ? "exec " + command
                                   : command + "; echo $? >" + (dir / "status").string();
  }

  fs::path dir_;
};

bool TmuxMissing() { return support::RunCommand("tmux -V").status != 0 || !fs::exists(kHelper); }

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which
// must be the test itself.
#define REQUIRE_TMUX() \
  if (TmuxMissing()) GTEST_SKIP() << "tmux or the key-echo helper is missing"

// ESCDELAY is the time in milliseconds ncurses waits after an ESC byte before it takes it for the
// Esc key and not the start of a sequence.
const char* kUtf8 = "LC_ALL=C.UTF-8 ESCDELAY=50";

TEST(TerminalInTmux, EveryKeyArrivesAsItsKeyCode) {
  REQUIRE_TMUX();
  KeyEchoPane pane(kUtf8);
  ASSERT_NE(pane.next("open", 0), "(nothing)");
  struct Case {
    const char* keys;
    const char* logged;  // key code and controlKeyState
  };
  // The last field is hexadecimal: 0003 with Shift, 0004 with Ctrl, 0008 with Alt. Shift+Up is
  // logged under the plain name Up, so there only this field tells of the Shift. The last row
  // expects no line for the euro sign: the first new line must already be that of the letter a.
  const Case cases[] = {
      {"F1", "key F1 0000"},
      {"F10", "key F10 0000"},
      {"S-F6", "key Shift+F6 0003"},
      {"M-F3", "key Alt+F3 0008"},
      {"Home", "key Home 0000"},
      {"End", "key End 0000"},
      {"C-Left", "key Ctrl+Left 0004"},
      {"C-Right", "key Ctrl+Right 0004"},
      {"C-PgUp", "key Ctrl+PgUp 0004"},
      {"C-PgDn", "key Ctrl+PgDn 0004"},
      {"S-Up", "key Up 0003"},
      {"S-Left", "key Left 0003"},
      {"DC", "key Del 0000"},
      {"S-DC", "key Shift+Del 0003"},
      {"C-DC", "key Ctrl+Del 0004"},
      {"IC", "key Ins 0000"},
      {"S-IC", "key Shift+Ins 0003"},
      {"C-IC", "key Ctrl+Ins 0004"},
      {"BSpace", "key Backspace 0000"},
      {"M-BSpace", "key Alt+Backspace 0008"},
      {"Tab", "key Tab 0000"},
      {"BTab", "key Shift+Tab 0003"},
      {"Enter", "key Enter 0000"},
      {"Escape", "key Esc 0000"},
      {"C-q", "key Ctrl+Q 0004"},
      {"C-s", "key Ctrl+S 0004"},
      {"C-c", "key Ctrl+C 0004"},
      {"C-y", "key Ctrl+Y 0004"},
      {"C-k", "key Ctrl+K 0004"},
      {"M-1", "key Alt+1 0008"},
      {"M-9", "key Alt+9 0008"},
      {"M-a", "key Alt+A 0008"},
      {"M-o", "key Alt+O 0008"},
      {"-l č", "key č 0000"},
      {"-l Ř", "key Ř 0000"},
      {"-l '€' a", "key a 0000"},
  };
  std::size_t seen = 0;
  for (const Case& c : cases) {
    pane.SendKeys(c.keys);
    EXPECT_EQ(pane.next("key", seen), c.logged) << "keys " << c.keys;
    // Counting the log again, rather than adding one, keeps surplus lines already logged for one
    // key from shifting the cases after it.
    seen = pane.log("key").size();
  }
}

TEST(TerminalInTmux, ShowsTheCodePageAndSendsOnlyChangedCells) {
  REQUIRE_TMUX();
  KeyEchoPane pane(kUtf8);
  ASSERT_NE(pane.next("bytes", 0), "(nothing)");
  EXPECT_EQ(pane.Line(0), "Předpověď ╔═╗ ■");
  // The number after "bytes " (six characters) is a running total, so the cost of one key is the
  // difference between two such lines.
  const long firstPaint = std::stol(pane.next("bytes", 0).substr(6));
  EXPECT_GT(firstPaint, 80 * 25);  // every cell of the first screen
  pane.SendKeys("x");
  const long afterKey = std::stol(pane.next("bytes", 1).substr(6));
  EXPECT_LT(afterKey - firstPaint, 80) << "one changed line of text";
  EXPECT_EQ(pane.Line(1), "key x 0000");
}

TEST(TerminalInTmux, CtrlZAndAResizeRedrawTheScreen) {
  REQUIRE_TMUX();
  KeyEchoPane pane(kUtf8);
  ASSERT_NE(pane.next("open", 0), "(nothing)");
  pane.SendKeys("C-z");  // tmux's pane leads its own session: the stop is discarded, the redraw is not
  EXPECT_EQ(pane.next("resize", 0), "resize 80 25");
  pane.Resize(100, 30);
  EXPECT_EQ(pane.next("resize", 1), "resize 100 30");
  pane.Resize(40, 12);
  EXPECT_EQ(pane.next("resize", 2), "resize 40 12");
  // The log line says that the resize arrived, not that tmux has taken in the redrawn screen; the
  // pause leaves time for that.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(pane.Line(0), "Předpověď ╔═╗ ■");
  for (const std::string& line : pane.log("key")) EXPECT_NE(line, "key Ctrl+Z 0004");
}

TEST(TerminalInTmux, MouseClicksDragsAndDoubleClicks) {
  REQUIRE_TMUX();
  KeyEchoPane pane(kUtf8);
  ASSERT_NE(pane.next("open", 0), "(nothing)");
  EXPECT_EQ(pane.Format("#{mouse_sgr_flag} #{mouse_button_flag}"), "1 1");
  // ESC [ < 0 ; 5 ; 3 M and its release, twice.
  const std::string press = "-H 1b 5b 3c 30 3b 35 3b 33 4d";
  // The final byte tells the two apart: 4d (M) is a press, 6d (m) a release. The report counts
  // from 1 and the event from 0, so column 5, row 3 is logged as 4 2.
  const std::string release = "-H 1b 5b 3c 30 3b 35 3b 33 6d";
  pane.SendKeys(press);
  EXPECT_EQ(pane.next("mouse", 0), "mouse down 4 2 1 0 0");
  pane.SendKeys(release);
  EXPECT_EQ(pane.next("mouse", 1), "mouse up 4 2 0 0 0");
  pane.SendKeys(press);
  // The fourth number is now 1: this press makes a double click, provided it arrives soon enough
  // after the first.
  EXPECT_EQ(pane.next("mouse", 2), "mouse down 4 2 1 1 0");
}

TEST(TerminalInTmux, LeavingRestoresTheTerminal) {
  REQUIRE_TMUX();
  // 0: the program's own end (Alt+X); else the signal that ends it.
  for (const int sig : {0, SIGTERM, SIGHUP, SIGINT, SIGSEGV}) {
    KeyEchoPane pane(kUtf8);
    ASSERT_NE(pane.next("open", 0), "(nothing)");
    // Both modes must be seen on first, or the zeros after the end would prove nothing.
    EXPECT_EQ(pane.Format("#{alternate_on} #{mouse_any_flag}"), "1 1");
    if (sig != 0) {
      kill(std::stoi(pane.Format("#{pane_pid}")), sig);
    } else {
      pane.SendKeys("M-x");
      EXPECT_EQ(pane.next("closed", 0), "closed");
    }
    // The result of the wait can be dropped, since the next check asks for pane_dead again.
    WaitUntil([&] { return pane.Format("#{pane_dead}") == "1"; });
    EXPECT_EQ(pane.Format("#{pane_dead} #{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}"), "1 0 0 0")
        << (sig != 0 ? strsignal(sig) : "Alt+X");
  }
}

TEST(TerminalInTmux, CtrlZStopsTheProgramAndFgBringsItBackRedrawn) {
  REQUIRE_TMUX();
  // Job control needs a shell above the helper, which sees it stop and can continue it with fg.
  KeyEchoPane pane(kUtf8, KeyEchoPane::Start::InShell);
  ASSERT_NE(pane.next("open", 0), "(nothing)");
  pane.SendKeys("x");
  ASSERT_EQ(pane.next("key", 0), "key x 0000");
  pane.SendKeys("C-z");
  std::string state;
  // The lambda stores what it last saw, so after a timeout the check below shows the real state.
  WaitUntil([&] { return (state = pane.Format("#{alternate_on} #{mouse_any_flag}")) == "0 0"; });
  EXPECT_EQ(state, "0 0") << "the shell has the terminal while the program is stopped";
  pane.SendKeys("fg Enter");
  EXPECT_EQ(pane.next("resize", 0), "resize 80 25");
  EXPECT_EQ(pane.Format("#{alternate_on} #{mouse_any_flag}"), "1 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(pane.Line(0), "Předpověď ╔═╗ ■");
  pane.SendKeys("C-c");  // raw mode again: a key, not a signal
  // Index 1 directly after "key x" also shows that neither Ctrl+Z nor the typed fg reached the
  // helper as a key.
  EXPECT_EQ(pane.next("key", 1), "key Ctrl+C 0004");
  pane.SendKeys("M-x");
  EXPECT_EQ(pane.next("closed", 0), "closed");
}

TEST(TerminalInTmux, NoColorShowsAttributesAsBoldAndReverse) {
  REQUIRE_TMUX();
  KeyEchoPane pane("NO_COLOR=1 LC_ALL=C.UTF-8");
  ASSERT_EQ(pane.next("open", 0), "open 80 25 mono");
  ASSERT_NE(pane.next("bytes", 0), "(nothing)");
  // Yellow on blue: a bright foreground on a background that is not black.
  EXPECT_EQ(pane.Line(0, true).rfind("\x1b[1;7mPředpověď", 0), 0u) << pane.Line(0, true);
}

TEST(TerminalInTmux, WithoutUtf8FramesUseTheTerminalsLinesAndLettersLoseAccents) {
  REQUIRE_TMUX();
  KeyEchoPane pane("LC_ALL=C");
  ASSERT_NE(pane.next("bytes", 0), "(nothing)");
  const std::string line = pane.Line(0, true);
  // Octal 016 and 017 are the control bytes SO and SI, which switch the line-drawing set on and
  // off. Between them l, q and k draw a corner, a line and a corner. The square has no line
  // character and becomes #.
  EXPECT_NE(line.find("Predpoved \016lqk\017 #"), std::string::npos) << line;
}

TEST(TerminalInTmux, UnknownOrDumbTerminalsAreLeftUntouched) {
  REQUIRE_TMUX();
  struct Case {
    const char* term;
    const char* message;
  };
  for (const Case& c : {Case{"dumb", "cannot place the cursor"}, Case{"nosuchterm", "not known to terminfo"}}) {
    KeyEchoPane pane(std::string("TERM=") + c.term, KeyEchoPane::Start::RecordStatus);
    // The shell writes the status after the helper has ended, so from here on the stderr file is
    // complete.
    WaitUntil([&] { return !pane.file("status").empty(); });
    EXPECT_EQ(pane.file("status"), "1\n") << c.term;
    EXPECT_EQ(pane.Format("#{alternate_on} #{mouse_any_flag}"), "0 0") << c.term;
    EXPECT_NE(pane.file("stderr").find(c.message), std::string::npos) << pane.file("stderr");
    EXPECT_EQ(pane.Line(0), "") << "nothing was written to the terminal";
  }
}

TEST(TerminalWithoutTmux, NoTerminalIsAClearError) {
  if (!fs::exists(kHelper)) GTEST_SKIP() << "the key-echo helper is missing";
  // Input from /dev/null and output piped through cat leave the helper no terminal on either side,
  // even when the tests are started from one.
  const std::string out = support::RunCommand(kHelper + " /dev/null </dev/null 2>&1 | cat; echo rc=$?").out;
  EXPECT_NE(out.find("must be a terminal"), std::string::npos) << out;
}

}  // namespace
}  // namespace nokturn::toolkit
