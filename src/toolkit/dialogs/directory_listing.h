// What the file dialog lists and how it reads the names typed into it. Names and paths are bytes;
// the separator is '/'. Directory texts end with '/'.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace nokturn::toolkit {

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

// `name` taken relative to `directory` (a name beginning with '/' stands for itself), with "."
// and ".." steps resolved and no trailing '/' (except for the root itself).
std::string ResolvePath(const std::string& directory, std::string_view name);
// The directory part of a full path, ending with '/' ("/a/b" gives "/a/"), and the last part.
std::string DirectoryOf(std::string_view path);
std::string NameOf(std::string_view path);
// The directory text of a path: with a trailing '/'.
std::string WithSlash(std::string path);
// The process's current directory, ending with '/'.
std::string CurrentDirectory();

bool IsDirectory(const std::string& path);

}  // namespace nokturn::toolkit
