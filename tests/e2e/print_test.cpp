// Printing to a command from the full-screen program, in a real pseudo-terminal: a command that
// does not take the job gives the prompt, its output never reaches the screen, and nothing it
// started outlives Cancel or the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "support/files.h"
#include "support/process.h"
#include "support/tmux_pane.h"
#include "support/waiting.h"

namespace nokturn::e2e {
namespace {

using support::ReadFile;
using support::ShellQuoted;
using support::TmuxPane;
using support::WaitUntil;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kBuildDir = NOKTURN_BUILD_DIR;

// The number a shell wrote into the file with a line end, once it is there; 0 before.
pid_t PidIn(const fs::path& path) {
  const std::string text = ReadFile(path);
  if (text.empty() || text.back() != '\n') return 0;
  return static_cast<pid_t>(std::stol(text));
}

// A process that has ended but is not yet waited for by its parent counts as ended.
bool Ended(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z' || stat[close + 2] == 'X';
}

class PrintCommand : public ::testing::Test {
 protected:
  void SetUp() override { dir = support::FreshTestDirectory(); }

  // Starts the program with NOKTURN_PRINTER set to `printer`, opens the help text and prints it.
  void StartAndPrint(const std::string& printer) {
    session = std::make_unique<TmuxPane>("cd " + ShellQuoted(dir.string()) +
                                             " && echo $$ > program.pid && exec env NOKTURN_PRINTER=" +
                                             ShellQuoted("|" + printer) + " " + kBuildDir + "nokturn",
                                         support::PaneOptions{.term = "xterm-256color"});
    ASSERT_TRUE(session->WaitFor("Soubory")) << session->Screen();
    session->SendKeys("F1");
    ASSERT_TRUE(session->WaitFor("NOKTURN - POPIS PROGRAMU")) << session->Screen();
    session->SendKeys("M-t");
  }

  // The command below writes its process number, writes to its output, its errors and the
  // terminal, and then never reads and never ends.
  const std::string stuck =
      "echo $$ > command.pid; echo NOISE; echo NOISE >&2; (echo NOISE >/dev/tty); exec sleep 1000";

  // The prompt comes once the time allowed for the command is over, five seconds.
  bool WaitForPrompt() const {
    return WaitUntil([&] { return session->Screen().find("Printer not ready") != std::string::npos; }, 15s);
  }

  fs::path dir;
  std::unique_ptr<TmuxPane> session;
};

TEST_F(PrintCommand, ACommandThatDoesNotTakeTheJobGivesThePromptAndCancelEndsIt) {
  StartAndPrint(stuck);
  ASSERT_TRUE(WaitForPrompt()) << session->Screen();
  EXPECT_EQ(session->Screen().find("NOISE"), std::string::npos) << session->Screen();
  const pid_t command = PidIn(dir / "command.pid");
  ASSERT_NE(command, 0);
  EXPECT_FALSE(Ended(command));

  session->SendKeys("Escape");
  ASSERT_TRUE(session->WaitForGone("Printer not ready")) << session->Screen();
  EXPECT_TRUE(WaitUntil([&] { return Ended(command); }, 5s));
  EXPECT_EQ(session->Screen().find("NOISE"), std::string::npos) << session->Screen();
}

TEST_F(PrintCommand, TheCommandEndsWithTheProgram) {
  StartAndPrint(stuck);
  ASSERT_TRUE(WaitForPrompt()) << session->Screen();
  const pid_t command = PidIn(dir / "command.pid");
  const pid_t program = PidIn(dir / "program.pid");
  ASSERT_NE(command, 0);
  ASSERT_NE(program, 0);
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  EXPECT_TRUE(WaitUntil([&] { return Ended(program); }, 5s));
  EXPECT_TRUE(WaitUntil([&] { return Ended(command); }, 5s));
}

TEST_F(PrintCommand, ACommandThatTakesTheJobPrintsItWithoutAPrompt) {
  StartAndPrint("cat > printed.txt");
  const std::string expected = ReadFile(kBuildDir + "Help.TXT") + "\r\n\r\n\r\n";
  EXPECT_TRUE(WaitUntil([&] { return ReadFile(dir / "printed.txt") == expected; }, 5s))
      << ReadFile(dir / "printed.txt").size() << " bytes printed";
  EXPECT_EQ(session->Screen().find("Printer not ready"), std::string::npos) << session->Screen();
  session->SendKeys("M-x");
  EXPECT_TRUE(WaitUntil([&] { return Ended(PidIn(dir / "program.pid")); }, 5s));
}

}  // namespace
}  // namespace nokturn::e2e
