// A report line built in a fixed buffer, so that writing a line allocates nothing, and the number
// forms of the reports.
//
// AppendFixed: `value` rounded half away from zero to `decimals` decimals (from its shortest
//   decimal form, so 9.25 gives 9.3), right-aligned with `pad` in at least `width` characters;
//   never cut. A rounded zero has no minus sign.
// AppendWhole: a whole number, right-aligned with `pad` in at least `width` characters.
// AppendClockText / ClockText: hours x (0 <= x < 100) as hh.mm, both parts truncated and
//   written with two digits (7.999 gives "07.59").
// Send: hands the line to the port in chunks of at most kMaxChunk bytes and empties it.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "reports/report_port.h"

namespace nokturn::reports {

class ReportLine {
 public:
  static constexpr std::size_t kCapacity = 4096;

  // Inline: a line is a few dozen of these.
  void Append(std::string_view text) {
    const std::size_t n = text.size() < kCapacity - length_ ? text.size() : kCapacity - length_;
    std::memcpy(bytes_ + length_, text.data(), n);
    length_ += n;
  }
  void Append(char c, std::size_t count = 1) {
    const std::size_t n = count < kCapacity - length_ ? count : kCapacity - length_;
    std::memset(bytes_ + length_, c, n);
    length_ += n;
  }
  void AppendFixed(double value, int decimals, int width, char pad = ' ');
  void AppendWhole(long long value, int width, char pad = ' ');
  void AppendClockText(double hours);
  void Send(ReportPort& port);

  std::string_view view() const { return {bytes_, length_}; }
  void Clear() { length_ = 0; }

 private:
  // `units` (not negative) of 10^-decimals, with a minus sign when `negative` and not zero.
  void AppendUnits(long long units, bool negative, int decimals, int width, char pad);
  // The text from `begin` to `end`, after `pad` up to `width` characters.
  void AppendPadded(const char* begin, const char* end, int width, char pad);

  char bytes_[kCapacity];
  std::size_t length_ = 0;
};

std::string ClockText(double hours);

}  // namespace nokturn::reports
