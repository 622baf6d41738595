/*
 * Runs a command under /bin/sh and collects its output, errors and exit status. Two pipes take the
 * place of the child's standard output and error; the parent closes its own write ends, reads both
 * pipes until each reports its end, and only then waits for the child. If a pipe or the spawn
 * fails, the result keeps its default status of -1.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace nokturn::support {

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  int out[2];
  int err[2];
  // Close-on-exec keeps the pipe's own descriptors out of the shell; the copies that dup2 makes as
  // descriptors 1 and 2 lack the flag and stay open.
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  // Both pipes are read as they fill, so that a command writing much to one of them while this
  // process waits on the other cannot stall.
  pollfd pipes[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  for (int open = spawned == 0 ? 2 : 0; open > 0;) {
    if (::poll(pipes, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(pipes[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(pipes[i].fd);
        // poll skips entries with a negative descriptor, so the other pipe is read on alone.
        pipes[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& p : pipes) {
    if (p.fd >= 0) ::close(p.fd);
  }
  if (spawned != 0) return result;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // A quote cannot stand inside single quotes, so each one closes the word, adds an escaped quote
  // and opens again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace nokturn::support
