/*
 * Builds and takes apart paths, partly as plain text and partly with the system's help.
 * ResolvePath, DirectoryOf, NameOf and WithSlash never touch the disk, so they also work for names
 * that do not exist. DirectoryOf and WithSlash keep the slash at the end, so a name can be
 * appended directly, as ResolvePath and FollowLinks do.
 */
#include "system/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

namespace nokturn::system {

std::string ResolvePath(const std::string& directory, std::string_view name) {
  const std::string whole =
      (!name.empty() && name[0] == '/') ? std::string(name) : WithSlash(directory) + std::string(name);
  std::vector<std::string_view> parts;
  const std::string_view w(whole);
  std::size_t p = 0;
  while (p <= w.size()) {
    std::size_t q = w.find('/', p);
    if (q == std::string_view::npos) q = w.size();
    const std::string_view part = w.substr(p, q - p);
    if (part == "..") {
      // At the root there is nothing to drop, so "/../a" gives "/a". From "/a/b/" the name "../c"
      // drops b and gives "/a/c".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    p = q + 1;
  }
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

std::string FullPath(const std::string& name) {
  if (name.empty()) return name;
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(name, error);
  if (error) return name;
  return full.lexically_normal().string();
}

std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string NameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string WorkingDir() {
  std::array<char, 4096> buffer{};
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  return WithSlash(buffer.data());
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int FollowLinks(std::string& path) {
  // The longest chain of symbolic links followed, the kernel's own limit for one path.
  constexpr int kMaxLinks = 40;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(info.st_mode)) return 0;
    // This test comes after the one for a link, so a chain of exactly 40 links still succeeds.
    if (links == kMaxLinks) return ELOOP;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n < 0) return errno;
    // readlink cuts a long target short without an error, so a completely filled buffer may hold
    // only part of it and is refused.
    if (static_cast<std::size_t>(n) == sizeof target) return ENAMETOOLONG;
    const std::string_view read(target, static_cast<std::size_t>(n));
    // For a link "/a/b" the target "c" gives "/a/c", while a target that begins with a slash
    // replaces the whole path.
    path = read.front() == '/' ? std::string(read) : DirectoryOf(path) + std::string(read);
  }
}

}  // namespace nokturn::system
