// A descriptor is closed once, by whichever object holds it last; a whole buffer goes out or the
// write's errno comes back.
#include "system/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace nokturn::system {
namespace {

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptor, TheLastHolderClosesItOnce) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  {
    FileDescriptor first(ends[0]);
    FileDescriptor second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), ends[0]);
    FileDescriptor third;
    third = std::move(second);
    EXPECT_TRUE(IsOpen(ends[0]));
  }
  EXPECT_FALSE(IsOpen(ends[0]));
  FileDescriptor writer(ends[1]);
  EXPECT_EQ(writer.close(), 0);
  EXPECT_FALSE(writer);
  EXPECT_FALSE(IsOpen(ends[1]));
  EXPECT_EQ(writer.close(), 0);  // nothing held: nothing to close
  const int kept = FileDescriptor(::dup(STDIN_FILENO)).release();
  EXPECT_TRUE(IsOpen(kept));
  ::close(kept);
}

TEST(FileDescriptor, WriteAllSendsEveryByteOrTellsTheError) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  const FileDescriptor reader(ends[0]);
  const FileDescriptor writer(ends[1]);
  const std::string bytes(4000, 'x');
  EXPECT_EQ(WriteAll(writer.get(), bytes), 0);
  std::string got(bytes.size() + 1, '\0');
  EXPECT_EQ(::read(reader.get(), got.data(), got.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(WriteAll(reader.get(), "x"), EBADF);  // the read end cannot be written
}

}  // namespace
}  // namespace nokturn::system
