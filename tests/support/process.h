// Running a shell command as a user types it, and quoting words for one.
#pragma once

#include <string>

namespace nokturn::support {

struct CommandResult {
  std::string out;  // standard output, as bytes
  std::string err;  // standard error, as bytes
  int status = -1;  // the exit status; -1 when the command did not exit (a signal ended it)
};

// Runs `command` under /bin/sh with this process's standard input and environment, and waits
// until it has ended and closed its standard output and error.
CommandResult RunCommand(const std::string& command);

// `text` as one word of a shell command, whatever it holds.
std::string ShellQuoted(const std::string& text);

}  // namespace nokturn::support
