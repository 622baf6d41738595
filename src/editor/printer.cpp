#include "editor/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace nokturn::editor {

namespace {

constexpr std::size_t kChunk = 512;

PrinterErrorPrompt& Prompt() {
  static PrinterErrorPrompt prompt;
  return prompt;
}

// Starts `command` under /bin/sh with the read end of a pipe as its standard input and returns
// the write end (non-blocking), or -1. The shell runs as a grandchild that nobody waits for, so
// a command that never ends cannot hold up the program or leave a zombie behind.
int StartCommand(const std::string& command) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return -1;
  }
  if (child == 0) {
    if (::fork() != 0) ::_exit(0);
    ::signal(SIGPIPE, SIG_DFL);
    // Closed at the exec: the command keeps only the copies made below.
    int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(fds[0], 0);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  return fds[1];
}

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

}  // namespace

void SetPrinterErrorPrompt(PrinterErrorPrompt prompt) { Prompt() = std::move(prompt); }

std::string PrinterDestination() {
  const char* value = std::getenv("NOKTURN_PRINTER");
  return (value && *value) ? std::string(value) : std::string("/dev/lp0");
}

PrinterJob::PrinterJob(std::string destination, std::chrono::milliseconds writeTimeout)
    : destination_(std::move(destination)), timeout_(writeTimeout) {}

PrinterJob::~PrinterJob() { close(); }

bool PrinterJob::open() {
  if (fd_ >= 0) return true;
  if (!destination_.empty() && destination_[0] == '|')
    fd_ = StartCommand(destination_.substr(1));
  else
    fd_ = ::open(destination_.c_str(), OpenFlags(destination_), 0666);
  return fd_ >= 0;
}

void PrinterJob::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool PrinterJob::writeAll(std::string_view bytes) {
  if (!open()) return false;
  int timeoutMs = static_cast<int>(timeout_.count());
  while (!bytes.empty()) {
    ssize_t n = WriteQuietly(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      pending_.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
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
    if (!Prompt() || !Prompt()(destination_)) {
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
  if (pending_.size() < kChunk) return true;
  return flushPending();
}

bool PrinterJob::finish() {
  bool ok = flushPending();
  close();
  return ok;
}

}  // namespace nokturn::editor
