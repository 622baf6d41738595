// Saving as the system lets an ordinary user: what the file's and the directory's permissions
// refuse, and what a group that cannot be kept gives. The editor's tests save through the editor.
#include "system/text_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nokturn::system {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BackupName, ReplacesOrAddsTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/NOC.TXT", "/a/NOC.BAK"},
      {"/a/NOC", "/a/NOC.BAK"},
      {"/a.d/NOC", "/a.d/NOC.BAK"},
      {"/a/x.tar.gz", "/a/x.tar.BAK"},
      {"/a/.profile", "/a/.profile.BAK"},
      {"NOC.TXT", "NOC.BAK"},
  };
  for (const auto& [name, backup] : cases) EXPECT_EQ(BackupName(name), backup) << name;
}

// A directory under /tmp that every user may change, removed with everything in it: the test
// program's scratch directory is root's alone.
struct OpenDirectory {
  fs::path path;
  OpenDirectory() {
    char pattern[] = "/tmp/nokturn-open-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path = pattern;
    fs::permissions(path, fs::perms::all);
  }
  ~OpenDirectory() {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
      if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::all, ignored);
    fs::remove_all(path, ignored);
  }
  std::vector<std::string> names(const fs::path& in) const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(in)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

constexpr uid_t kOrdinaryUser = 65534;

// Saves as an ordinary user. Root may write any file and directory, so root's save is made by a
// child process as that user, without root's groups; error -1 when there is no such user.
SaveStatus SaveAsOrdinaryUser(const std::string& name, const std::string& text, bool makeBackup = false) {
  if (::geteuid() != 0) return WriteTextFile(name, text, {}, makeBackup);
  int channel[2];
  if (::pipe(channel) != 0) return {SaveResult::Ok, -1};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    SaveStatus status{SaveResult::Ok, -1};
    if (::setgroups(0, nullptr) == 0 && ::setgid(kOrdinaryUser) == 0 && ::setuid(kOrdinaryUser) == 0)
      status = WriteTextFile(name, text, {}, makeBackup);
    const bool sent = ::write(channel[1], &status, sizeof status) == static_cast<ssize_t>(sizeof status);
    ::_exit(sent ? 0 : 1);
  }
  ::close(channel[1]);
  SaveStatus status{SaveResult::Ok, -1};
  if (::read(channel[0], &status, sizeof status) != static_cast<ssize_t>(sizeof status)) status = {SaveResult::Ok, -1};
  ::close(channel[0]);
  int ended = 0;
  ::waitpid(child, &ended, 0);
  return status;
}

// Saving goes through a new file and a rename, which the directory's permissions allow; the old
// file's own permissions decide all the same.
TEST(FileTest, AFileTheUserMayNotWriteIsNotReplaced) {
  const OpenDirectory open;
  const std::string name = (open.path / "RO.TXT").string();
  Put(name, "kept");
  fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const SaveStatus status = SaveAsOrdinaryUser(name, "new");
  ASSERT_NE(status.error, -1) << "no ordinary user to save as";
  EXPECT_EQ(status.result, SaveResult::CreateError);
  EXPECT_EQ(status.error, EACCES);
  EXPECT_EQ(Slurp(name), "kept");
  EXPECT_EQ(open.names(open.path), (std::vector<std::string>{"RO.TXT"}));
}

// Neither a new file nor one that may be written is saved in a directory that may not be changed:
// the new text cannot be put beside it.
TEST(FileTest, ADirectoryTheUserMayNotChangeIsACreateErrorSayingWhy) {
  const OpenDirectory open;
  fs::create_directory(open.path / "ro");
  Put(open.path / "ro" / "OLD.TXT", "kept");
  fs::permissions(open.path / "ro" / "OLD.TXT", fs::perms::all);
  fs::permissions(open.path / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  for (const char* file : {"NEW.TXT", "OLD.TXT"}) {
    const SaveStatus status = SaveAsOrdinaryUser((open.path / "ro" / file).string(), "new", true);
    ASSERT_NE(status.error, -1) << "no ordinary user to save as";
    EXPECT_EQ(status.result, SaveResult::CreateError) << file;
    EXPECT_EQ(status.error, EACCES) << file;
  }
  EXPECT_EQ(Slurp(open.path / "ro" / "OLD.TXT"), "kept");
  EXPECT_EQ(open.names(open.path / "ro"), (std::vector<std::string>{"OLD.TXT"}));
}

// The new file cannot get the old one's group: it keeps the user's own group, which gets no more
// rights than everybody else has.
TEST(FileTest, AGroupThatCannotBeKeptGetsNoMoreRightsThanOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file a group its owner is not in";
  const OpenDirectory open;
  const std::string name = (open.path / "A.TXT").string();
  Put(name, "old");
  ASSERT_EQ(::chown(name.c_str(), kOrdinaryUser, 0), 0);
  ASSERT_EQ(::chmod(name.c_str(), 0664), 0);
  const SaveStatus status = SaveAsOrdinaryUser(name, "new");
  ASSERT_NE(status.error, -1) << "no ordinary user to save as";
  EXPECT_EQ(status.result, SaveResult::Ok);
  struct stat info {};
  ASSERT_EQ(::stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kOrdinaryUser);
  EXPECT_NE(info.st_gid, 0u);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  EXPECT_EQ(Slurp(name), "new");
}

}  // namespace
}  // namespace nokturn::system
