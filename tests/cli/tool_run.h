// Running nokturn-report as a user runs it: a shell command line, its standard output, standard
// error and exit status.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/process.h"

namespace nokturn::cli::tooltest {

inline const std::string kTool = std::string(NOKTURN_BUILD_DIR) + "nokturn-report";

using ToolRun = support::CommandResult;

// Runs `command` (a shell command line) from the test's scratch directory, so that nothing is
// found in the working directory by accident.
inline ToolRun RunShell(const std::string& command) {
  return support::RunCommand("cd " + support::ShellQuoted(::testing::TempDir()) + " && " + command);
}

inline ToolRun RunTool(const std::string& arguments) { return RunShell("'" + kTool + "' " + arguments); }

}  // namespace nokturn::cli::tooltest
