#include "exports/export_buffer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace nokturn::exports {

namespace {

constexpr double kUnixEpochDay = 40587.5;  // 1 January 1970, 0 h
constexpr long long kSecondsPerDay = 86400;

// A date of the Gregorian calendar, also written out as "2026-12-24" where the year has at most
// four digits.
struct Date {
  long long days = std::numeric_limits<long long>::min();  // since 1 January 1970
  long long year = 0;
  int month = 0;
  int day = 0;
  char text[10] = {};
};

void PutTwo(char* at, int value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::memcpy(at, kPairs + 2 * value, 2);
}

// The date of a day number (days since 1 January 1970) by the algorithm of H. Hinnant
// ("chrono-Compatible Low-Level Date Algorithms"). The last dates are kept, one for each day of
// four running: the instants of a record, and of a whole night, fall on two or three dates.
const Date& DateOf(long long days) {
  thread_local Date kept[4];
  Date& date = kept[days & 3];
  if (days == date.days) return date;
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = yoe + era * 400 + (date.month <= 2 ? 1 : 0);
  if (date.year >= 0 && date.year <= 9999) {
    const int y = static_cast<int>(date.year);
    PutTwo(date.text, y / 100);
    PutTwo(date.text + 2, y % 100);
    date.text[4] = '-';
    PutTwo(date.text + 5, date.month);
    date.text[7] = '-';
    PutTwo(date.text + 8, date.day);
  }
  date.days = days;
  return date;
}

// Truncated to the second, as the reports truncate their clock to the minute; a millisecond more
// keeps an instant that the arithmetic leaves a hair below a whole second on it.
constexpr double kSecondTolerance = 1e-3;

long long SecondsOf(double utcDay) {
  return static_cast<long long>(
      std::floor((utcDay - kUnixEpochDay) * static_cast<double>(kSecondsPerDay) + kSecondTolerance));
}

// Seconds since 1970 as "2026-12-24T19:22:41", or with `compact` as "20261224T192241".
char* PutCivil(char* out, long long seconds, bool compact) {
  long long days = seconds / kSecondsPerDay;
  long long rest = seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  const Date& date = DateOf(days);
  if (date.year >= 0 && date.year <= 9999) {
    if (compact) {
      std::memcpy(out, date.text, 4);
      std::memcpy(out + 4, date.text + 5, 2);
      std::memcpy(out + 6, date.text + 8, 2);
      out += 8;
    } else {
      std::memcpy(out, date.text, 10);
      out += 10;
    }
  } else {
    out = std::to_chars(out, out + 20, date.year).ptr;
    if (!compact) *out++ = '-';
    PutTwo(out, date.month);
    out += 2;
    if (!compact) *out++ = '-';
    PutTwo(out, date.day);
    out += 2;
  }
  const int second = static_cast<int>(rest);
  *out++ = 'T';
  PutTwo(out, second / 3600);
  out += 2;
  if (!compact) *out++ = ':';
  PutTwo(out, second / 60 % 60);
  out += 2;
  if (!compact) *out++ = ':';
  PutTwo(out, second % 60);
  return out + 2;
}

}  // namespace

char* PutUtc(char* at, double utcDay) {
  at = PutCivil(at, SecondsOf(utcDay), false);
  *at = 'Z';
  return at + 1;
}

char* PutLocal(char* at, double utcDay, int offsetSeconds) {
  at = PutCivil(at, SecondsOf(utcDay) + offsetSeconds, false);
  const int minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
  at[0] = offsetSeconds < 0 ? '-' : '+';
  PutTwo(at + 1, minutes / 60);
  at[3] = ':';
  PutTwo(at + 4, minutes % 60);
  return at + 6;
}

char* PutCompactUtc(char* at, double utcDay) {
  at = PutCivil(at, SecondsOf(utcDay), true);
  *at = 'Z';
  return at + 1;
}

char* PutDate(char* at, astro::DayValue day) {
  return PutCivil(at, SecondsOf(day), false) - 9;  // without the time of day, "T00:00:00"
}

char* PutFixed(char* at, double value, int decimals) {
  // Altitudes, distances and fractions, three or more to a record, in a few integer steps: the
  // value scaled to its last decimal and rounded, where the scaling's error (under 1e-7 below
  // kMostQuickScaled) cannot change which whole number is nearest. A value too close to a half
  // is left to to_chars, which rounds the exact binary value, so both write the same digits.
  static constexpr double kScale[] = {1, 10, 100, 1000};
  constexpr double kMostQuickScaled = 1e9;
  constexpr double kNearHalf = 1e-6;
  if (decimals >= 0 && decimals <= 3) {
    const double scaled = std::fabs(value) * kScale[decimals];
    if (scaled < kMostQuickScaled) {
      const double whole = std::floor(scaled);
      const double fraction = scaled - whole;  // exact
      if (std::fabs(fraction - 0.5) > kNearHalf) {
        const auto n = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
        if (n != 0 && value < 0) *at++ = '-';  // a zero without its minus sign
        const auto unit = static_cast<long long>(kScale[decimals]);
        at = std::to_chars(at, at + kMostNumberBytes, n / unit).ptr;
        if (decimals == 0) return at;
        *at++ = '.';
        long long rest = n % unit;
        for (int k = decimals - 1; k >= 0; --k) {
          at[k] = static_cast<char>('0' + rest % 10);
          rest /= 10;
        }
        return at + decimals;
      }
    }
  }
  const std::to_chars_result r = std::to_chars(at, at + kMostNumberBytes, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return PutShortest(at, value);  // far beyond any altitude or distance on the sky
  const std::string_view number(at, static_cast<std::size_t>(r.ptr - at));
  if (number.starts_with('-') && number.find_first_not_of("0.", 1) == std::string_view::npos) {
    std::memmove(at, at + 1, number.size() - 1);
    return r.ptr - 1;
  }
  return r.ptr;
}

char* PutShortest(char* at, double value) { return std::to_chars(at, at + kMostNumberBytes, value).ptr; }

char* PutWhole(char* at, long long value) { return std::to_chars(at, at + kMostNumberBytes, value).ptr; }

ExportBuffer::ExportBuffer(ExportSink& sink) : sink_(sink) { text_.reserve(kFlushBytes + kFlushBytes / 4); }

ExportBuffer::~ExportBuffer() { Flush(); }

void ExportBuffer::Flush() {
  if (!text_.empty() && !sink_.Failed()) sink_.Write(text_);
  text_.clear();
}

}  // namespace nokturn::exports
