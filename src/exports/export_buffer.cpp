#include "exports/export_buffer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace nokturn::exports {

namespace {

constexpr double kUnixEpochDay = 40587.5;  // 1 January 1970, 0 h
constexpr long long kSecondsPerDay = 86400;

struct Civil {
  long long year;
  int month, day, hour, minute, second;
};

// Seconds since 1970 as a civil date and time, the days turned into a date by the algorithm of
// H. Hinnant ("chrono-Compatible Low-Level Date Algorithms"), in whole numbers.
Civil CivilOf(long long seconds) {
  long long days = seconds / kSecondsPerDay;
  long long rest = seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  const int secondOfDay = static_cast<int>(rest);
  return {year, month, day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60};
}

long long SecondsOf(double utcDay) { return std::llround((utcDay - kUnixEpochDay) * static_cast<double>(kSecondsPerDay)); }

void AppendTwo(std::string& text, int value) {
  text.push_back(static_cast<char>('0' + value / 10));
  text.push_back(static_cast<char>('0' + value % 10));
}

void AppendYear(std::string& text, long long year) {
  if (year >= 0 && year <= 9999) {
    const int y = static_cast<int>(year);
    AppendTwo(text, y / 100);
    AppendTwo(text, y % 100);
  } else {
    text.append(std::to_string(year));
  }
}

// "2026-12-24T19:22:41", or with `compact` "20261224T192241".
void AppendCivil(std::string& text, const Civil& c, bool compact) {
  AppendYear(text, c.year);
  if (!compact) text.push_back('-');
  AppendTwo(text, c.month);
  if (!compact) text.push_back('-');
  AppendTwo(text, c.day);
  text.push_back('T');
  AppendTwo(text, c.hour);
  if (!compact) text.push_back(':');
  AppendTwo(text, c.minute);
  if (!compact) text.push_back(':');
  AppendTwo(text, c.second);
}

}  // namespace

void AppendUtc(std::string& text, double utcDay) {
  AppendCivil(text, CivilOf(SecondsOf(utcDay)), false);
  text.push_back('Z');
}

void AppendLocal(std::string& text, double utcDay, int offsetSeconds) {
  AppendCivil(text, CivilOf(SecondsOf(utcDay) + offsetSeconds), false);
  const int minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
  text.push_back(offsetSeconds < 0 ? '-' : '+');
  AppendTwo(text, minutes / 60);
  text.push_back(':');
  AppendTwo(text, minutes % 60);
}

void AppendCompactUtc(std::string& text, double utcDay) {
  AppendCivil(text, CivilOf(SecondsOf(utcDay)), true);
  text.push_back('Z');
}

void AppendDate(std::string& text, astro::DayValue day) {
  const Civil c = CivilOf(SecondsOf(day));
  AppendYear(text, c.year);
  text.push_back('-');
  AppendTwo(text, c.month);
  text.push_back('-');
  AppendTwo(text, c.day);
}

void AppendFixed(std::string& text, double value, int decimals) {
  char digits[32];
  const std::to_chars_result r =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {
    AppendShortest(text, value);  // far beyond any altitude or distance on the sky
    return;
  }
  std::string_view number(digits, static_cast<std::size_t>(r.ptr - digits));
  if (number.starts_with('-') && number.find_first_not_of("0.", 1) == std::string_view::npos) number.remove_prefix(1);
  text.append(number);
}

void AppendShortest(std::string& text, double value) {
  char digits[32];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, r.ptr);
}

void AppendWhole(std::string& text, long long value) {
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, r.ptr);
}

ExportBuffer::ExportBuffer(ExportSink& sink) : sink_(sink) { text_.reserve(kFlushBytes + kFlushBytes / 4); }

ExportBuffer::~ExportBuffer() { Flush(); }

void ExportBuffer::Flush() {
  if (!text_.empty() && !sink_.Failed()) sink_.Write(text_);
  text_.clear();
}

}  // namespace nokturn::exports
