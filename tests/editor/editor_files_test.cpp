/*
 * Loads and saves real files in a scratch directory and judges the result by what is left on disk:
 * the bytes, the names, the permissions and the links. Text goes into an EditorCore through Load,
 * SaveEditorFile writes it out, and a ScriptedDialog on the same EditorContext records the
 * questions that a failure raises. The dialog has to be in place before the call under test,
 * because it hooks itself into the context when it is built. Comparing the whole list of names
 * also catches a temporary file left behind, or a backup that should not be there.
 */
#include "editor/editor_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "editor/editor_context.h"
#include "editor/editor_core.h"
#include "editor/editor_options.h"
#include "editor_fixtures.h"
#include "support/files.h"

namespace nokturn::editor {
namespace {

namespace fs = std::filesystem;
using support::FreshTestDirectory;
using support::ReadFile;
using support::WriteFile;
using testing::Load;
using testing::ScriptedDialog;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = FreshTestDirectory(); }
  // remove_all takes nested directories with it, which the tests that build "inside" or "real"
  // rely on.
  void TearDown() override { fs::remove_all(dir); }
  // The names in the directory, sorted.
  std::vector<std::string> names() const { return support::FileNames(dir); }
  fs::path dir;
  // GoogleTest builds a new fixture for each test, so setting options to 0 in one test does not
  // reach the next. The context outlives the dialogs in the test bodies, which hold a reference to
  // it.
  EditorContext context;
};

TEST_F(FileTest, LoadsUpToTheLimitAndRefusesOneByteMore) {
  ScriptedDialog dialog{context};
  // The two files differ by a single byte, so a limit check that is off by one fails on one side
  // or the other.
  WriteFile(dir / "full", std::string(kMaxEditorSize, 'x'));
  WriteFile(dir / "over", std::string(kMaxEditorSize + 1, 'x'));
  EditorCore full{context};
  EXPECT_TRUE(LoadEditorFile(full, (dir / "full").string()));
  EXPECT_EQ(full.length(), kMaxEditorSize);
  EXPECT_TRUE(full.isValid);
  EXPECT_FALSE(full.modified);
  EXPECT_EQ(full.cursorPos(), 0u);
  EditorCore over{context};
  EXPECT_FALSE(LoadEditorFile(over, (dir / "over").string()));
  EXPECT_FALSE(over.isValid);
  EXPECT_EQ(over.length(), 0u);
  // A file that is too large is told as OutOfMemory. The zero count of ReadError covers both
  // loads, so the refusal must not be told twice under two kinds.
  EXPECT_EQ(dialog.count(EditorDialogKind::OutOfMemory), 1);
  EXPECT_EQ(dialog.count(EditorDialogKind::ReadError), 0);
}

TEST_F(FileTest, WhatCannotBeReadIsAReadErrorNamingTheFile) {
  ScriptedDialog dialog{context};
  // The length 5 is passed because the literal starts with a NUL byte; without it the string would
  // come out empty. The same holds for the comparison at the end.
  WriteFile(dir / "bin", std::string("\0\x01\xff\r\n", 5));
  // Three ways to be unreadable: no such name, a directory, and a device that can be opened but is
  // not a regular file.
  const std::string bad[] = {(dir / "missing").string(), dir.string(), "/dev/null"};
  for (const std::string& name : bad) {
    EditorCore e{context};
    EXPECT_FALSE(LoadEditorFile(e, name)) << name;
    EXPECT_FALSE(e.isValid) << name;
    // This has to stop the test when nothing was asked, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(dialog.asked.empty());
    EXPECT_EQ(dialog.asked.back().kind, EditorDialogKind::ReadError) << name;
    EXPECT_EQ(dialog.asked.back().fileName, name);
  }
  EditorCore binary{context};
  EXPECT_TRUE(LoadEditorFile(binary, (dir / "bin").string()));
  EXPECT_EQ(binary.text(), std::string("\0\x01\xff\r\n", 5));
}

TEST_F(FileTest, SaveKeepsTheOldFileAsTheBackup) {
  ScriptedDialog dialog{context};
  WriteFile(dir / "NOC.TXT", "old\r\n");
  // A backup from an earlier save is already there, so the save has to replace it: NOC.BAK goes
  // from "older" to "old".
  WriteFile(dir / "NOC.BAK", "older\r\n");
  WriteFile(dir / "PLAIN", "plain old");
  EditorCore e{context};
  Load(e, "new|\r\ntext");
  e.typeChar('!');  // the gap now stands inside the text
  ASSERT_TRUE(e.modified);
  EXPECT_TRUE(SaveEditorFile(e, (dir / "NOC.TXT").string()));
  EXPECT_EQ(ReadFile(dir / "NOC.TXT"), "new!\r\ntext");
  EXPECT_EQ(ReadFile(dir / "NOC.BAK"), "old\r\n");
  EXPECT_FALSE(e.modified);
  // The backup name swaps the extension, NOC.TXT giving NOC.BAK; a name without one gets it added,
  // PLAIN giving PLAIN.BAK.
  EXPECT_TRUE(SaveEditorFile(e, (dir / "PLAIN").string()));
  EXPECT_EQ(ReadFile(dir / "PLAIN.BAK"), "plain old");
  // NEW.TXT did not exist before, so there is nothing to back up and the list below has no
  // NEW.BAK.
  EXPECT_TRUE(SaveEditorFile(e, (dir / "NEW.TXT").string()));
  EXPECT_EQ(names(), (std::vector<std::string>{"NEW.TXT", "NOC.BAK", "NOC.TXT", "PLAIN", "PLAIN.BAK"}));
  EXPECT_TRUE(dialog.asked.empty());
}

TEST_F(FileTest, WithoutTheBackupFlagNoBackupIsMade) {
  // The default options ask for a backup, as the test above shows; zero clears that flag along
  // with the others.
  context.options = 0;
  WriteFile(dir / "A.TXT", "old");
  EditorCore e{context};
  Load(e, "new");
  EXPECT_TRUE(SaveEditorFile(e, (dir / "A.TXT").string()));
  EXPECT_EQ(names(), (std::vector<std::string>{"A.TXT"}));
  EXPECT_EQ(ReadFile(dir / "A.TXT"), "new");
}

TEST_F(FileTest, SavingABackupFileUnderItsOwnNameKeepsIt) {
  // The backup name worked out for A.BAK is A.BAK itself. Moving the old file there after writing
  // the new one would put "old" back, so the new text has to win.
  WriteFile(dir / "A.BAK", "old");
  EditorCore e{context};
  Load(e, "new");
  EXPECT_TRUE(SaveEditorFile(e, (dir / "A.BAK").string()));
  EXPECT_EQ(ReadFile(dir / "A.BAK"), "new");
}

TEST_F(FileTest, TheSavedFileKeepsTheOldPermissions) {
  WriteFile(dir / "A.TXT", "old");
  // These bits are 0640. A save that puts a newly made file in place of the old one has to carry
  // them over, or the file would get the default mode instead.
  fs::permissions(dir / "A.TXT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EditorCore e{context};
  Load(e, "new");
  EXPECT_TRUE(SaveEditorFile(e, (dir / "A.TXT").string()));
  EXPECT_EQ(fs::status(dir / "A.TXT").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileTest, ACreateErrorIsToldAndTheTextStaysModified) {
  ScriptedDialog dialog{context};
  EditorCore e{context};
  Load(e, "text");
  // Set by hand, so that the last check shows the failed save did not clear the flag.
  e.modified = true;
  // The parent directory is missing, so creating the file fails with ENOENT whoever runs the test.
  std::string name = (dir / "no-such-dir" / "A.TXT").string();
  EXPECT_FALSE(SaveEditorFile(e, name));
  // The lines below index the first request, so a wrong count has to end the test here.
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].kind, EditorDialogKind::CreateError);
  EXPECT_EQ(dialog.asked[0].fileName, name);
  EXPECT_EQ(dialog.asked[0].error, ENOENT);
  EXPECT_TRUE(e.modified);
}

TEST_F(FileTest, ADirectoryOfThatNameIsNeitherReplacedNorRenamed) {
  ScriptedDialog dialog{context};
  // The inner directory makes NOC.TXT non-empty, and finding it again afterwards proves the tree
  // was not touched. Had it been moved aside as a backup, the list of names would show NOC.BAK.
  fs::create_directories(dir / "NOC.TXT" / "inside");
  EditorCore e{context};
  Load(e, "text");
  EXPECT_FALSE(SaveEditorFile(e, (dir / "NOC.TXT").string()));
  ASSERT_EQ(dialog.count(EditorDialogKind::CreateError), 1);
  EXPECT_EQ(dialog.asked[0].error, EISDIR);
  EXPECT_TRUE(fs::is_directory(dir / "NOC.TXT" / "inside"));
  EXPECT_EQ(names(), (std::vector<std::string>{"NOC.TXT"}));
}

TEST_F(FileTest, ANewFileLeavesABackupOfItsNameAlone) {
  // With no NOC.TXT on disk there is no old version to keep, so an existing NOC.BAK must be
  // neither overwritten nor removed.
  WriteFile(dir / "NOC.BAK", "the only copy");
  EditorCore e{context};
  Load(e, "new");
  EXPECT_TRUE(SaveEditorFile(e, (dir / "NOC.TXT").string()));
  EXPECT_EQ(ReadFile(dir / "NOC.TXT"), "new");
  EXPECT_EQ(ReadFile(dir / "NOC.BAK"), "the only copy");
}

TEST_F(FileTest, AnOldFileThatCannotBecomeTheBackupIsKept) {
  ScriptedDialog dialog{context};
  WriteFile(dir / "NOC.TXT", "saved before");
  // A file cannot be renamed over a directory, so the backup step fails while NOC.TXT itself could
  // still be written. The save has to give up at that point, or the old text would be lost without
  // a backup.
  fs::create_directories(dir / "NOC.BAK" / "inside");
  EditorCore e{context};
  Load(e, "new");
  e.modified = true;
  EXPECT_FALSE(SaveEditorFile(e, (dir / "NOC.TXT").string()));
  ASSERT_EQ(dialog.count(EditorDialogKind::WriteError), 1);
  // EISDIR is what rename gives when the new name is a directory and the old one is not. The
  // trouble is with the backup, so the kind is WriteError, not the CreateError of a target that is
  // itself a directory.
  EXPECT_EQ(dialog.asked[0].error, EISDIR);
  EXPECT_TRUE(e.modified);
  EXPECT_EQ(ReadFile(dir / "NOC.TXT"), "saved before");
  EXPECT_TRUE(fs::is_directory(dir / "NOC.BAK" / "inside"));
  EXPECT_EQ(names(), (std::vector<std::string>{"NOC.BAK", "NOC.TXT"}));
}

// Saving follows a symbolic link to the file it names, through every link of a chain, and leaves
// the links as they were; the backup sits beside the file saved, a missing file is made.
TEST_F(FileTest, SavingThroughASymbolicLinkWritesTheFileItNames) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name in dir, what it points to
    bool targetExists;
    // Listed in sorted order, as it is compared with a sorted list.
    std::vector<std::string> inReal;  // the names in dir/real afterwards
  };
  const std::string absolute = (fs::absolute(dir) / "real" / "NOC.TXT").string();
  const Case cases[] = {
      {"relative", {{"LINK.TXT", "real/NOC.TXT"}}, true, {"NOC.BAK", "NOC.TXT"}},
      {"absolute", {{"LINK.TXT", absolute}}, true, {"NOC.BAK", "NOC.TXT"}},
      // The last link is read against its own directory, not against the first one's.
      {"a chain",
       {{"LINK.TXT", "HOP"}, {"HOP", "real/MID"}, {"real/MID", "NOC.TXT"}},
       true,
       {"MID", "NOC.BAK", "NOC.TXT"}},
      {"dangling", {{"LINK.TXT", "real/NOC.TXT"}}, false, {"NOC.TXT"}},
  };
  for (const Case& c : cases) {
    // The cases share one directory, so it is rebuilt for each; create_directories makes both dir
    // and real.
    fs::remove_all(dir);
    fs::create_directories(dir / "real");
    if (c.targetExists) {
      WriteFile(dir / "real" / "NOC.TXT", "old");
      fs::permissions(dir / "real" / "NOC.TXT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    // The target comes first and the link second. A target is stored as text and need not exist,
    // which is what makes the dangling case possible, but real must exist before real/MID can be
    // made in it.
    for (const auto& [name, target] : c.links) fs::create_symlink(target, dir / name);
    ScriptedDialog dialog{context};
    EditorCore e{context};
    Load(e, "new");
    EXPECT_TRUE(SaveEditorFile(e, (dir / "LINK.TXT").string())) << c.what;
    EXPECT_TRUE(dialog.asked.empty()) << c.what;
    for (const auto& [name, target] : c.links) {
      // read_symlink throws when the name is not a link, so a link replaced by a plain file has to
      // stop the test here.
      ASSERT_TRUE(fs::is_symlink(dir / name)) << c.what << ": " << name;
      EXPECT_EQ(fs::read_symlink(dir / name).string(), target) << c.what << ": " << name;
    }
    EXPECT_EQ(ReadFile(dir / "real" / "NOC.TXT"), "new") << c.what;
    if (c.targetExists) {
      EXPECT_EQ(ReadFile(dir / "real" / "NOC.BAK"), "old") << c.what;
      EXPECT_EQ(fs::status(dir / "real" / "NOC.TXT").permissions(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
          << c.what;
    }
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(dir / "real")) beside.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, c.inReal) << c.what;
    std::vector<std::string> top = names();
    std::vector<std::string> expected{"real"};
    // A link with a slash in its name lives inside real and is counted there. For the chain this
    // leaves HOP, LINK.TXT and real at the top, without real/MID.
    for (const auto& link : c.links)
      if (link.first.find('/') == std::string::npos) expected.push_back(link.first);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(top, expected) << c.what;
  }
}

// Every name of a file with several hard links shows what was saved; the backup is a copy.
TEST_F(FileTest, SavingOneNameOfAHardLinkedFileChangesEveryName) {
  for (const bool backups : {true, false}) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The context is shared by both rounds, so the options are set in each of them.
    context.options = backups ? kInitialEditorOptions : 0;
    // The old text has 29 bytes and the new one 3. Written in place without cutting the file,
    // "new" would be followed by the remaining 26 old bytes.
    WriteFile(dir / "A.TXT", "old text, longer than the new");
    fs::create_hard_link(dir / "A.TXT", dir / "B.TXT");
    ScriptedDialog dialog{context};
    EditorCore e{context};
    Load(e, "new");
    EXPECT_TRUE(SaveEditorFile(e, (dir / "A.TXT").string())) << backups;
    EXPECT_TRUE(dialog.asked.empty()) << backups;
    EXPECT_EQ(ReadFile(dir / "A.TXT"), "new") << backups;
    EXPECT_EQ(ReadFile(dir / "B.TXT"), "new") << backups;
    // Both names must still lead to the same file. Renaming a new file over A.TXT would leave
    // B.TXT alone with the old one, and the link count at 1.
    EXPECT_TRUE(fs::equivalent(dir / "A.TXT", dir / "B.TXT")) << backups;
    EXPECT_EQ(fs::hard_link_count(dir / "A.TXT"), 2u) << backups;
    if (backups) {
      EXPECT_EQ(ReadFile(dir / "A.BAK"), "old text, longer than the new");
      EXPECT_EQ(names(), (std::vector<std::string>{"A.BAK", "A.TXT", "B.TXT"}));
    } else {
      EXPECT_EQ(names(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    }
  }
}

// Root saves a file of another user: the new file, and a backup made as a copy, stay theirs.
TEST_F(FileTest, TheOwnerAndGroupAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  // The first round has a single name for the file, the second a hard link, for which the backup
  // is a copy. Both ways must give the same owner, group and mode.
  for (const bool hardLinked : {false, true}) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteFile(dir / "A.TXT", "old");
    // chown takes plain numbers, so no account with these ids has to exist.
    ASSERT_EQ(::chown((dir / "A.TXT").c_str(), 12345, 23456), 0);
    ASSERT_EQ(::chmod((dir / "A.TXT").c_str(), 0640), 0);
    if (hardLinked) fs::create_hard_link(dir / "A.TXT", dir / "B.TXT");
    EditorCore e{context};
    Load(e, "new");
    EXPECT_TRUE(SaveEditorFile(e, (dir / "A.TXT").string())) << hardLinked;
    for (const char* name : {"A.TXT", "A.BAK"}) {
      struct stat info {};
      ASSERT_EQ(::stat((dir / name).c_str(), &info), 0) << name;
      EXPECT_EQ(info.st_uid, 12345u) << hardLinked << " " << name;
      EXPECT_EQ(info.st_gid, 23456u) << hardLinked << " " << name;
      // st_mode also holds the file type; the mask leaves the permission bits, so 0100640 becomes
      // 0640.
      EXPECT_EQ(info.st_mode & 07777, 0640u) << hardLinked << " " << name;
    }
    EXPECT_EQ(ReadFile(dir / "A.TXT"), "new");
  }
}

// Saves with a full disk, as the file size limit makes one: a write fails part of the way.
bool SaveOnAFullDisk(EditorCore& e, const fs::path& name) {
  rlimit old{};
  // True means "saved", which the callers expect not to see, so a limit that cannot be set fails
  // the test instead of passing for a failed write.
  if (::getrlimit(RLIMIT_FSIZE, &old) != 0) return true;
  rlimit small = old;
  // Just the soft limit is lowered. The hard limit stays, so the old value can be put back without
  // special rights.
  small.rlim_cur = 4096;
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, write returns EFBIG instead.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return true;
  const bool saved = SaveEditorFile(e, name.string());
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  return saved;
}

TEST_F(FileTest, AWriteErrorLeavesTheOldContentsWhereTheyWere) {
  ScriptedDialog dialog{context};
  WriteFile(dir / "NOC.TXT", "saved before");
  WriteFile(dir / "NOC.BAK", "older");
  EditorCore e{context};
  // 20000 bytes against a limit of 4096, so the failure comes after part of the text has been
  // written.
  Load(e, std::string(20000, 'n'));
  e.modified = true;
  EXPECT_FALSE(SaveOnAFullDisk(e, dir / "NOC.TXT"));
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].kind, EditorDialogKind::WriteError);
  EXPECT_EQ(dialog.asked[0].error, EFBIG);
  EXPECT_TRUE(e.modified);
  EXPECT_EQ(ReadFile(dir / "NOC.TXT"), "saved before");
  // The older backup is still in place, so the files may be moved around only after the new text
  // is completely written.
  EXPECT_EQ(ReadFile(dir / "NOC.BAK"), "older");
  EXPECT_EQ(names(), (std::vector<std::string>{"NOC.BAK", "NOC.TXT"}));
}

// A hard-linked file is written in place: a write that fails part of the way leaves the old
// contents in the backup, with backups on and off.
TEST_F(FileTest, AFailedWriteInPlaceLeavesTheOldContentsInTheBackup) {
  for (const bool backups : {true, false}) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    context.options = backups ? kInitialEditorOptions : 0;
    WriteFile(dir / "NOC.TXT", "saved before");
    fs::create_hard_link(dir / "NOC.TXT", dir / "OTHER.TXT");
    ScriptedDialog dialog{context};
    EditorCore e{context};
    Load(e, std::string(20000, 'n'));
    e.modified = true;
    EXPECT_FALSE(SaveOnAFullDisk(e, dir / "NOC.TXT")) << backups;
    ASSERT_EQ(dialog.asked.size(), 1u) << backups;
    EXPECT_EQ(dialog.asked[0].kind, EditorDialogKind::WriteError) << backups;
    EXPECT_EQ(dialog.asked[0].error, EFBIG) << backups;
    EXPECT_TRUE(e.modified) << backups;
    // With backups off the copy is there as well: writing in place destroys the old text, so after
    // a failure NOC.BAK is what still holds it.
    EXPECT_EQ(ReadFile(dir / "NOC.BAK"), "saved before") << backups;
    EXPECT_TRUE(fs::equivalent(dir / "NOC.TXT", dir / "OTHER.TXT")) << backups;
    EXPECT_EQ(names(), (std::vector<std::string>{"NOC.BAK", "NOC.TXT", "OTHER.TXT"})) << backups;
  }
}

// A chain of links that comes back on itself names no file: nothing is written, and no link is
// replaced by one.
TEST_F(FileTest, ALoopOfLinksIsACreateErrorSayingWhy) {
  // A points to B and B back to A; both targets are read relative to dir.
  fs::create_symlink("B", dir / "A");
  fs::create_symlink("A", dir / "B");
  ScriptedDialog dialog{context};
  EditorCore e{context};
  Load(e, "new");
  EXPECT_FALSE(SaveEditorFile(e, (dir / "A").string()));
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].kind, EditorDialogKind::CreateError);
  EXPECT_EQ(dialog.asked[0].error, ELOOP);
  // is_symlink looks at the name itself without following it, so it works on a link that leads
  // nowhere.
  EXPECT_TRUE(fs::is_symlink(dir / "A"));
  EXPECT_TRUE(fs::is_symlink(dir / "B"));
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace nokturn::editor
