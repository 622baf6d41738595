/*
 * Opens the controlling terminal once and sends it each font request as an ioctl; if the open
 * failed, every request answers false without a call.
 */
#include "font/console_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>

namespace nokturn::font {

TerminalConsoleDevice::TerminalConsoleDevice() noexcept : fd(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}

TerminalConsoleDevice::~TerminalConsoleDevice() = default;

bool TerminalConsoleDevice::IsVirtualConsole() noexcept {
  char keyboardType = 0;
  // Only success counts: the keyboard type is not looked at.
  return fd && ioctl(fd.get(), KDGKBTYPE, &keyboardType) == 0;
}

bool TerminalConsoleDevice::FontOperation(console_font_op& op) noexcept {
  return fd && ioctl(fd.get(), KDFONTOP, &op) == 0;
}

bool TerminalConsoleDevice::GetUnicodeMap(unimapdesc& map) noexcept {
  return fd && ioctl(fd.get(), GIO_UNIMAP, &map) == 0;
}

bool TerminalConsoleDevice::ClearUnicodeMap() noexcept {
  unimapinit defaults{};  // zero: the console chooses its own table sizes
  return fd && ioctl(fd.get(), PIO_UNIMAPCLR, &defaults) == 0;
}

bool TerminalConsoleDevice::AddToUnicodeMap(const unimapdesc& map) noexcept {
  // The ioctl takes a pointer that is not const. Only the descriptor is copied, the pairs stay
  // shared, so nothing is allocated.
  unimapdesc copy = map;
  return fd && ioctl(fd.get(), PIO_UNIMAP, &copy) == 0;
}

}  // namespace nokturn::font
