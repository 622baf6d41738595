// Files and directories for the tests: reading and writing a file whole, a directory of the
// running test's own, and a directory and a user for what an ordinary user may and may not do.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace nokturn::support {

// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Makes or replaces the file with exactly `bytes`.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// The names in the directory, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& dir);

// An empty directory for the running test (named after it), inside the test program's scratch
// directory.
std::filesystem::path FreshTestDirectory();

// Fills `dir` (which must exist) with the files and directories that listings are tried on:
// A.DAT, b.dat, c.txt, .hidden.dat, alpha/, sub/ (holding inner.dat, of 5 bytes).
void MakeListingSample(const std::filesystem::path& dir);

// The user that AsOrdinaryUser becomes.
inline constexpr uid_t kOrdinaryUser = 65534;

// Runs `work` as an ordinary user, since root may read and write anything: when the tests run as
// root, in a child process as kOrdinaryUser without root's groups. Its text comes back; "no user"
// when the child could not become that user.
std::string AsOrdinaryUser(const std::function<std::string()>& work);

// A directory under /tmp that every user may change, removed with everything in it: the test
// program's scratch directory is root's alone.
struct OpenDirectory {
  OpenDirectory();
  ~OpenDirectory();
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;

  std::filesystem::path path;
};

}  // namespace nokturn::support
