// Date texts as the date dialog and the command line take them, and the calendar routines on
// whatever day values those texts give, or on the raw bytes read as a day value.
#include "astro/date_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "astro/calendar.h"

namespace {

using namespace nokturn::astro;

// Years whose day values the calendar arithmetic holds to far better than a day.
constexpr double kExactYears = 1e7;

bool IsDayName(std::string_view name) {
  for (std::size_t i = 1; i < kDayNames.size(); ++i) {
    if (name == kDayNames[i]) return true;
  }
  return false;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string typed(reinterpret_cast<const char*>(data), size);

  std::string normalised = typed;
  NormaliseDateText(normalised);
  const CivilDate split = SplitDateText(normalised);
  const DayValue fromText = DayFromText(normalised);
  Check(IsDayName(DayName(fromText)));
  const CivilDate back = DateFromDay(fromText);
  FormatDate(back.day, back.month, back.year);
  FormatDate(split.day, split.month, split.year);

  std::string checked = typed;
  const DateCheck check = CheckDateText(checked);
  Check(checked == normalised);
  if (check.valid && std::abs(split.year) < kExactYears) {
    // An accepted date names a real day and comes back from its day value unchanged. (Far
    // beyond that the day values are too coarse for the round trip to mean anything.)
    Check(split.month >= 1 && split.month <= 12 && split.day >= 1 && split.day <= 31);
    Check(check.dayValue == fromText);
    const CivilDate again = DateFromDay(check.dayValue);
    Check(again.day == split.day && again.month == split.month && again.year == split.year);
  }

  // The same bytes as a day value: NaN, infinities and huge values included.
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    Check(IsDayName(DayName(value)));
    const CivilDate date = DateFromDay(value);
    FormatDate(date.day, date.month, date.year);
    DayFromDate(date.day, date.month, date.year);
  }
  return 0;
}
