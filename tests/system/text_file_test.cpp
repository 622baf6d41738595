// Saving as the system lets an ordinary user: what the file's and the directory's permissions
// refuse, and what a group that cannot be kept gives. The editor's tests save through the editor.
#include "system/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

namespace nokturn::system {
namespace {

namespace fs = std::filesystem;

using support::kOrdinaryUser;
using support::OpenDirectory;
using support::ReadFile;
using support::WriteFile;

TEST(BackupName, ReplacesOrAddsTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/NOC.TXT", "/a/NOC.BAK"},    {"/a/NOC", "/a/NOC.BAK"},           {"/a.d/NOC", "/a.d/NOC.BAK"},
      {"/a/x.tar.gz", "/a/x.tar.BAK"}, {"/a/.profile", "/a/.profile.BAK"}, {"NOC.TXT", "NOC.BAK"},
  };
  for (const auto& [name, backup] : cases) EXPECT_EQ(BackupName(name), backup) << name;
}

// Saves as an ordinary user (support::AsOrdinaryUser); error -1 when there is no such user.
SaveStatus SaveAsOrdinaryUser(const std::string& name, const std::string& text, bool makeBackup = false) {
  const std::string sent = support::AsOrdinaryUser([&] {
    const SaveStatus status = WriteTextFile(name, text, {}, makeBackup);
    return std::string(reinterpret_cast<const char*>(&status), sizeof status);
  });
  SaveStatus status{SaveResult::Ok, -1};
  if (sent.size() == sizeof status) std::memcpy(&status, sent.data(), sizeof status);
  return status;
}

// Saving goes through a new file and a rename, which the directory's permissions allow; the old
// file's own permissions decide all the same.
TEST(FileTest, AFileTheUserMayNotWriteIsNotReplaced) {
  const OpenDirectory open;
  const std::string name = (open.path / "RO.TXT").string();
  WriteFile(name, "kept");
  fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const SaveStatus status = SaveAsOrdinaryUser(name, "new");
  ASSERT_NE(status.error, -1) << "no ordinary user to save as";
  EXPECT_EQ(status.result, SaveResult::CreateError);
  EXPECT_EQ(status.error, EACCES);
  EXPECT_EQ(ReadFile(name), "kept");
  EXPECT_EQ(support::FileNames(open.path), (std::vector<std::string>{"RO.TXT"}));
}

// Neither a new file nor one that may be written is saved in a directory that may not be changed:
// the new text cannot be put beside it.
TEST(FileTest, ADirectoryTheUserMayNotChangeIsACreateErrorSayingWhy) {
  const OpenDirectory open;
  fs::create_directory(open.path / "ro");
  WriteFile(open.path / "ro" / "OLD.TXT", "kept");
  fs::permissions(open.path / "ro" / "OLD.TXT", fs::perms::all);
  fs::permissions(open.path / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  for (const char* file : {"NEW.TXT", "OLD.TXT"}) {
    const SaveStatus status = SaveAsOrdinaryUser((open.path / "ro" / file).string(), "new", true);
    ASSERT_NE(status.error, -1) << "no ordinary user to save as";
    EXPECT_EQ(status.result, SaveResult::CreateError) << file;
    EXPECT_EQ(status.error, EACCES) << file;
  }
  EXPECT_EQ(ReadFile(open.path / "ro" / "OLD.TXT"), "kept");
  EXPECT_EQ(support::FileNames(open.path / "ro"), (std::vector<std::string>{"OLD.TXT"}));
}

// The new file cannot get the old one's group: it keeps the user's own group, which gets no more
// rights than everybody else has.
TEST(FileTest, AGroupThatCannotBeKeptGetsNoMoreRightsThanOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file a group its owner is not in";
  const OpenDirectory open;
  const std::string name = (open.path / "A.TXT").string();
  WriteFile(name, "old");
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
  EXPECT_EQ(ReadFile(name), "new");
}

}  // namespace
}  // namespace nokturn::system
