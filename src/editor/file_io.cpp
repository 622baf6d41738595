#include "editor/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "editor/editor_core.h"
#include "editor/editor_dialog.h"
#include "editor/editor_options.h"
#include "editor/gap_buffer.h"
#include "toolkit/directory_listing.h"

namespace nokturn::editor {

namespace {

bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void Tell(EditorDialogKind kind, const std::string& fileName) {
  EditorDialogRequest request;
  request.kind = kind;
  request.fileName = fileName;
  AskEditorDialog(request);
}

}  // namespace

std::string FullPath(const std::string& name) {
  if (name.empty()) return name;
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(name, error);
  if (error) return name;
  return full.lexically_normal().string();
}

std::string BackupName(const std::string& name) {
  std::size_t slash = name.rfind('/');
  std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot <= base) return name + ".BAK";
  return name.substr(0, dot) + ".BAK";
}

LoadResult ReadTextFile(const std::string& path, std::string& text) {
  text.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return LoadResult::ReadError;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return LoadResult::ReadError;
  }
  if (info.st_size > static_cast<off_t>(kMaxEditorSize)) {
    ::close(fd);
    return LoadResult::TooLarge;
  }
  // The file may change between fstat and read: read at most one byte over the limit.
  text.resize(kMaxEditorSize + 1);
  std::size_t got = 0;
  while (got < text.size()) {
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      text.clear();
      return LoadResult::ReadError;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got > kMaxEditorSize ? 0 : got);
  return got > kMaxEditorSize ? LoadResult::TooLarge : LoadResult::Ok;
}

SaveResult WriteTextFile(const std::string& path, std::string_view first, std::string_view second,
                         bool makeBackup) {
  // Only a file is ever replaced: a directory or a device of that name is not renamed away.
  struct stat old {};
  bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return SaveResult::CreateError;
  // Nor is a file that may not be written, although its directory would let it be renamed away.
  if (exists && ::access(path.c_str(), W_OK) != 0) return SaveResult::CreateError;
  std::string temp = toolkit::DirectoryOf(path) + ".nokturn-save-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // fills in the X's
  if (fd < 0) return SaveResult::CreateError;

  // The new file gets the old one's permissions, or those a newly created file would get.
  mode_t mode;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // A file system without permissions refuses this; the text matters more.
  ::fchmod(fd, mode);
  bool written = WriteFully(fd, first) && WriteFully(fd, second) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written) {
    ::unlink(temp.c_str());
    return SaveResult::WriteError;
  }

  std::string backup = BackupName(path);
  // An old file that cannot become the backup stays where it is, and the save fails.
  if (makeBackup && exists && backup != path) {
    ::unlink(backup.c_str());
    if (::rename(path.c_str(), backup.c_str()) != 0) {
      ::unlink(temp.c_str());
      return SaveResult::WriteError;
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return SaveResult::WriteError;
  }
  return SaveResult::Ok;
}

bool LoadEditorFile(EditorCore& editor, const std::string& fullName) {
  std::string text;
  LoadResult result = ReadTextFile(fullName, text);
  bool ok = false;
  if (result == LoadResult::ReadError) {
    Tell(EditorDialogKind::ReadError, fullName);
  } else if (result == LoadResult::TooLarge) {
    Tell(EditorDialogKind::OutOfMemory, {});
  } else {
    ok = editor.setText(text);
  }
  if (!ok) {
    editor.setText({});
    editor.isValid = false;
  }
  return ok;
}

bool SaveEditorFile(EditorCore& editor, const std::string& fullName) {
  const GapBuffer* buffer = editor.buffer();
  if (!buffer) return false;
  SaveResult result = WriteTextFile(fullName, buffer->before(), buffer->after(),
                                    (editorOptions & efBackupFiles) != 0);
  if (result == SaveResult::CreateError) {
    Tell(EditorDialogKind::CreateError, fullName);
    return false;
  }
  if (result == SaveResult::WriteError) {
    Tell(EditorDialogKind::WriteError, fullName);
    return false;
  }
  editor.modified = false;
  return true;
}

}  // namespace nokturn::editor
