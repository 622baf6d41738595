// What the file dialog lists: a directory's entries and the masks that choose among them. Names
// and paths are bytes; the separator is '/'. Directory texts end with '/'.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace nokturn::system {

struct FileEntry {
  std::string name;  // without a trailing '/'
  bool directory = false;
  std::uintmax_t size = 0;
  std::time_t modified = 0;
  // As listed: directories with a trailing '/'.
  std::string shownName() const { return directory ? name + '/' : name; }
};

// True when `name` holds '*' or '?'.
bool IsWild(std::string_view name);
// Matches a name against a mask of '*' (any run of bytes) and '?' (one byte), letters a-z and
// A-Z counting as equal. A mask ending in ".*" also matches names without a dot ("*.*" matches all).
bool MatchWildcard(std::string_view mask, std::string_view name);

// The entries of `directory`: the files matching `mask` sorted by bytes, then the directories
// sorted, then ".." unless `directory` is the root. Names beginning with '.' are left out.
// An unreadable directory gives only "..".
std::vector<FileEntry> ReadDirectory(const std::string& directory, std::string_view mask);

}  // namespace nokturn::system
