#include "font/console_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace nokturn::font {

TerminalConsoleDevice::TerminalConsoleDevice() noexcept
    : fd(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}

TerminalConsoleDevice::~TerminalConsoleDevice() {
  if (fd >= 0) close(fd);
}

bool TerminalConsoleDevice::IsVirtualConsole() noexcept {
  char keyboardType = 0;
  return fd >= 0 && ioctl(fd, KDGKBTYPE, &keyboardType) == 0;
}

bool TerminalConsoleDevice::FontOperation(console_font_op& op) noexcept {
  return fd >= 0 && ioctl(fd, KDFONTOP, &op) == 0;
}

bool TerminalConsoleDevice::GetUnicodeMap(unimapdesc& map) noexcept {
  return fd >= 0 && ioctl(fd, GIO_UNIMAP, &map) == 0;
}

bool TerminalConsoleDevice::ClearUnicodeMap() noexcept {
  unimapinit defaults{};  // zero: the console chooses its own table sizes
  return fd >= 0 && ioctl(fd, PIO_UNIMAPCLR, &defaults) == 0;
}

bool TerminalConsoleDevice::AddToUnicodeMap(const unimapdesc& map) noexcept {
  unimapdesc copy = map;
  return fd >= 0 && ioctl(fd, PIO_UNIMAP, &copy) == 0;
}

}  // namespace nokturn::font
