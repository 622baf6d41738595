// nokturn-report: writes the one-night or the one-star report to `outFd` and its messages to
// `err`. Returns the exit status: 0 done, 1 the star is not in the catalog, 2 a usage or input
// error (the catalog cannot be opened, the report cannot be written).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace nokturn::cli {

int RunBatchTool(const std::vector<std::string>& arguments, int outFd, std::FILE* err);

// The UTF-8 text in Kamenický bytes; false when a character is not in the code page or the text
// is not UTF-8.
bool KamenickyFromUtf8(std::string_view text, std::string& bytes);

}  // namespace nokturn::cli
