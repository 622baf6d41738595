// The text of an export as it is written (ExportBuffer: handed to the sink whenever it holds
// kFlushBytes), and the forms in which the exports write their values, into a buffer of
// characters that has room for them.
//
// PutUtc: a UTC day value as ISO 8601 to the second with Z ("2026-12-24T19:22:41Z");
//   PutLocal: the same instant on a clock `offsetSeconds` ahead of UTC, with that offset
//   ("2026-12-24T20:22:41+01:00"); PutCompactUtc: iCalendar's form ("20261224T192241Z").
//   Each is truncated to the second, as the reports truncate to the minute, every day taken as
//   86 400 s (on a day that ends with a leap second the instants may read up to a second late);
//   a year beyond 9999 is written with all its digits.
// PutDate: the day value of a midnight as "2026-12-24".
// PutFixed: a number rounded to `decimals` decimals, without blanks, a zero without its minus
//   sign; PutShortest: a number in the fewest digits that read back to it (2.8673, 9.6).
// PutWhole: a whole number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "astro/day_value.h"
#include "exports/export_sink.h"

namespace nokturn::exports {

// Each writes at `at` and returns the end of what it wrote: an instant or a date at most
// kMostInstantBytes, a number at most kMostNumberBytes.
inline constexpr std::size_t kMostInstantBytes = 40;
inline constexpr std::size_t kMostNumberBytes = 32;

char* PutUtc(char* at, double utcDay);
char* PutLocal(char* at, double utcDay, int offsetSeconds);
char* PutCompactUtc(char* at, double utcDay);
char* PutDate(char* at, astro::DayValue day);
char* PutFixed(char* at, double value, int decimals);
char* PutShortest(char* at, double value);
char* PutWhole(char* at, long long value);

// The same appended to a text.
template <class Put, class... Values>
void AppendTo(std::string& text, Put put, Values... values) {
  char bytes[kMostInstantBytes];
  text.append(bytes, put(bytes, values...));
}

class ExportBuffer {
 public:
  static constexpr std::size_t kFlushBytes = 1 << 16;

  explicit ExportBuffer(ExportSink& sink);
  ~ExportBuffer();
  ExportBuffer(const ExportBuffer&) = delete;
  ExportBuffer& operator=(const ExportBuffer&) = delete;

  std::string& text() { return text_; }
  // Hands the text to the sink once it holds kFlushBytes; Flush hands over whatever it holds.
  void Mark() {
    if (text_.size() >= kFlushBytes) Flush();
  }
  void Flush();
  bool Failed() const { return sink_.Failed(); }

 private:
  ExportSink& sink_;
  std::string text_;
};

}  // namespace nokturn::exports
