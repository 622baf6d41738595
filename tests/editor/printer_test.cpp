#include "editor/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor_context.h"
#include "editor/editor_core.h"
#include "editor_fixtures.h"
#include "support/files.h"
#include "support/process.h"

namespace nokturn::editor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using support::FreshTestDirectory;
using support::ReadFile;
using support::ShellQuoted;

// The processes whose parent is this one, running or ended and not yet waited for.
std::vector<pid_t> ChildProcesses() {
  std::vector<pid_t> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // The command name stands in parentheses and may hold anything; the state and the parent follow.
    const std::string stat = ReadFile(entry.path() / "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream after(stat.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    if (after >> state >> parent && parent == ::getpid()) found.push_back(std::stoi(name));
  }
  return found;
}

// Waits for every child that has ended; true when no child is left at all.
bool ReapEnded() {
  pid_t ended;
  while ((ended = ::waitpid(-1, nullptr, WNOHANG)) > 0) {
  }
  return ended < 0 && errno == ECHILD;
}

// This test process takes in every orphan that a print job's processes leave (it is their
// subreaper), so a job left nothing running when, within a few seconds, it has no children but
// ended ones. Whatever still runs then is ended, so that it cannot disturb the next test.
bool NoProcessRemains() {
  for (int i = 0; i < 300; ++i) {
    if (ReapEnded()) return true;
    std::this_thread::sleep_for(10ms);
  }
  // Ending a process hands its own children over to this one: end them too, as they come.
  for (int i = 0; i < 300 && !ReapEnded(); ++i) {
    for (pid_t pid : ChildProcesses()) ::kill(pid, SIGKILL);
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    dir = FreshTestDirectory();
  }
  void TearDown() override {
    NoProcessRemains();
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    fs::remove_all(dir);
  }
  void print(const std::string& text, const std::string& destination, std::chrono::milliseconds timeout = 2000ms) {
    EditorContext context;
    EditorCore e{context};
    testing::Load(e, text);
    PrinterJob job(prompt(), destination, timeout);
    e.print(job);
    cursorAfter = e.cursorPos();
  }
  // Records the destination it is asked about and answers as `answer` says.
  PrinterErrorPrompt prompt() {
    return [this](const std::string& destination) {
      prompted.push_back(destination);
      return answer(static_cast<int>(prompted.size()));
    };
  }
  fs::path dir;
  std::vector<std::string> prompted;
  std::function<bool(int)> answer = [](int) { return false; };
  std::size_t cursorAfter = 0;
};

TEST_F(PrinterTest, AFileGetsTheBytesAndThreeLineEndsJobAfterJob) {
  std::string text = "a\tb\r\n\xA0\x01";
  print(text, (dir / "lp").string());
  EXPECT_EQ(ReadFile(dir / "lp"), text + "\r\n\r\n\r\n");
  print("", (dir / "lp").string());
  EXPECT_EQ(ReadFile(dir / "lp"), text + "\r\n\r\n\r\n" + "\r\n\r\n\r\n");
  EXPECT_TRUE(prompted.empty());
}

TEST_F(PrinterTest, ACommandGetsTheJobOnItsInputAndHasTakenItWhenThePrintEnds) {
  std::string text(20000, 'x');
  print(text, "|cat > " + ShellQuoted((dir / "out").string()));
  const std::string out = ReadFile(dir / "out");
  EXPECT_TRUE(out == text + "\r\n\r\n\r\n") << out.size() << " bytes";
  EXPECT_TRUE(prompted.empty());
  EXPECT_TRUE(NoProcessRemains());

  // More than a pipe holds: the rest goes in as the command reads.
  std::string big(300000, 'y');
  PrinterJob job(prompt(), "|cat > " + ShellQuoted((dir / "big").string()), 2000ms);
  EXPECT_TRUE(job.send(big));
  EXPECT_TRUE(job.finish());
  const std::string got = ReadFile(dir / "big");
  EXPECT_TRUE(got == big) << got.size() << " bytes";
  EXPECT_TRUE(prompted.empty());
  EXPECT_TRUE(NoProcessRemains());
}

// A command prints the job only by reading all of it and exiting with status 0 within the time
// allowed; anything else is the prompt, and Cancel ends whatever the command still runs.
TEST_F(PrinterTest, AFailingCommandGivesThePromptAndCancelEndsTheJob) {
  struct Case {
    const char* what;
    std::string command;
  };
  const std::vector<Case> cases = {
      {"exits with a failure", "false"},
      {"fails after reading", "cat >/dev/null; exit 3"},
      {"does not exist", "/no/such/lpr"},
      {"exits at once without reading", "exit 0"},
      {"reads a part and exits", "head -c 2 >/dev/null"},
      {"never reads", "sleep 30"},
      {"reads slowly", "while IFS= read -r line; do sleep 1; done"},
      {"reads and never exits", "cat >/dev/null; sleep 30"},
      {"is killed", "kill -9 $$"},
  };
  const std::string text = "one\r\ntwo\r\nthree";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompted.clear();
    const auto start = std::chrono::steady_clock::now();
    print(text, "|" + c.command, 300ms);
    EXPECT_EQ(prompted, (std::vector<std::string>{"|" + c.command}));
    EXPECT_EQ(cursorAfter, text.size());
    // Never much longer than the time allowed (300 ms here), whatever the command does.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(NoProcessRemains());
  }
}

TEST_F(PrinterTest, RetryRunsACommandThatEndedAnewWithTheWholeJob) {
  const fs::path ready = dir / "ready";
  answer = [&](int) {
    std::ofstream touch(ready);
    return true;
  };
  print("abc", "|test -e " + ShellQuoted(ready.string()) + " && cat > " + ShellQuoted((dir / "out").string()), 300ms);
  EXPECT_EQ(prompted.size(), 1u);
  EXPECT_EQ(ReadFile(dir / "out"), "abc\r\n\r\n\r\n");
  EXPECT_TRUE(NoProcessRemains());
}

TEST_F(PrinterTest, RetryGivesACommandStillRunningMoreTime) {
  const fs::path go = dir / "go";
  answer = [&](int n) {
    std::ofstream touch(go);
    return n < 20;
  };
  print("abc",
        "|echo run >> " + ShellQuoted((dir / "runs").string()) + "; until test -e " + ShellQuoted(go.string()) +
            "; do sleep 0.05; done; cat > " + ShellQuoted((dir / "out").string()),
        300ms);
  EXPECT_GE(prompted.size(), 1u);
  EXPECT_EQ(ReadFile(dir / "runs"), "run\n");
  EXPECT_EQ(ReadFile(dir / "out"), "abc\r\n\r\n\r\n");
  EXPECT_TRUE(NoProcessRemains());
}

// The program may end in the middle of a print, by a signal that no code of it sees.
TEST_F(PrinterTest, ACommandEndsWhenTheProgramEnds) {
  const fs::path started = dir / "started";
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    PrinterJob job(prompt(), "|touch " + ShellQuoted(started.string()) + "; cat >/dev/null; sleep 30", 60s);
    job.send("abc");
    job.finish();
    ::_exit(0);
  }
  for (int i = 0; i < 500 && !fs::exists(started); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(fs::exists(started));
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  EXPECT_TRUE(NoProcessRemains());
}

// The descriptors above 2 of this process that a program it starts would inherit and that are
// the null device, by number.
std::vector<std::string> InheritedNullDevices() {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    const std::string name = entry.path().filename().string();
    const int fd = std::stoi(name);
    std::error_code error;
    if (fd > 2 && (::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0 && fs::read_symlink(entry, error) == "/dev/null")
      found.push_back(name);
  }
  return found;
}

// A program run by the command holds the null device as its errors, and otherwise only where
// the program itself passed it on (its output here goes on through a pipe).
TEST_F(PrinterTest, ACommandGetsNoOtherDescriptorOfTheNullDevice) {
  const std::string listing = (dir / "fds").string();
  print("abc", "|cat >/dev/null; ls -l /proc/self/fd | tee '" + listing + ".part' >/dev/null; mv '" + listing +
                   ".part' '" + listing + "'");
  std::istringstream lines(ReadFile(listing));
  std::vector<std::string> nullDevices;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.rfind(" -> /dev/null");
    if (arrow == std::string::npos) continue;
    const std::size_t fd = line.rfind(' ', arrow - 1) + 1;
    nullDevices.push_back(line.substr(fd, arrow - fd));
  }
  std::vector<std::string> expected = InheritedNullDevices();
  expected.push_back("2");
  std::sort(expected.begin(), expected.end());
  std::sort(nullDevices.begin(), nullDevices.end());
  EXPECT_EQ(nullDevices, expected);
}

TEST_F(PrinterTest, ADestinationThatCannotBeOpenedAsksAndCancelEndsTheJob) {
  std::string where = (dir / "missing" / "lp").string();
  print("abc", where);
  EXPECT_EQ(prompted, (std::vector<std::string>{where}));
  EXPECT_EQ(cursorAfter, 3u);
  EXPECT_FALSE(fs::exists(where));
}

TEST_F(PrinterTest, RetrySendsTheJobOnceTheDestinationWorks) {
  fs::path where = dir / "later" / "lp";
  answer = [&](int n) {
    if (n == 2) fs::create_directories(where.parent_path());
    return true;
  };
  print("abc", where.string());
  EXPECT_EQ(prompted.size(), 2u);
  EXPECT_EQ(ReadFile(where), "abc\r\n\r\n\r\n");
}

TEST_F(PrinterTest, AMissingDeviceIsNotCreated) {
  PrinterJob job(prompt(), "/dev/nokturn-no-such-printer", 100ms);
  EXPECT_FALSE(job.send(std::string(600, 'x')));
  EXPECT_FALSE(fs::exists("/dev/nokturn-no-such-printer"));
  EXPECT_EQ(prompted.size(), 1u);
}

TEST(PrinterDestination, ComesFromTheEnvironment) {
  ::setenv("NOKTURN_PRINTER", "|lpr -P x", 1);
  EXPECT_EQ(PrinterDestination(), "|lpr -P x");
  ::unsetenv("NOKTURN_PRINTER");
  EXPECT_EQ(PrinterDestination(), "/dev/lp0");
}

}  // namespace
}  // namespace nokturn::editor
