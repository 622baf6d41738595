// The real driver in a real pseudo-terminal: the key-echo helper runs in tmux, which types keys
// as a terminal does and shows what the driver drew.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kHelper = NOKTURN_BUILD_DIR "term_key_echo";

std::string Shell(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (const char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

// A private tmux server with one pane running the helper; its log is read line by line.
class Pane {
 public:
  // How the helper runs: as the pane's command; typed into an interactive shell with job
  // control; or under a shell that writes its exit status to the file "status".
  enum class Start { Exec, InShell, RecordStatus };
  explicit Pane(const std::string& environment, Start start = Start::Exec) {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("nokturn-term-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(dir_);
    socket_ = (dir_ / "tmux").string();  // the server's socket goes with the directory
    const std::string command = "env " + environment + " " + kHelper + " " + (dir_ / "log").string() +
                                " 2>" + (dir_ / "stderr").string();
    // The pane stays after the helper ends, so that its screen and status can be read.
    const std::string pane = start == Start::InShell ? "exec bash --norc --noprofile -i"
                             : start == Start::Exec   ? "exec " + command
                                                      : command + "; echo $? >" + (dir_ / "status").string();
    tmux("start-server \\; set-option -g remain-on-exit on \\; new-session -d -x 80 -y 25 -s t " + Quote(pane));
    if (start == Start::InShell) keys("-l " + Quote(command) + " \\; send-keys -t t Enter");
  }
  ~Pane() {
    tmux("kill-server");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string tmux(const std::string& args) const {
    return Shell("tmux -S " + socket_ + " -f /dev/null " + args + " 2>/dev/null");
  }
  void keys(const std::string& args) const { tmux("send-keys -t t " + args); }
  std::string show(const std::string& format) const {
    std::string out = tmux("display -p -t t " + Quote(format));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  std::string line(int row, bool escapes = false) const {
    std::istringstream screen(tmux(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t t"));
    std::string text;
    for (int i = 0; i <= row && std::getline(screen, text); ++i) {
    }
    return text;
  }

  std::vector<std::string> log(const std::string& prefix = "") const {
    std::ifstream in(dir_ / "log");
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);) {
      if (text.rfind(prefix, 0) == 0) lines.push_back(text);
    }
    return lines;
  }
  // Waits until the log has more than `count` lines beginning with `prefix`; the next one.
  std::string next(const std::string& prefix, std::size_t count, int timeoutMs = 5000) const {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      const auto lines = log(prefix);
      if (lines.size() > count) return lines[count];
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "(nothing)";
  }
  std::string file(const char* name) const {
    std::ifstream in(dir_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path dir_;
  std::string socket_;
};

bool TmuxMissing() { return std::system("tmux -V >/dev/null 2>&1") != 0 || !fs::exists(kHelper); }

#define REQUIRE_TMUX() \
  if (TmuxMissing()) GTEST_SKIP() << "tmux or the key-echo helper is missing"

const char* kUtf8 = "LC_ALL=C.UTF-8 ESCDELAY=50";

TEST(TerminalInTmux, EveryKeyArrivesAsItsKeyCode) {
  REQUIRE_TMUX();
  Pane pane(kUtf8);
  ASSERT_NE(pane.next("open", 0), "(nothing)");
  struct Case {
    const char* keys;
    const char* logged;  // key code and controlKeyState
  };
  const Case cases[] = {
      {"F1", "key 3b00 0000"},        {"F10", "key 4400 0000"},      {"S-F6", "key 5900 0003"},
      {"M-F3", "key 6a00 0008"},      {"Home", "key 4700 0000"},     {"End", "key 4f00 0000"},
      {"C-Left", "key 7300 0004"},    {"C-Right", "key 7400 0004"},  {"C-PgUp", "key 8400 0004"},
      {"C-PgDn", "key 7600 0004"},    {"S-Up", "key 4800 0003"},     {"S-Left", "key 4b00 0003"},
      {"DC", "key 5300 0000"},        {"S-DC", "key 0700 0003"},     {"C-DC", "key 0600 0004"},
      {"IC", "key 5200 0000"},        {"S-IC", "key 0500 0003"},     {"C-IC", "key 0400 0004"},
      {"BSpace", "key 0e08 0000"},    {"M-BSpace", "key 0800 0008"}, {"Tab", "key 0f09 0000"},
      {"BTab", "key 0f00 0003"},      {"Enter", "key 1c0d 0000"},    {"Escape", "key 011b 0000"},
      {"C-q", "key 1011 0004"},       {"C-s", "key 1f13 0004"},      {"C-c", "key 2e03 0004"},
      {"C-y", "key 1519 0004"},       {"C-k", "key 250b 0004"},      {"M-1", "key 7800 0008"},
      {"M-9", "key 8000 0008"},       {"M-a", "key 1e00 0008"},      {"M-o", "key 1800 0008"},
      {"-l č", "key 0087 0000"},      {"-l Ř", "key 009e 0000"},     {"-l '€' a", "key 0061 0000"},
  };
  std::size_t seen = 0;
  for (const Case& c : cases) {
    pane.keys(c.keys);
    EXPECT_EQ(pane.next("key", seen), c.logged) << "keys " << c.keys;
    seen = pane.log("key").size();
  }
}

TEST(TerminalInTmux, ShowsTheCodePageAndSendsOnlyChangedCells) {
  REQUIRE_TMUX();
  Pane pane(kUtf8);
  ASSERT_NE(pane.next("bytes", 0), "(nothing)");
  EXPECT_EQ(pane.line(0), "Předpověď ╔═╗ ■");
  const long firstPaint = std::stol(pane.next("bytes", 0).substr(6));
  EXPECT_GT(firstPaint, 80 * 25);  // every cell of the first screen
  pane.keys("x");
  const long afterKey = std::stol(pane.next("bytes", 1).substr(6));
  EXPECT_LT(afterKey - firstPaint, 80) << "one changed line of text";
  EXPECT_EQ(pane.line(1), "key 0078 0000");
}

TEST(TerminalInTmux, CtrlZAndAResizeRedrawTheScreen) {
  REQUIRE_TMUX();
  Pane pane(kUtf8);
  ASSERT_NE(pane.next("open", 0), "(nothing)");
  pane.keys("C-z");  // tmux's pane leads its own session: the stop is discarded, the redraw is not
  EXPECT_EQ(pane.next("resize", 0), "resize 80 25");
  pane.tmux("resize-window -t t -x 100 -y 30");
  EXPECT_EQ(pane.next("resize", 1), "resize 100 30");
  pane.tmux("resize-window -t t -x 40 -y 12");
  EXPECT_EQ(pane.next("resize", 2), "resize 40 12");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(pane.line(0), "Předpověď ╔═╗ ■");
  for (const std::string& line : pane.log("key")) EXPECT_NE(line, "key 2c1a 0004");
}

TEST(TerminalInTmux, MouseClicksDragsAndDoubleClicks) {
  REQUIRE_TMUX();
  Pane pane(kUtf8);
  ASSERT_NE(pane.next("open", 0), "(nothing)");
  EXPECT_EQ(pane.show("#{mouse_sgr_flag} #{mouse_button_flag}"), "1 1");
  // ESC [ < 0 ; 5 ; 3 M and its release, twice.
  const std::string press = "-H 1b 5b 3c 30 3b 35 3b 33 4d";
  const std::string release = "-H 1b 5b 3c 30 3b 35 3b 33 6d";
  pane.keys(press);
  EXPECT_EQ(pane.next("mouse", 0), "mouse down 4 2 1 0 0");
  pane.keys(release);
  EXPECT_EQ(pane.next("mouse", 1), "mouse up 4 2 0 0 0");
  pane.keys(press);
  EXPECT_EQ(pane.next("mouse", 2), "mouse down 4 2 1 1 0");
}

TEST(TerminalInTmux, LeavingRestoresTheTerminal) {
  REQUIRE_TMUX();
  // 0: the program's own end (Alt+X); else the signal that ends it.
  for (const int sig : {0, SIGTERM, SIGHUP, SIGINT, SIGSEGV}) {
    Pane pane(kUtf8);
    ASSERT_NE(pane.next("open", 0), "(nothing)");
    EXPECT_EQ(pane.show("#{alternate_on} #{mouse_any_flag}"), "1 1");
    if (sig != 0) {
      kill(std::stoi(pane.show("#{pane_pid}")), sig);
    } else {
      pane.keys("M-x");
      EXPECT_EQ(pane.next("closed", 0), "closed");
    }
    for (int waited = 0; waited < 5000 && pane.show("#{pane_dead}") != "1"; waited += 20) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(pane.show("#{pane_dead} #{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}"), "1 0 0 0")
        << (sig != 0 ? strsignal(sig) : "Alt+X");
  }
}

TEST(TerminalInTmux, CtrlZStopsTheProgramAndFgBringsItBackRedrawn) {
  REQUIRE_TMUX();
  Pane pane(kUtf8, Pane::Start::InShell);
  ASSERT_NE(pane.next("open", 0), "(nothing)");
  pane.keys("x");
  ASSERT_EQ(pane.next("key", 0), "key 0078 0000");
  pane.keys("C-z");
  std::string state;
  for (int waited = 0; waited < 5000 && (state = pane.show("#{alternate_on} #{mouse_any_flag}")) != "0 0";
       waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(state, "0 0") << "the shell has the terminal while the program is stopped";
  pane.keys("fg Enter");
  EXPECT_EQ(pane.next("resize", 0), "resize 80 25");
  EXPECT_EQ(pane.show("#{alternate_on} #{mouse_any_flag}"), "1 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(pane.line(0), "Předpověď ╔═╗ ■");
  pane.keys("C-c");  // raw mode again: a key, not a signal
  EXPECT_EQ(pane.next("key", 1), "key 2e03 0004");
  pane.keys("M-x");
  EXPECT_EQ(pane.next("closed", 0), "closed");
}

TEST(TerminalInTmux, NoColorShowsAttributesAsBoldAndReverse) {
  REQUIRE_TMUX();
  Pane pane("NO_COLOR=1 LC_ALL=C.UTF-8");
  ASSERT_EQ(pane.next("open", 0), "open 80 25 mono");
  ASSERT_NE(pane.next("bytes", 0), "(nothing)");
  // Yellow on blue: a bright foreground on a background that is not black.
  EXPECT_EQ(pane.line(0, true).rfind("\x1b[1;7mPředpověď", 0), 0u) << pane.line(0, true);
}

TEST(TerminalInTmux, WithoutUtf8FramesUseTheTerminalsLinesAndLettersLoseAccents) {
  REQUIRE_TMUX();
  Pane pane("LC_ALL=C");
  ASSERT_NE(pane.next("bytes", 0), "(nothing)");
  const std::string line = pane.line(0, true);
  EXPECT_NE(line.find("Predpoved \016lqk\017 #"), std::string::npos) << line;
}

TEST(TerminalInTmux, UnknownOrDumbTerminalsAreLeftUntouched) {
  REQUIRE_TMUX();
  struct Case {
    const char* term;
    const char* message;
  };
  for (const Case& c : {Case{"dumb", "cannot place the cursor"}, Case{"nosuchterm", "not known to terminfo"}}) {
    Pane pane(std::string("TERM=") + c.term, Pane::Start::RecordStatus);
    for (int waited = 0; waited < 5000 && pane.file("status").empty(); waited += 20) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(pane.file("status"), "1\n") << c.term;
    EXPECT_EQ(pane.show("#{alternate_on} #{mouse_any_flag}"), "0 0") << c.term;
    EXPECT_NE(pane.file("stderr").find(c.message), std::string::npos) << pane.file("stderr");
    EXPECT_EQ(pane.line(0), "") << "nothing was written to the terminal";
  }
}

TEST(TerminalWithoutTmux, NoTerminalIsAClearError) {
  if (!fs::exists(kHelper)) GTEST_SKIP() << "the key-echo helper is missing";
  const std::string out = Shell(kHelper + " /dev/null </dev/null 2>&1 | cat; echo rc=$?");
  EXPECT_NE(out.find("must be a terminal"), std::string::npos) << out;
}

}  // namespace
