// Running nokturn-report as a user runs it: a shell command line, its standard output, standard
// error and exit status.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace nokturn::cli::tooltest {

inline const std::string kTool = std::string(NOKTURN_BUILD_DIR) + "nokturn-report";

struct ToolRun {
  std::string out;
  std::string err;
  int status = -1;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `command` (a shell command line) from the test's scratch directory, so that nothing is
// found in the working directory by accident.
inline ToolRun RunShell(const std::string& command) {
  const std::string dir = ::testing::TempDir();
  const std::string out = dir + "tool_out";
  const std::string err = dir + "tool_err";
  const int raw = std::system(("cd '" + dir + "' && " + command + " >'" + out + "' 2>'" + err + "'").c_str());
  ToolRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

inline ToolRun RunTool(const std::string& arguments) { return RunShell("'" + kTool + "' " + arguments); }

}  // namespace nokturn::cli::tooltest
