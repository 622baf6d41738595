/*
 * Checks how editor text is read from and written to disk, using real files in a directory that
 * belongs to the running test. A fixture test puts files down byte for byte, loads or saves an
 * EditorCore, then compares the resulting bytes, the directory listing and the dialogs that
 * ScriptedDialog recorded. Failed saves must leave the old file, its backup and the modified flag
 * as they were. The global editorOptions decides whether a backup is made, so the fixture resets
 * it around each test. The last two tests also change process state: one saves from a child
 * process, the other lowers a resource limit that has to be restored.
 */
#include "editor/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/editor_core.h"
#include "editor/editor_options.h"
#include "editor_fixtures.h"

namespace nokturn::editor {
namespace {

namespace fs = std::filesystem;
using testing::FreshTestDirectory;
using testing::Load;
using testing::ScriptedDialog;
using testing::Slurp;

// Binary mode writes NUL, CR and LF exactly as given. An existing file is truncated, and the
// stream closes on return, so the bytes can be read back at once.
void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The options are global: without a reset on both sides, a test that clears them would change
    // how later tests save.
    editorOptions = kInitialEditorOptions;
    dir = FreshTestDirectory();
  }
  void TearDown() override {
    fs::remove_all(dir);
    editorOptions = kInitialEditorOptions;
  }
  // The names in the directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so sorting is what lets tests compare with a
    // literal list.
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir;
};

TEST(BackupName, ReplacesOrAddsTheExtension) {
  // Just the last extension is replaced, so x.tar.gz gives x.tar.BAK. A dot in a directory name
  // does not count, and the leading dot of .profile starts a name, not an extension.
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

TEST(FullPath, ExpandsAgainstTheCurrentDirectory) {
  EXPECT_EQ(FullPath("/a/b/../c.txt"), "/a/c.txt");
  EXPECT_EQ(FullPath("x.txt"), (fs::current_path() / "x.txt").string());
}

TEST_F(FileTest, LoadsUpToTheLimitAndRefusesOneByteMore) {
  ScriptedDialog dialog;
  Put(dir / "full", std::string(kMaxEditorSize, 'x'));
  Put(dir / "over", std::string(kMaxEditorSize + 1, 'x'));
  EditorCore full;
  EXPECT_TRUE(LoadEditorFile(full, (dir / "full").string()));
  EXPECT_EQ(full.length(), kMaxEditorSize);
  EXPECT_TRUE(full.isValid);
  EXPECT_FALSE(full.modified);
  EXPECT_EQ(full.cursorPos(), 0u);
  EditorCore over;
  EXPECT_FALSE(LoadEditorFile(over, (dir / "over").string()));
  EXPECT_FALSE(over.isValid);
  EXPECT_EQ(over.length(), 0u);
  // Text over the limit is reported as lack of memory, not as a read error, although the file
  // itself is readable.
  EXPECT_EQ(dialog.count(EditorDialogKind::OutOfMemory), 1);
  EXPECT_EQ(dialog.count(EditorDialogKind::ReadError), 0);
}

TEST_F(FileTest, WhatCannotBeReadIsAReadErrorNamingTheFile) {
  ScriptedDialog dialog;
  // The explicit length is needed because the bytes begin with NUL; built from the bare literal,
  // the string would be empty.
  Put(dir / "bin", std::string("\0\x01\xff\r\n", 5));
  // /dev/null opens and reads as empty, so refusing it takes more than noticing a failed open or
  // read.
  const std::string bad[] = {(dir / "missing").string(), dir.string(), "/dev/null"};
  for (const std::string& name : bad) {
    EditorCore e;
    EXPECT_FALSE(LoadEditorFile(e, name)) << name;
    EXPECT_FALSE(e.isValid) << name;
    ASSERT_FALSE(dialog.asked.empty());
    EXPECT_EQ(dialog.asked.back().kind, EditorDialogKind::ReadError) << name;
    EXPECT_EQ(dialog.asked.back().fileName, name);
  }
  EditorCore binary;
  EXPECT_TRUE(LoadEditorFile(binary, (dir / "bin").string()));
  EXPECT_EQ(binary.text(), std::string("\0\x01\xff\r\n", 5));
}

TEST_F(FileTest, SaveKeepsTheOldFileAsTheBackup) {
  ScriptedDialog dialog;
  Put(dir / "NOC.TXT", "old\r\n");
  Put(dir / "NOC.BAK", "older\r\n");
  Put(dir / "PLAIN", "plain old");
  EditorCore e;
  // The bar marks the cursor and is not part of the text, so typing there gives "new!" before the
  // line end.
  Load(e, "new|\r\ntext");
  e.typeChar('!');  // the gap now stands inside the text
  ASSERT_TRUE(e.modified);
  EXPECT_TRUE(SaveEditorFile(e, (dir / "NOC.TXT").string()));
  EXPECT_EQ(Slurp(dir / "NOC.TXT"), "new!\r\ntext");
  EXPECT_EQ(Slurp(dir / "NOC.BAK"), "old\r\n");
  EXPECT_FALSE(e.modified);
  EXPECT_TRUE(SaveEditorFile(e, (dir / "PLAIN").string()));
  EXPECT_EQ(Slurp(dir / "PLAIN.BAK"), "plain old");
  EXPECT_TRUE(SaveEditorFile(e, (dir / "NEW.TXT").string()));
  // The full listing proves two things: NEW.TXT got no backup because no old file existed, and no
  // working file was left behind.
  EXPECT_EQ(names(), (std::vector<std::string>{"NEW.TXT", "NOC.BAK", "NOC.TXT", "PLAIN", "PLAIN.BAK"}));
  EXPECT_TRUE(dialog.asked.empty());
}

TEST_F(FileTest, WithoutTheBackupFlagNoBackupIsMade) {
  editorOptions = 0;
  Put(dir / "A.TXT", "old");
  EditorCore e;
  Load(e, "new");
  EXPECT_TRUE(SaveEditorFile(e, (dir / "A.TXT").string()));
  EXPECT_EQ(names(), (std::vector<std::string>{"A.TXT"}));
  EXPECT_EQ(Slurp(dir / "A.TXT"), "new");
}

TEST_F(FileTest, SavingABackupFileUnderItsOwnNameKeepsIt) {
  Put(dir / "A.BAK", "old");
  EditorCore e;
  Load(e, "new");
  // The backup name of A.BAK is A.BAK itself. Moving the old file there after writing would
  // overwrite the text just saved.
  EXPECT_TRUE(SaveEditorFile(e, (dir / "A.BAK").string()));
  EXPECT_EQ(Slurp(dir / "A.BAK"), "new");
}

TEST_F(FileTest, TheSavedFileKeepsTheOldPermissions) {
  Put(dir / "A.TXT", "old");
  // This is mode 0640, which differs from the 0644 a new file gets under the common umask 022, so
  // permissions that were not carried over would show.
  fs::permissions(dir / "A.TXT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EditorCore e;
  Load(e, "new");
  EXPECT_TRUE(SaveEditorFile(e, (dir / "A.TXT").string()));
  EXPECT_EQ(fs::status(dir / "A.TXT").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileTest, ACreateErrorIsToldAndTheTextStaysModified) {
  ScriptedDialog dialog;
  EditorCore e;
  Load(e, "text");
  // Set by hand, so that the last check proves a failed save does not clear it.
  e.modified = true;
  std::string name = (dir / "no-such-dir" / "A.TXT").string();
  EXPECT_FALSE(SaveEditorFile(e, name));
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].kind, EditorDialogKind::CreateError);
  EXPECT_EQ(dialog.asked[0].fileName, name);
  EXPECT_TRUE(e.modified);
}

TEST_F(FileTest, ADirectoryOfThatNameIsNeitherReplacedNorRenamed) {
  ScriptedDialog dialog;
  fs::create_directories(dir / "NOC.TXT" / "inside");
  EditorCore e;
  Load(e, "text");
  EXPECT_FALSE(SaveEditorFile(e, (dir / "NOC.TXT").string()));
  EXPECT_EQ(dialog.count(EditorDialogKind::CreateError), 1);
  EXPECT_TRUE(fs::is_directory(dir / "NOC.TXT" / "inside"));
  EXPECT_EQ(names(), (std::vector<std::string>{"NOC.TXT"}));
}

TEST_F(FileTest, ANewFileLeavesABackupOfItsNameAlone) {
  // There is no NOC.TXT to back up, so the existing backup must not be removed in preparation for
  // one.
  Put(dir / "NOC.BAK", "the only copy");
  EditorCore e;
  Load(e, "new");
  EXPECT_TRUE(SaveEditorFile(e, (dir / "NOC.TXT").string()));
  EXPECT_EQ(Slurp(dir / "NOC.TXT"), "new");
  EXPECT_EQ(Slurp(dir / "NOC.BAK"), "the only copy");
}

TEST_F(FileTest, AnOldFileThatCannotBecomeTheBackupIsKept) {
  ScriptedDialog dialog;
  Put(dir / "NOC.TXT", "saved before");
  // A file cannot be renamed over a directory, so the backup step fails while NOC.TXT itself is
  // still writable.
  fs::create_directories(dir / "NOC.BAK" / "inside");
  EditorCore e;
  Load(e, "new");
  e.modified = true;
  EXPECT_FALSE(SaveEditorFile(e, (dir / "NOC.TXT").string()));
  EXPECT_EQ(dialog.count(EditorDialogKind::WriteError), 1);
  EXPECT_TRUE(e.modified);
  EXPECT_EQ(Slurp(dir / "NOC.TXT"), "saved before");
  EXPECT_TRUE(fs::is_directory(dir / "NOC.BAK" / "inside"));
  EXPECT_EQ(names(), (std::vector<std::string>{"NOC.BAK", "NOC.TXT"}));
}

// Saving goes through a new file and a rename, which the directory's permissions allow; the old
// file's own permissions decide all the same. Root may write any file, so the save is then made
// by a child process as an ordinary user, in a directory that user may change.
TEST_F(FileTest, AFileTheUserMayNotWriteIsNotReplaced) {
  // mkdtemp fills in the X's in place, so the pattern must be a writable array. It creates the
  // directory for its owner alone, hence the wider permissions set below.
  char pattern[] = "/tmp/nokturn-read-only-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path open = pattern;
  // A failed ASSERT returns early, so a destructor does the removal. The error_code overload keeps
  // it from throwing.
  struct Removed {
    const fs::path& path;
    ~Removed() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } removed{open};
  fs::permissions(open, fs::perms::all);
  const std::string name = (open / "RO.TXT").string();
  Put(name, "kept");
  fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  SaveResult result = SaveResult::Ok;
  if (::geteuid() != 0) {
    result = WriteTextFile(name, "new", {}, false);
  } else {
    const pid_t child = ::fork();
    if (child == 0) {
      // The group must change first, since after setuid the process may no longer do so. The child
      // leaves by _exit, so it runs none of the parent's exit handlers, and its exit status
      // carries the SaveResult, with 99 for a failed change of user.
      const bool ordinary = ::setgid(65534) == 0 && ::setuid(65534) == 0;
      ::_exit(ordinary ? static_cast<int>(WriteTextFile(name, "new", {}, false)) : 99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 99) << "no ordinary user to save as";
    result = static_cast<SaveResult>(WEXITSTATUS(status));
  }
  EXPECT_EQ(result, SaveResult::CreateError);
  EXPECT_EQ(Slurp(name), "kept");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(open)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, (std::vector<std::string>{"RO.TXT"}));
}

// A full disk, as the file size limit makes one: the write fails part of the way.
TEST_F(FileTest, AWriteErrorLeavesTheOldContentsWhereTheyWere) {
  ScriptedDialog dialog;
  Put(dir / "NOC.TXT", "saved before");
  Put(dir / "NOC.BAK", "older");
  EditorCore e;
  Load(e, std::string(20000, 'n'));
  e.modified = true;

  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Just the soft limit is lowered; the hard limit stays, so the old value can be restored without
  // privileges.
  rlimit small = old;
  small.rlim_cur = 4096;
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error: 20000 bytes against a limit of 4096.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = SaveEditorFile(e, (dir / "NOC.TXT").string());
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and signal are restored before the checks, because the limit also applies to other files
  // this process writes, such as redirected test output.
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(saved);
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].kind, EditorDialogKind::WriteError);
  EXPECT_TRUE(e.modified);
  EXPECT_EQ(Slurp(dir / "NOC.TXT"), "saved before");
  EXPECT_EQ(Slurp(dir / "NOC.BAK"), "older");
  EXPECT_EQ(names(), (std::vector<std::string>{"NOC.BAK", "NOC.TXT"}));
}

}  // namespace
}  // namespace nokturn::editor
