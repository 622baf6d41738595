// Paths as bytes, '/' the separator. Directory texts end with '/'.
#pragma once

#include <string>
#include <string_view>

namespace nokturn::system {

// `name` taken relative to `directory` (a name beginning with '/' stands for itself), with "."
// and ".." steps resolved and no trailing '/' (except for the root itself).
std::string ResolvePath(const std::string& directory, std::string_view name);
// The name expanded to a full path against the working directory.
std::string FullPath(const std::string& name);
// The directory part of a full path, ending with '/' ("/a/b" gives "/a/"), and the last part.
std::string DirectoryOf(std::string_view path);
std::string NameOf(std::string_view path);
// The directory text of a path: with a trailing '/'.
std::string WithSlash(std::string path);
// The working directory, ending with "/". Empty when the system does not tell.
std::string WorkingDir();

bool IsDirectory(const std::string& path);

// Follows `path` through its symbolic links to the file's own name, each link's target taken
// against the link's own directory. The last name need not exist (a new file, or a dangling link).
// Not normalised: ".." after a linked directory means what the kernel makes of it. 0, or the
// errno (ELOOP after 40 links, the kernel's own limit for one path).
int FollowLinks(std::string& path);

}  // namespace nokturn::system
