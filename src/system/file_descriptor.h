// An open file descriptor owned by one object and closed with it, and whole-buffer writing.
#pragma once

#include <string_view>

namespace nokturn::system {

class FileDescriptor {
 public:
  FileDescriptor() noexcept = default;
  // Takes `fd` over; a negative one is none.
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor held, if any, and takes `fd` over.
  void reset(int fd = -1);
  // Closes the descriptor now: 0, or the errno of the close, which may report a write that
  // failed late. The object holds none afterwards.
  int close();

 private:
  int fd_ = -1;
};

// Writes all of `bytes`, going on after a partial or interrupted write: 0, or the errno of the
// write that failed. It calls nothing but write(2), so a signal handler may use it.
int WriteAll(int fd, std::string_view bytes);

}  // namespace nokturn::system
