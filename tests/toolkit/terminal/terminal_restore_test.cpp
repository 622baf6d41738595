// The terminal set up and given back: the paired steps, and the real thing on a pseudo-terminal
// in a child process that ends by a signal, chains to a handler, stops and resizes.
#include "toolkit/terminal/terminal_restore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <map>
#include <string>

#include "system/file_descriptor.h"

namespace nokturn::toolkit {
namespace {

// Checks the sequences and modes with which the terminal is taken over and given back. The first
// tests compare the paired steps as plain strings. The session tests run in a forked child on a
// pseudo-terminal, because a session changes signal handling for the whole process and some of
// them end it. The child's marks go to the same terminal as the mode sequences, so one string
// shows the order in which everything happened.
const std::map<std::string, std::string> kCaps = {{"smcup", "<smcup>"}, {"rmcup", "<rmcup>"}, {"rmam", "<rmam>"},
                                                  {"smam", "<smam>"},   {"civis", "<civis>"}, {"cnorm", "<cnorm>"},
                                                  {"sgr0", "<sgr0>"}};

// An empty string means that the terminal lacks the capability, as is the case here for "clear".
std::string Lookup(const char* name) {
  const auto it = kCaps.find(name);
  return it == kCaps.end() ? std::string() : it->second;
}

const std::string kSetUp = "<smcup><rmam><civis>\x1b[?1000h\x1b[?1002h\x1b[?1006h";
// Undoes kSetUp from its last step to its first, so the alternate screen is left at the very end.
// <sgr0> has no partner in the set-up; it turns off whatever attributes are in force.
const std::string kRestore = "<sgr0>\x1b[?1006l\x1b[?1002l\x1b[?1000l<cnorm><smam><rmcup>";

TEST(TerminalModes, RestoreUndoesTheSetUpInReverseOrder) {
  const auto steps = TerminalModeSteps(Lookup);
  EXPECT_EQ(SetUpBytes(steps), kSetUp);
  EXPECT_EQ(RestoreBytes(steps), kRestore);
}

TEST(TerminalModes, AutomaticMarginsStayWhenTheTerminalCannotSwitchThemBack) {
  // This terminal has rmam but no smam: margins switched off could not be switched on again, so
  // the step is left out altogether.
  const auto steps =
      TerminalModeSteps([](const char* name) { return std::string(name) == "smam" ? std::string() : Lookup(name); });
  EXPECT_EQ(SetUpBytes(steps).find("<rmam>"), std::string::npos);
}

TEST(TerminalModes, WithoutAnAlternateScreenTheShellGetsAClearedScreen) {
  // The program has then drawn over the shell's own screen. The clear belongs to the restore only
  // and stands where rmcup would.
  const auto steps = TerminalModeSteps([](const char* name) {
    const std::string n = name;
    if (n == "smcup" || n == "rmcup") return std::string();
    return n == "clear" ? std::string("<clear>") : Lookup(name);
  });
  EXPECT_EQ(SetUpBytes(steps).find("<clear>"), std::string::npos);
  EXPECT_EQ(RestoreBytes(steps), "<sgr0>\x1b[?1006l\x1b[?1002l\x1b[?1000l<cnorm><smam><clear>");
}

TEST(TerminalModes, ProgramModeLetsEveryControlKeyThrough) {
  termios shell{};
  shell.c_iflag = ICRNL | IXON | IXOFF | ISTRIP | BRKINT;
  shell.c_oflag = OPOST | ONLCR;
  shell.c_lflag = ECHO | ICANON | ISIG | IEXTEN | ECHOE;
  shell.c_cflag = CS7 | PARENB | CREAD;
  // With ISIG off Ctrl+C arrives as a byte, with IXON off Ctrl+S and Ctrl+Q do too, and with ICRNL
  // off Enter (CR) stays distinct from Ctrl+J (LF).
  const termios mode = ProgramMode(shell);
  EXPECT_EQ(mode.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP | BRKINT), 0u);
  EXPECT_EQ(mode.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(mode.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(mode.c_cflag & PARENB, 0u);
  EXPECT_EQ(mode.c_oflag, shell.c_oflag);
  // A read waits for at least one byte and has no time limit.
  EXPECT_EQ(mode.c_cc[VMIN], 1);
  EXPECT_EQ(mode.c_cc[VTIME], 0);
}

// A child on a new pseudo-terminal runs `before`, sets the terminal up, runs `body` and closes
// the session; the parent collects everything the child wrote to the terminal and how it ended.
// The child marks the shell's modes at the end with [echo] when ECHO is on again.
struct ChildRun {
  std::string output;
  // The raw status from waitpid, to be read with WIFEXITED, WIFSIGNALED and their like.
  int status = 0;
};

// Global because the hooks and the signal handler cannot be handed a descriptor. It is set in the
// child only.
int childFd = -1;
void Mark(const char* text) { system::WriteAll(childFd, text); }
void RestoreHook() { Mark("[restore hook]"); }
void ResumeHook() { Mark("[resume hook]"); }
void OwnHandler(int) { Mark("[own handler]"); }

template <typename Before, typename Body>
ChildRun RunInChild(Before before, Body body) {
  ChildRun run;
  int master = -1;
  // forkpty makes the child the leader of a new session, with the pseudo-terminal as its stdin,
  // stdout and stderr.
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    childFd = STDOUT_FILENO;
    // Runs ahead of BeginTerminalSession, so that signal handlers installed here are the ones the
    // session finds.
    before();
    termios shell{};
    tcgetattr(STDIN_FILENO, &shell);
    AddTerminalRestoreHook(RestoreHook);
    AddTerminalResumeHook(ResumeHook);
    std::string error;
    Mark("[begin]");
    if (!BeginTerminalSession(STDIN_FILENO, shell, TerminalModeSteps(Lookup), error)) _exit(90);
    body();
    EndTerminalSession();
    termios after{};
    tcgetattr(STDIN_FILENO, &after);
    Mark((after.c_lflag & ECHO) && (after.c_lflag & ICANON) ? "[echo]" : "[no echo]");
    // _exit keeps the child from going on with the remaining tests and from flushing stdio buffers
    // copied from the parent.
    _exit(0);
  }
  EXPECT_GT(pid, 0);
  char buffer[4096];
  // Reading comes before waitpid, since a child with much output would block on a full terminal
  // buffer. Once the child is gone, read gives 0 or, on Linux, an error; both end the loop.
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  waitpid(pid, &run.status, 0);
  close(master);
  const auto at = run.output.find("[begin]");
  // Drops the mark itself too, which is 7 characters long.
  if (at != std::string::npos) run.output.erase(0, at + 7);
  return run;
}

void Nothing() {}

TEST(TerminalSession, ClosingGivesTheShellItsModesBack) {
  const ChildRun run = RunInChild(Nothing, Nothing);
  ASSERT_TRUE(WIFEXITED(run.status));
  // Neither hook runs in an ordinary close.
  EXPECT_EQ(run.output, kSetUp + kRestore + "[echo]");
}

TEST(TerminalSession, EndingSignalsRestoreTheTerminalAndEndTheProcessWithTheSignal) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT, SIGILL}) {
    const ChildRun run = RunInChild(Nothing, [sig] { raise(sig); });
    // The process must really die by the signal, so that its parent sees the true cause; an exit
    // code would not do.
    ASSERT_TRUE(WIFSIGNALED(run.status)) << strsignal(sig) << ": status " << run.status;
    EXPECT_EQ(WTERMSIG(run.status), sig);
    EXPECT_EQ(run.output, kSetUp + kRestore + "[restore hook]") << strsignal(sig);
  }
}

TEST(TerminalSession, ACrashRestoresTheTerminalBeforeAnythingElse) {
  // Under the sanitizers their own handlers come after ours and end the process their way.
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE}) {
    const ChildRun run = RunInChild(Nothing, [sig] { raise(sig); });
    const std::string expected = kSetUp + kRestore + "[restore hook]";
    // Only the beginning is compared, because other handlers may add output of their own. How the
    // process ends is left open too, except for a normal exit with 0.
    EXPECT_EQ(run.output.substr(0, expected.size()), expected) << strsignal(sig);
    EXPECT_FALSE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << strsignal(sig);
  }
}

TEST(TerminalSession, ChainsToTheHandlerThatWasThereAndTakesTheTerminalBack) {
  // OwnHandler returns, so the program goes on: the terminal is set up a second time and the
  // resume hook runs. The restore comes first, so the handler already writes to the shell's
  // screen.
  const ChildRun run = RunInChild([] { signal(SIGINT, OwnHandler); }, [] { raise(SIGINT); });
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(run.output,
            kSetUp + kRestore + "[restore hook][own handler]" + kSetUp + "[resume hook]" + kRestore + "[echo]");
}

TEST(TerminalSession, ASignalTheShellIgnoresStaysIgnored) {
  const ChildRun run = RunInChild([] { signal(SIGHUP, SIG_IGN); }, [] { raise(SIGHUP); });
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(run.output, kSetUp + kRestore + "[echo]");
}

TEST(TerminalSession, SuspendRestoresAndSetsUpAgain) {
  // The child leads its own session, so the stop itself is discarded; the terminal still goes
  // to the shell and comes back.
  const ChildRun run = RunInChild(Nothing, [] {
    SuspendTerminalSession();
    // Asking also clears the flag, so the second call says no.
    Mark(TakeTerminalResumed() ? "[resumed]" : "[not resumed]");
    Mark(TakeTerminalResumed() ? "[again]" : "[once]");
  });
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(run.output,
            kSetUp + kRestore + "[restore hook]" + kSetUp + "[resume hook][resumed][once]" + kRestore + "[echo]");
}

TEST(TerminalSession, AResizeWakesThePoll) {
  const ChildRun run = RunInChild(Nothing, [] {
    // raise returns after the handler has run, so the wake is already there when poll starts; the
    // 1000 ms only bound a failure.
    raise(SIGWINCH);
    pollfd wake{TerminalWakeFd(), POLLIN, 0};
    Mark(poll(&wake, 1, 1000) == 1 ? "[woken]" : "[asleep]");
    // Draining empties the descriptor but leaves the resize flag, which TakeTerminalResized then
    // reads and clears.
    DrainTerminalWake();
    Mark(poll(&wake, 1, 0) == 0 ? "[drained]" : "[full]");
    Mark(TakeTerminalResized() ? "[resized]" : "[same]");
    Mark(TakeTerminalResized() ? "[again]" : "[once]");
  });
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(run.output, kSetUp + "[woken][drained][resized][once]" + kRestore + "[echo]");
}

}  // namespace
}  // namespace nokturn::toolkit
