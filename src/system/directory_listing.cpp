/*
 * Lists one directory for display and decides which names fit a mask. ReadDirectory tests each
 * file with MatchWildcard, which leaves the matching itself to Match and adds the rule for names
 * without a dot. Directories skip the mask, so they stay listed whatever mask is set.
 */
#include "system/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "system/paths.h"
#include "text/ascii_case.h"

namespace nokturn::system {

namespace {

bool Match(std::string_view mask, std::string_view name) {
  // Iterative matching with one backtrack point for the last '*'.
  std::size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (m < mask.size() && (mask[m] == '?' || text::UpperAscii(mask[m]) == text::UpperAscii(name[n]))) {
      ++m;
      ++n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more byte and the mask restarts just after it. For
      // mask "*ab" and name "aab", the b fails against the second a, resume goes from 0 to 1, and
      // "ab" then matches the rest.
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool IsWild(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool MatchWildcard(std::string_view mask, std::string_view name) {
  if (Match(mask, name)) return true;
  // With mask "*.*" and name "README" the first try fails for want of a dot, and the shortened
  // mask "*" then matches.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" && name.find('.') == std::string_view::npos) {
    return Match(mask.substr(0, mask.size() - 2), name);
  }
  return false;
}

std::vector<FileEntry> ReadDirectory(const std::string& directory, std::string_view mask) {
  std::vector<FileEntry> files;
  std::vector<FileEntry> dirs;
  const std::string dir = WithSlash(directory);
  std::unique_ptr<DIR, int (*)(DIR*)> handle(opendir(dir.c_str()), closedir);
  if (handle) {
    while (const dirent* d = readdir(handle.get())) {
      const std::string name = d->d_name;
      if (name.empty() || name[0] == '.') continue;
      struct stat st {};
      // stat follows symbolic links, so a link to a directory is listed as a directory and a
      // dangling link is left out.
      if (stat((dir + name).c_str(), &st) != 0) continue;
      FileEntry e;
      e.name = name;
      e.directory = S_ISDIR(st.st_mode);
      e.size = static_cast<std::uintmax_t>(st.st_size);
      e.modified = st.st_mtime;
      if (e.directory) {
        dirs.push_back(std::move(e));
      } else if (MatchWildcard(mask, name)) {
        files.push_back(std::move(e));
      }
    }
  }
  const auto byName = [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; };
  std::sort(files.begin(), files.end(), byName);
  std::sort(dirs.begin(), dirs.end(), byName);
  files.insert(files.end(), std::make_move_iterator(dirs.begin()), std::make_move_iterator(dirs.end()));
  if (dir != "/") {
    FileEntry up;
    up.name = "..";
    up.directory = true;
    files.push_back(std::move(up));
  }
  return files;
}

}  // namespace nokturn::system
