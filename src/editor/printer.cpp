#include "editor/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace nokturn::editor {

namespace {

constexpr std::size_t kChunk = 512;

// Writes with SIGPIPE held back, so that a reader that went away is a failed write (EPIPE)
// instead of the end of the program.
ssize_t WriteQuietly(int fd, const char* data, std::size_t size) {
  sigset_t pipeSet;
  sigset_t old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  ssize_t n = ::write(fd, data, size);
  int saved = errno;
  if (n < 0 && saved == EPIPE) {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) && !sigismember(&old, SIGPIPE)) {
      timespec zero{};
      sigtimedwait(&pipeSet, nullptr, &zero);
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return n;
}

// A file is created when missing, a device never: a missing /dev/lp0 must not turn into a file.
int OpenFlags(const std::string& path) {
  int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  if (path.rfind("/dev/", 0) != 0) flags |= O_CREAT;
  return flags;
}

void ClosePair(int fds[2]) {
  ::close(fds[0]);
  ::close(fds[1]);
}

// The watcher: the first process of a print command's session, a copy of this program that runs
// `sh -c command` with `input` as its standard input and writes the shell's wait status to
// `report` when it ends. When this program ends first, however it ends, `lifeline` closes and
// the watcher ends the whole session, itself included. A copy made by fork may find locks held,
// so it calls only async-signal-safe functions.
[[noreturn]] void Watch(const char* command, int input, int lifeline, int report) {
  ::setsid();
  // This program's handlers (the terminal's restore among them) must not run in its copy.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  int status = 127 << 8;
  const pid_t shell = ::fork();
  if (shell == 0) {
    // Closed at the exec: the command keeps only the copies made below.
    int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(input, 0);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(input);
  if (shell > 0) {
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, shell, 0));
    if (ended < 0) ::kill(0, SIGKILL);  // a kernel without pidfds: the job fails rather than run unwatched
    pollfd watched[2] = {{ended, POLLIN, 0}, {lifeline, POLLIN, 0}};
    while (watched[0].revents == 0) {
      if (::poll(watched, 2, -1) < 0) continue;
      if (watched[1].revents != 0) ::kill(0, SIGKILL);
    }
    while (::waitpid(shell, &status, 0) < 0 && errno == EINTR) {
    }
  }
  [[maybe_unused]] const ssize_t written = ::write(report, &status, sizeof status);
  ::_exit(0);
}

}  // namespace

// One run of a print command. The job goes into a pipe of which this program keeps a read end
// too: the command cannot break the pipe by ending early, and whatever it left unread stays
// there to be counted.
class PrintCommand {
 public:
  enum class State { Running, Printed, Failed };

  // Null when the processes cannot be made.
  static std::unique_ptr<PrintCommand> Start(const std::string& command) {
    int job[2], report[2], lifeline[2];
    int* const pipes[] = {job, report, lifeline};
    for (int made = 0; made < 3; ++made) {
      if (::pipe2(pipes[made], O_CLOEXEC) == 0) continue;
      while (made-- > 0) ClosePair(pipes[made]);
      return nullptr;
    }
    const pid_t watcher = ::fork();
    if (watcher < 0) {
      for (int* fds : pipes) ClosePair(fds);
      return nullptr;
    }
    if (watcher == 0) {
      ::close(job[1]);
      ::close(report[0]);
      ::close(lifeline[1]);
      Watch(command.c_str(), job[0], lifeline[0], report[1]);
    }
    ::close(report[1]);
    ::close(lifeline[0]);
    ::fcntl(job[1], F_SETFL, O_NONBLOCK);
    return std::unique_ptr<PrintCommand>(new PrintCommand(watcher, job[1], job[0], report[0], lifeline[1]));
  }

  // Ends whatever of the command still runs, unless it printed the job, and waits for the watcher.
  ~PrintCommand() {
    if (state_ != State::Printed) {
      ::kill(-watcher_, SIGKILL);
      ::kill(watcher_, SIGKILL);  // in case it had not made its session yet
    }
    while (::waitpid(watcher_, nullptr, 0) < 0 && errno == EINTR) {
    }
    for (int fd : {input_, probe_, report_, lifeline_})
      if (fd >= 0) ::close(fd);
  }
  PrintCommand(const PrintCommand&) = delete;
  PrintCommand& operator=(const PrintCommand&) = delete;

  // Sends what of `job` the command has not had yet, and waits until it has ended or `deadline`
  // has passed (Running).
  State run(std::string_view job, std::chrono::steady_clock::time_point deadline) {
    while (state_ == State::Running) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      pollfd fds[2] = {{report_, POLLIN, 0}, {input_, POLLOUT, 0}};
      const int ready = ::poll(fds, 2, static_cast<int>(std::min<decltype(left)>(left, INT_MAX)));
      if (ready < 0 && errno != EINTR) state_ = State::Failed;
      if (ready <= 0) continue;
      if (fds[0].revents != 0) {
        state_ = judge(job);
      } else if (fds[1].revents != 0) {
        send(job);
      }
    }
    return state_;
  }

 private:
  PrintCommand(pid_t watcher, int input, int probe, int report, int lifeline)
      : watcher_(watcher), input_(input), probe_(probe), report_(report), lifeline_(lifeline) {}

  void send(std::string_view job) {
    const ssize_t n = WriteQuietly(input_, job.data() + sent_, job.size() - sent_);
    if (n > 0) sent_ += static_cast<std::size_t>(n);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) state_ = State::Failed;
    // The end of its input tells the command that the job is complete.
    if (sent_ == job.size()) {
      ::close(input_);
      input_ = -1;
    }
  }

  // The command has ended: it printed the job when it exited with status 0 and nothing of the
  // job is left, neither unsent nor unread.
  State judge(std::string_view job) const {
    int status = -1;
    ssize_t n;
    while ((n = ::read(report_, &status, sizeof status)) < 0 && errno == EINTR) {
    }
    int unread = -1;
    const bool clean = n == sizeof status && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool taken = sent_ == job.size() && ::ioctl(probe_, FIONREAD, &unread) == 0 && unread == 0;
    return clean && taken ? State::Printed : State::Failed;
  }

  pid_t watcher_;
  int input_;     // the job's way in (non-blocking), closed once all of it is in
  int probe_;     // the read end kept here
  int report_;    // the shell's wait status, from the watcher
  int lifeline_;  // its closing ends the command's session
  std::size_t sent_ = 0;
  State state_ = State::Running;
};

std::string PrinterDestination() {
  const char* value = std::getenv("NOKTURN_PRINTER");
  return (value && *value) ? std::string(value) : std::string("/dev/lp0");
}

PrinterJob::PrinterJob(PrinterErrorPrompt prompt, std::string destination, std::chrono::milliseconds timeout)
    : prompt_(std::move(prompt)), destination_(std::move(destination)), timeout_(timeout) {}

PrinterJob::~PrinterJob() { close(); }

bool PrinterJob::retry() { return prompt_ && prompt_(destination_); }

bool PrinterJob::isCommand() const { return !destination_.empty() && destination_[0] == '|'; }

bool PrinterJob::open() {
  if (!fd_) fd_.reset(::open(destination_.c_str(), OpenFlags(destination_), 0666));
  return static_cast<bool>(fd_);
}

void PrinterJob::close() { fd_.reset(); }

bool PrinterJob::writeAll(std::string_view bytes) {
  if (!open()) return false;
  int timeoutMs = static_cast<int>(timeout_.count());
  while (!bytes.empty()) {
    ssize_t n = WriteQuietly(fd_.get(), bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      pending_.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_.get(), POLLOUT, 0};
      int ready = ::poll(&p, 1, timeoutMs);
      if (ready > 0 && (p.revents & POLLOUT)) continue;
      if (ready < 0 && errno == EINTR) continue;
    }
    // Nothing went out: a broken pipe, a device error or a reader that stopped reading.
    close();
    return false;
  }
  return true;
}

bool PrinterJob::flushPending() {
  while (!cancelled_ && !pending_.empty()) {
    std::string chunk = pending_;
    if (writeAll(chunk)) break;
    if (!retry()) {
      cancelled_ = true;
      pending_.clear();
      close();
    }
  }
  return !cancelled_;
}

bool PrinterJob::send(std::string_view bytes) {
  if (cancelled_) return false;
  pending_.append(bytes);
  if (isCommand() || pending_.size() < kChunk) return true;
  return flushPending();
}

bool PrinterJob::finish() {
  if (isCommand()) return finishCommand();
  bool ok = flushPending();
  close();
  return ok;
}

bool PrinterJob::finishCommand() {
  while (!cancelled_) {
    if (!command_) command_ = PrintCommand::Start(destination_.substr(1));
    if (command_) {
      const PrintCommand::State state = command_->run(pending_, std::chrono::steady_clock::now() + timeout_);
      if (state == PrintCommand::State::Printed) {
        command_.reset();
        pending_.clear();
        return true;
      }
      // One that has ended is run again on Retry; one still running is kept for it.
      if (state == PrintCommand::State::Failed) command_.reset();
    }
    if (!retry()) {
      cancelled_ = true;
      command_.reset();
      pending_.clear();
    }
  }
  return false;
}

}  // namespace nokturn::editor
