// The font calls of a Linux virtual console, one method for each ioctl, so that the console
// font loader runs against a fake in the tests. Every method answers whether the call
// succeeded, and the real device does nothing but the ioctl: all of them may be called from a
// signal handler.
#pragma once

#include <linux/kd.h>

#include "system/file_descriptor.h"

namespace nokturn::font {

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Whether the device is a Linux virtual console (KDGKBTYPE answers on it).
  virtual bool IsVirtualConsole() noexcept = 0;
  // KDFONTOP: gets or sets the console font, as op.op says. A get fills op.data, 32 rows of
  // (width + 7) / 8 bytes for each glyph, and sets width, height and charcount; a set takes
  // the same layout.
  virtual bool FontOperation(console_font_op& op) noexcept = 0;
  // GIO_UNIMAP: copies at most map.entry_ct pairs of the Unicode map into map.entries and sets
  // map.entry_ct to the number of pairs the console holds.
  virtual bool GetUnicodeMap(unimapdesc& map) noexcept = 0;
  // PIO_UNIMAPCLR: empties the Unicode map.
  virtual bool ClearUnicodeMap() noexcept = 0;
  // PIO_UNIMAP: adds the pairs of `map` to the Unicode map.
  virtual bool AddToUnicodeMap(const unimapdesc& map) noexcept = 0;
};

// The process's controlling terminal, /dev/tty, opened when the device is made.
class TerminalConsoleDevice final : public ConsoleDevice {
 public:
  TerminalConsoleDevice() noexcept;
  ~TerminalConsoleDevice() override;
  TerminalConsoleDevice(const TerminalConsoleDevice&) = delete;
  TerminalConsoleDevice& operator=(const TerminalConsoleDevice&) = delete;

  bool IsVirtualConsole() noexcept override;
  bool FontOperation(console_font_op& op) noexcept override;
  bool GetUnicodeMap(unimapdesc& map) noexcept override;
  bool ClearUnicodeMap() noexcept override;
  bool AddToUnicodeMap(const unimapdesc& map) noexcept override;

 private:
  system::FileDescriptor fd;
};

}  // namespace nokturn::font
