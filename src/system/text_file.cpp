#include "system/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/file_descriptor.h"
#include "system/paths.h"

namespace nokturn::system {

namespace {

// Flushes and closes the file; `error` is the first failure so far, and the result the first one.
int FlushAndClose(FileDescriptor& fd, int error) {
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  const int closed = fd.close();
  return error != 0 ? error : closed;
}

// Gives a new file the old one's owner, group and permissions as far as the process may. A group
// that cannot be given leaves the process's own, which then gets no more rights than others have.
void TakeOver(int fd, const struct stat& old) {
  mode_t mode = old.st_mode & 07777;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    mode = (mode & ~static_cast<mode_t>(070)) | ((mode & 07) << 3);
  // A file system without owners or permissions refuses these; the text matters more.
  ::fchmod(fd, mode);
}

// A new file beside `path`, its name in `name`: with the old file's owner, group and permissions,
// or, without an old file, the permissions a newly created file gets. None and errno on failure.
FileDescriptor NewFileBeside(const std::string& path, const struct stat* old, std::string& name) {
  name = DirectoryOf(path) + ".nokturn-save-XXXXXX";
  FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));  // fills in the X's
  if (!fd) return fd;
  if (old != nullptr) {
    TakeOver(fd.get(), *old);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd.get(), 0666 & ~mask);
  }
  return fd;
}

// Copies what the open file holds, from its start, into a new file beside `path` (its name in
// `copy`), flushed and closed.
SaveStatus CopyBeside(int from, const std::string& path, const struct stat& old, std::string& copy) {
  FileDescriptor fd = NewFileBeside(path, &old, copy);
  if (!fd) return {SaveResult::CreateError, errno};
  std::string chunk(65536, '\0');
  int error = 0;
  for (off_t at = 0; error == 0;) {
    const ssize_t n = ::pread(from, chunk.data(), chunk.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) error = errno;
      break;
    }
    error = WriteAll(fd.get(), std::string_view(chunk).substr(0, static_cast<std::size_t>(n)));
    at += n;
  }
  error = FlushAndClose(fd, error);
  if (error != 0) {
    ::unlink(copy.c_str());
    return {SaveResult::WriteError, error};
  }
  return {};
}

// A file with other names (hard links) is written in place, so that every name shows the new
// text. Its old contents are copied first: to the backup, or, without backups, to a copy that
// becomes the backup only when the write fails. A write that fails part of the way leaves the file
// with the new text's beginning, and the old contents in the backup.
SaveStatus WriteInPlace(const std::string& path, const struct stat& old, std::string_view first,
                        std::string_view second, bool makeBackup) {
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (!fd) return {SaveResult::CreateError, errno};
  std::string copy;
  if (SaveStatus copied = CopyBeside(fd.get(), path, old, copy); copied.result != SaveResult::Ok) return copied;
  const std::string backup = BackupName(path);
  const bool backupFirst = makeBackup && backup != path;
  if (backupFirst && ::rename(copy.c_str(), backup.c_str()) != 0) {
    const int error = errno;
    ::unlink(copy.c_str());
    return {SaveResult::WriteError, error};
  }
  int error = ::lseek(fd.get(), 0, SEEK_SET) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(fd.get(), first);
  if (error == 0) error = WriteAll(fd.get(), second);
  if (error == 0 && ::ftruncate(fd.get(), static_cast<off_t>(first.size() + second.size())) != 0) error = errno;
  error = FlushAndClose(fd, error);
  if (error != 0) {
    // Should the copy not take the backup's name either, it is left as it is: it holds the
    // contents saved last.
    if (!backupFirst) ::rename(copy.c_str(), backup.c_str());
    return {SaveResult::WriteError, error};
  }
  if (!backupFirst) ::unlink(copy.c_str());
  return {};
}

}  // namespace

std::string BackupName(const std::string& name) {
  std::size_t slash = name.rfind('/');
  std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot <= base) return name + ".BAK";
  return name.substr(0, dot) + ".BAK";
}

LoadResult ReadTextFile(const std::string& path, std::size_t limit, std::string& text) {
  text.clear();
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return LoadResult::ReadError;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return LoadResult::ReadError;
  if (info.st_size > static_cast<off_t>(limit)) return LoadResult::TooLarge;
  // The file may change between fstat and read: read at most one byte over the limit.
  text.resize(limit + 1);
  std::size_t got = 0;
  while (got < text.size()) {
    ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      text.clear();
      return LoadResult::ReadError;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got > limit ? 0 : got);
  return got > limit ? LoadResult::TooLarge : LoadResult::Ok;
}

SaveStatus WriteTextFile(const std::string& name, std::string_view first, std::string_view second, bool makeBackup) {
  std::string path = name;
  if (int error = FollowLinks(path); error != 0) return {SaveResult::CreateError, error};
  // Only a file is ever replaced: a directory or a device of that name is not renamed away.
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return {SaveResult::CreateError, S_ISDIR(old.st_mode) ? EISDIR : 0};
  // Nor is a file that may not be written, although its directory would let it be renamed away.
  if (exists && ::access(path.c_str(), W_OK) != 0) return {SaveResult::CreateError, errno};
  if (exists && old.st_nlink > 1) return WriteInPlace(path, old, first, second, makeBackup);

  std::string temp;
  FileDescriptor fd = NewFileBeside(path, exists ? &old : nullptr, temp);
  if (!fd) return {SaveResult::CreateError, errno};
  int error = WriteAll(fd.get(), first);
  if (error == 0) error = WriteAll(fd.get(), second);
  error = FlushAndClose(fd, error);
  if (error != 0) {
    ::unlink(temp.c_str());
    return {SaveResult::WriteError, error};
  }

  const std::string backup = BackupName(path);
  // An old file that cannot become the backup stays where it is, and the save fails.
  if (makeBackup && exists && backup != path) {
    ::unlink(backup.c_str());
    if (::rename(path.c_str(), backup.c_str()) != 0) {
      error = errno;
      ::unlink(temp.c_str());
      return {SaveResult::WriteError, error};
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temp.c_str());
    return {SaveResult::WriteError, error};
  }
  return {};
}

}  // namespace nokturn::system
