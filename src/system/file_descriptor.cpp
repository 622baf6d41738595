/*
 * Closes descriptors and writes whole buffers, with a negative number standing for no descriptor.
 */
#include "system/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace nokturn::system {

void FileDescriptor::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

int FileDescriptor::close() {
  // Releasing first keeps the destructor from closing the same number again, even when this close
  // fails.
  const int fd = release();
  return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace nokturn::system
