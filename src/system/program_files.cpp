#include "system/program_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "text/ascii_case.h"

namespace nokturn::system {

std::string ProgramDir() {
  std::array<char, 4096> buffer{};
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  const std::string exe(buffer.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

std::string FindFileIgnoringCase(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return path;
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return path;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(dir.empty() ? "." : dir.c_str()), closedir);
  if (!listing) return path;
  std::string found;
  while (const dirent* entry = readdir(listing.get())) {
    const std::string_view candidate = entry->d_name;
    if (text::EqualIgnoringAsciiCase(candidate, name) && (found.empty() || candidate < found)) found = candidate;
  }
  return found.empty() ? path : dir + found;
}

}  // namespace nokturn::system
