#include "reports/report_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace nokturn::reports {

namespace {
// Room for the fixed form of any double: 309 integer digits, or 324 decimals.
constexpr std::size_t kNumberRoom = 400;
// Whole numbers below this are written from their integer value, which gives the same digits.
constexpr double kSmallWhole = 1e15;
// Below this, with at most kQuickDecimals decimals, a value whose scaled fraction lies further
// than kTieMargin from one half rounds the same way as its shortest decimal form does, and is
// rounded in floating point.
constexpr double kSmallValue = 1e6;
constexpr int kQuickDecimals = 3;
constexpr double kTieMargin = 1e-6;
constexpr double kPowersOfTen[] = {1, 10, 100, 1000};

// Writes the digits of `units` so that they end at `end`, with a point before the last `places`
// of them and at least one digit before the point; returns where they begin.
char* DigitsBackwards(unsigned long long units, std::size_t places, char* end) {
  char* p = end;
  for (std::size_t i = 0; i < places; ++i) {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (places > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  return p;
}
}  // namespace

void ReportLine::AppendFixed(double value, int decimals, int width, char pad) {
  if (!std::isfinite(value)) {
    Append(std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf");
    return;
  }
  if (decimals == 0 && std::abs(value) < kSmallWhole && value == std::trunc(value)) {
    AppendWhole(static_cast<long long>(value), width, pad);
    return;
  }
  if (decimals <= kQuickDecimals && std::abs(value) < kSmallValue) {
    const double scaled = std::abs(value) * kPowersOfTen[decimals];
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    if (std::abs(fraction - 0.5) > kTieMargin) {
      AppendUnits(static_cast<long long>(below) + (fraction > 0.5 ? 1 : 0), value < 0, decimals, width, pad);
      return;
    }
  }
  char shortest[kNumberRoom];
  const auto written = std::to_chars(shortest, shortest + kNumberRoom, std::abs(value), std::chars_format::fixed);
  const std::string_view digits(shortest, static_cast<std::size_t>(written.ptr - shortest));
  std::size_t dot = 0;
  while (dot < digits.size() && digits[dot] != '.') ++dot;
  const std::string_view whole = digits.substr(0, dot);
  const std::string_view fraction = dot < digits.size() ? digits.substr(dot + 1) : std::string_view{};

  // out[0] is room for a carry into a new leading digit.
  char out[kNumberRoom + 2];
  std::size_t n = 1;
  out[0] = '0';
  std::memcpy(out + n, whole.data(), whole.size());
  n += whole.size();
  const std::size_t kept = static_cast<std::size_t>(decimals);
  if (kept > 0) {
    out[n++] = '.';
    for (std::size_t i = 0; i < kept; ++i) out[n++] = i < fraction.size() ? fraction[i] : '0';
  }
  if (kept < fraction.size() && fraction[kept] >= '5') {
    for (std::size_t i = n; i-- > 0;) {
      if (out[i] == '.') continue;
      if (out[i] != '9') {
        ++out[i];
        break;
      }
      out[i] = '0';
    }
  }
  const std::string_view rounded = out[0] == '0' ? std::string_view(out + 1, n - 1) : std::string_view(out, n);
  bool negative = false;
  for (const char c : rounded) negative = negative || (value < 0 && c != '0' && c != '.');
  const std::size_t length = rounded.size() + (negative ? 1 : 0);
  if (length < static_cast<std::size_t>(width)) Append(pad, static_cast<std::size_t>(width) - length);
  if (negative) Append('-');
  Append(rounded);
}

void ReportLine::AppendUnits(long long units, bool negative, int decimals, int width, char pad) {
  char text[48];
  char* const end = text + sizeof text;
  char* begin = DigitsBackwards(static_cast<unsigned long long>(units), static_cast<std::size_t>(decimals), end);
  if (negative && units != 0) *--begin = '-';
  AppendPadded(begin, end, width, pad);
}

void ReportLine::AppendWhole(long long value, int width, char pad) {
  char text[24];
  char* const end = text + sizeof text;
  const unsigned long long magnitude =
      value < 0 ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char* begin = DigitsBackwards(magnitude, 0, end);
  if (value < 0) *--begin = '-';
  AppendPadded(begin, end, width, pad);
}

void ReportLine::AppendPadded(const char* begin, const char* end, int width, char pad) {
  const std::size_t length = static_cast<std::size_t>(end - begin);
  if (length < static_cast<std::size_t>(width)) Append(pad, static_cast<std::size_t>(width) - length);
  Append(std::string_view(begin, length));
}

void ReportLine::AppendClockText(double hours) {
  const double whole = std::trunc(hours);
  const double minutes = std::trunc((hours - whole) * 60);
  if (whole >= 0 && whole < 100 && minutes >= 0 && length_ + 5 <= kCapacity) {
    // The usual case, a time of the report clock, digit by digit: every line has several.
    const int h = static_cast<int>(whole);
    const int m = static_cast<int>(minutes);
    char* out = bytes_ + length_;
    out[0] = static_cast<char>('0' + h / 10);
    out[1] = static_cast<char>('0' + h % 10);
    out[2] = '.';
    out[3] = static_cast<char>('0' + m / 10);
    out[4] = static_cast<char>('0' + m % 10);
    length_ += 5;
    return;
  }
  AppendFixed(whole, 0, 2, '0');
  Append('.');
  AppendFixed(minutes, 0, 2, '0');
}

void ReportLine::Send(ReportPort& port) {
  for (std::size_t from = 0; from < length_; from += kMaxChunk) {
    port.ReportSink(std::string_view(bytes_ + from, std::min(kMaxChunk, length_ - from)));
  }
  length_ = 0;
}

std::string ClockText(double hours) {
  ReportLine line;
  line.AppendClockText(hours);
  return std::string(line.view());
}

}  // namespace nokturn::reports
