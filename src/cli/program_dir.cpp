#include "cli/program_dir.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "catalog/star_names.h"

namespace nokturn::cli {

std::string ProgramDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::string dir = exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string FindFileIgnoringCase(const std::string& directory, const std::string& name) {
  const std::string exact = directory + name;
  if (access(exact.c_str(), F_OK) == 0) return exact;
  const std::string wanted = catalog::UpperCaseAscii(name);
  std::string found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory.empty() ? "." : directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (catalog::UpperCaseAscii(entry) == wanted && (found.empty() || entry < found)) found = entry;
  }
  return found.empty() ? exact : directory + found;
}

}  // namespace nokturn::cli
