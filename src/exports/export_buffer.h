// The text of an export as it is written (ExportBuffer: handed to the sink whenever it holds
// kFlushBytes), and the forms in which the exports write their values, appended to a string.
//
// AppendUtc: a UTC day value as ISO 8601 to the second with Z ("2026-12-24T19:22:41Z");
//   AppendLocal: the same instant on a clock `offsetSeconds` ahead of UTC, with that offset
//   ("2026-12-24T20:22:41+01:00"); AppendCompactUtc: iCalendar's form ("20261224T192241Z").
//   Each is rounded to the nearest second, every day taken as 86 400 s (on a day that ends with
//   a leap second the instants may read up to a second late); a year beyond 9999 is written
//   with all its digits.
// AppendDate: the day value of a midnight as "2026-12-24".
// AppendFixed: a number rounded to `decimals` decimals, without blanks, a zero without its minus
//   sign; AppendShortest: a number in the fewest digits that read back to it (2.8673, 9.6).
// AppendWhole: a whole number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "astro/day_value.h"
#include "exports/export_sink.h"

namespace nokturn::exports {

void AppendUtc(std::string& text, double utcDay);
void AppendLocal(std::string& text, double utcDay, int offsetSeconds);
void AppendCompactUtc(std::string& text, double utcDay);
void AppendDate(std::string& text, astro::DayValue day);
void AppendFixed(std::string& text, double value, int decimals);
void AppendShortest(std::string& text, double value);
void AppendWhole(std::string& text, long long value);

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
