/*
 * Reads, writes and lists files whole, gives the running test an empty directory named after it,
 * and runs a piece of work without root's rights. For the last, a forked child gives up root, does
 * the work and sends its text back through a pipe, which the parent reads to its end.
 * OpenDirectory supplies a place that both users can change and takes it away again in its
 * destructor.
 */
#include "support/files.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace nokturn::support {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

fs::path FreshTestDirectory() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(::testing::TempDir()) / (std::string(test->test_suite_name()) + "." + test->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void MakeListingSample(const fs::path& dir) {
  for (const char* name : {"A.DAT", "b.dat", "c.txt", ".hidden.dat"}) WriteFile(dir / name, "x");
  fs::create_directory(dir / "alpha");
  fs::create_directory(dir / "sub");
  WriteFile(dir / "sub" / "inner.dat", "12345");
}

std::string AsOrdinaryUser(const std::function<std::string()>& work) {
  if (::geteuid() != 0) return work();
  int channel[2];
  if (::pipe(channel) != 0) return "no user";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Groups go first, because once setuid has given up root the system refuses setgroups and
    // setgid.
    const std::string text =
        ::setgroups(0, nullptr) == 0 && ::setgid(kOrdinaryUser) == 0 && ::setuid(kOrdinaryUser) == 0 ? work()
                                                                                                     : "no user";
    const bool sent = ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(channel[1]);
  std::string text;
  char chunk[4096];
  // Reading to the end comes before waiting: a child whose text is larger than the pipe holds
  // would otherwise block in write and never end.
  for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int ended = 0;
  ::waitpid(child, &ended, 0);
  return text;
}

OpenDirectory::OpenDirectory() {
  char pattern[] = "/tmp/nokturn-open-XXXXXX";
  if (::mkdtemp(pattern) != nullptr) path = pattern;
  // mkdtemp makes the directory for its owner alone, hence the wider rights.
  fs::permissions(path, fs::perms::all);
}

OpenDirectory::~OpenDirectory() {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(path, ignored)) {
    // A directory's rights are given back before the iterator steps into it, so one that a test
    // closed can still be emptied.
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::all, ignored);
  }
  fs::remove_all(path, ignored);
}

}  // namespace nokturn::support
