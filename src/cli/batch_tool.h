// nokturn-report: writes the one-night or the one-star report to `outFd` and its messages to
// `err`. Returns the exit status: 0 done, 1 the star is not in the catalog, 2 a usage or input
// error (the catalog cannot be opened, the report cannot be written).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace nokturn::cli {

int RunBatchTool(const std::vector<std::string>& arguments, int outFd, std::FILE* err);

}  // namespace nokturn::cli
