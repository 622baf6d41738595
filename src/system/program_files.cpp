/*
 * Locates the program's own files, with the directory of the running executable as the starting
 * point. FindProgramFile looks in the program's directory first and then in the installed data
 * directory, each time through FindFileIgnoringCase. When neither has the file, the path beside
 * the program comes back, so a returned path does not prove that the file exists.
 */
#include "system/program_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "system/paths.h"
#include "text/ascii_case.h"

namespace nokturn::system {

std::string ProgramDir() {
  std::array<char, 4096> buffer{};
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  const std::string exe(buffer.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string FindFileIgnoringCase(const std::string& path) {
  if (Exists(path)) return path;
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return path;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(dir.empty() ? "." : dir.c_str()), closedir);
  if (!listing) return path;
  std::string found;
  while (const dirent* entry = readdir(listing.get())) {
    const std::string_view candidate = entry->d_name;
    // readdir promises no order, so the smallest name by bytes is kept: of "Data.txt" and
    // "DATA.TXT", the second wins whichever comes first.
    if (text::EqualIgnoringAsciiCase(candidate, name) && (found.empty() || candidate < found)) found = candidate;
  }
  return found.empty() ? path : dir + found;
}

std::string InstalledDataDir(const std::string& programDir) {
  if (programDir.empty()) return {};
  return WithSlash(ResolvePath(programDir, NOKTURN_DATA_FROM_PROGRAMS));
}

std::string FindProgramFile(const std::string& programDir, const std::string& name) {
  const std::string beside = FindFileIgnoringCase(programDir + name);
  if (Exists(beside)) return beside;
  const std::string dataDir = InstalledDataDir(programDir);
  // With both directories the same, a second search would only repeat the first.
  if (dataDir.empty() || dataDir == programDir) return beside;
  const std::string installed = FindFileIgnoringCase(dataDir + name);
  return Exists(installed) ? installed : beside;
}

}  // namespace nokturn::system
