#include "toolkit/terminal/terminal_restore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "system/file_descriptor.h"

namespace nokturn::toolkit {
namespace {

constexpr std::size_t kMaxHooks = 8;
constexpr std::size_t kMaxSequence = 4096;

// Everything a signal handler reads is prepared before the handlers are installed.
struct Session {
  volatile sig_atomic_t armed = 0;  // the terminal is in the program's modes
  int fd = -1;
  termios shell{};
  termios program{};
  char setUp[kMaxSequence] = {};
  std::size_t setUpLength = 0;
  char restore[kMaxSequence] = {};
  std::size_t restoreLength = 0;
  int wake[2] = {-1, -1};
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
};

Session session;

std::array<void (*)(), kMaxHooks> restoreHooks{};
std::atomic<std::size_t> restoreHookCount{0};
std::array<void (*)(), kMaxHooks> resumeHooks{};
std::atomic<std::size_t> resumeHookCount{0};

// Signals after which the process ends: the terminal is restored first.
constexpr std::array<int, 9> kEndingSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                               SIGABRT, SIGBUS,  SIGFPE, SIGILL};
constexpr std::array<int, 3> kOtherSignals = {SIGTSTP, SIGCONT, SIGWINCH};

struct SavedAction {
  int signal = 0;
  bool installed = false;
  struct sigaction previous {};
};
std::array<SavedAction, kEndingSignals.size() + kOtherSignals.size()> savedActions;

void RunHooks(const std::array<void (*)(), kMaxHooks>& hooks, const std::atomic<std::size_t>& count) {
  const std::size_t n = count.load();
  for (std::size_t i = 0; i < n && i < kMaxHooks; ++i) {
    if (hooks[i] != nullptr) hooks[i]();
  }
}

void Wake() {
  if (session.wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(session.wake[1], &byte, 1);
  }
}

// Gives the terminal back to the shell (async-signal-safe).
void GiveBack() {
  if (!session.armed) return;
  session.armed = 0;
  system::WriteAll(session.fd, {session.restore, session.restoreLength});
  tcsetattr(session.fd, TCSADRAIN, &session.shell);
  RunHooks(restoreHooks, restoreHookCount);
}

// Takes the terminal again after a stop or a chained handler that returned (async-signal-safe).
void TakeBack() {
  tcsetattr(session.fd, TCSADRAIN, &session.program);
  system::WriteAll(session.fd, {session.setUp, session.setUpLength});
  session.armed = 1;
  RunHooks(resumeHooks, resumeHookCount);
  session.resumed = 1;
  Wake();
}

const struct sigaction* PreviousAction(int sig) {
  for (const SavedAction& saved : savedActions) {
    if (saved.installed && saved.signal == sig) return &saved.previous;
  }
  return nullptr;
}

void SetDisposition(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void Unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void OnEndingSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  GiveBack();
  const struct sigaction* previous = PreviousAction(sig);
  if (previous != nullptr && (previous->sa_flags & SA_SIGINFO) != 0 && previous->sa_sigaction != nullptr) {
    previous->sa_sigaction(sig, info, context);
  } else if (previous != nullptr && (previous->sa_flags & SA_SIGINFO) == 0 && previous->sa_handler != SIG_DFL &&
             previous->sa_handler != SIG_IGN) {
    previous->sa_handler(sig);
  } else {
    SetDisposition(sig, SIG_DFL);
    Unblock(sig);
    raise(sig);
    return;  // not reached: the default action of these signals ends the process
  }
  // The chained handler let the process live on: the terminal is the program's again.
  TakeBack();
  errno = savedErrno;
}

void OnStop(int, siginfo_t*, void*) {
  const int savedErrno = errno;
  GiveBack();
  SetDisposition(SIGTSTP, SIG_DFL);
  Unblock(SIGTSTP);
  raise(SIGTSTP);  // stops here until SIGCONT (an orphaned process group does not stop)
  struct sigaction action {};
  action.sa_sigaction = OnStop;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  TakeBack();
  errno = savedErrno;
}

void OnContinue(int, siginfo_t*, void*) {
  const int savedErrno = errno;
  // Stopped by SIGSTOP, where nothing was restored: the shell may have changed the modes.
  if (session.armed) {
    tcsetattr(session.fd, TCSADRAIN, &session.program);
    session.resumed = 1;
    Wake();
  }
  errno = savedErrno;
}

void OnResize(int, siginfo_t*, void*) {
  const int savedErrno = errno;
  session.resized = 1;
  Wake();
  errno = savedErrno;
}

void AtExit() {
  if (session.armed) {
    GiveBack();
  } else {
    RunHooks(restoreHooks, restoreHookCount);
  }
}

void Install(std::size_t slot, int sig, void (*handler)(int, siginfo_t*, void*)) {
  SavedAction& saved = savedActions[slot];
  saved.signal = sig;
  saved.installed = false;
  if (sigaction(sig, nullptr, &saved.previous) != 0) return;
  // A signal the shell told the program to ignore (nohup, a background job) stays ignored.
  if ((saved.previous.sa_flags & SA_SIGINFO) == 0 && saved.previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO | (sig == SIGWINCH || sig == SIGCONT ? SA_RESTART : 0);
  sigemptyset(&action.sa_mask);
  for (const int other : kOtherSignals) sigaddset(&action.sa_mask, other);
  saved.installed = sigaction(sig, &action, nullptr) == 0;
}

sigset_t HandledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kEndingSignals) sigaddset(&set, sig);
  for (const int sig : kOtherSignals) sigaddset(&set, sig);
  return set;
}

bool CopySequence(const std::string& from, char* to, std::size_t& length) {
  if (from.size() > kMaxSequence) return false;
  std::memcpy(to, from.data(), from.size());
  length = from.size();
  return true;
}

}  // namespace

void AddTerminalRestoreHook(void (*hook)()) {
  const std::size_t n = restoreHookCount.load();
  if (n >= kMaxHooks) return;
  restoreHooks[n] = hook;
  restoreHookCount.store(n + 1);
}

void AddTerminalResumeHook(void (*hook)()) {
  const std::size_t n = resumeHookCount.load();
  if (n >= kMaxHooks) return;
  resumeHooks[n] = hook;
  resumeHookCount.store(n + 1);
}

std::vector<TerminalModeStep> TerminalModeSteps(const std::function<std::string(const char*)>& output) {
  const auto cap = [&output](const char* name) { return output(name); };
  std::vector<TerminalModeStep> steps;
  // The program's own screen; the shell's screen comes back as it was.
  steps.push_back({"alternate screen", cap("smcup"), cap("rmcup")});
  // Without an alternate screen (the Linux console) the program's last picture would stay, with
  // the shell's prompt wherever the cursor was: the screen is cleared for the shell instead.
  if (cap("smcup").empty()) steps.push_back({"screen cleared for the shell", "", cap("clear")});
  // Automatic margins off, so that writing the bottom-right cell does not scroll; only where
  // the terminal can switch them on again.
  if (!cap("rmam").empty() && !cap("smam").empty()) {
    steps.push_back({"automatic margins off", cap("rmam"), cap("smam")});
  }
  // The line-drawing character set made ready to be switched to; nothing to undo.
  steps.push_back({"line-drawing set ready", cap("enacs"), ""});
  // The cursor hidden until the program places it; visible again for the shell.
  steps.push_back({"cursor hidden", cap("civis"), cap("cnorm")});
  // Mouse reports: presses and releases, motion while a button is held, in the SGR form
  // (ESC [ < b ; x ; y M), which has no limit on the column.
  steps.push_back({"mouse buttons", "\x1b[?1000h", "\x1b[?1000l"});
  steps.push_back({"mouse drags", "\x1b[?1002h", "\x1b[?1002l"});
  steps.push_back({"mouse SGR reports", "\x1b[?1006h", "\x1b[?1006l"});
  // The shell gets plain text: all attributes off (undone first).
  steps.push_back({"attributes", "", cap("sgr0")});
  return steps;
}

std::string SetUpBytes(const std::vector<TerminalModeStep>& steps) {
  std::string bytes;
  for (const TerminalModeStep& step : steps) bytes += step.setUp;
  return bytes;
}

std::string RestoreBytes(const std::vector<TerminalModeStep>& steps) {
  std::string bytes;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) bytes += it->restore;
  return bytes;
}

termios ProgramMode(const termios& shell) {
  termios mode = shell;
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

bool BeginTerminalSession(int fd, const termios& shell, const std::vector<TerminalModeStep>& steps,
                          std::string& error) {
  if (session.armed) {
    error = "the terminal is in use already";
    return false;
  }
  if (session.wake[0] < 0 && pipe2(session.wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  if (!CopySequence(SetUpBytes(steps), session.setUp, session.setUpLength) ||
      !CopySequence(RestoreBytes(steps), session.restore, session.restoreLength)) {
    error = "the terminal's set-up is too long";
    return false;
  }
  static const bool atExitRegistered = std::atexit(AtExit) == 0;
  (void)atExitRegistered;

  const sigset_t handled = HandledSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &handled, &before);
  session.fd = fd;
  session.shell = shell;
  session.program = ProgramMode(shell);
  session.resized = 0;
  session.resumed = 0;
  if (tcsetattr(fd, TCSADRAIN, &session.program) != 0) {
    error = std::string("cannot set the terminal's modes: ") + std::strerror(errno);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return false;
  }
  std::size_t slot = 0;
  for (const int sig : kEndingSignals) Install(slot++, sig, OnEndingSignal);
  Install(slot++, SIGTSTP, OnStop);
  Install(slot++, SIGCONT, OnContinue);
  Install(slot++, SIGWINCH, OnResize);
  system::WriteAll(fd, {session.setUp, session.setUpLength});
  session.armed = 1;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return true;
}

void EndTerminalSession() {
  const sigset_t handled = HandledSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &handled, &before);
  if (session.armed) {
    session.armed = 0;
    system::WriteAll(session.fd, {session.restore, session.restoreLength});
    tcsetattr(session.fd, TCSADRAIN, &session.shell);
  }
  for (SavedAction& saved : savedActions) {
    if (saved.installed) sigaction(saved.signal, &saved.previous, nullptr);
    saved.installed = false;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void SuspendTerminalSession() {
  if (PreviousAction(SIGTSTP) != nullptr) raise(SIGTSTP);
}

int TerminalWakeFd() { return session.wake[0]; }

void DrainTerminalWake() {
  char buffer[64];
  while (session.wake[0] >= 0 && read(session.wake[0], buffer, sizeof buffer) > 0) {
  }
}

bool TakeTerminalResized() {
  const bool resized = session.resized != 0;
  session.resized = 0;
  return resized;
}

bool TakeTerminalResumed() {
  const bool resumed = session.resumed != 0;
  session.resumed = 0;
  return resumed;
}

}  // namespace nokturn::toolkit
