// nokturn-report: the reports of nokturn on standard output.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return nokturn::cli::RunBatchTool(arguments, 1, stderr);
}
