#include "astro/date_text.h"

#include <cmath>

#include "astro/decimal_text.h"

namespace nokturn::astro {

namespace {

// Removes and returns the first character of `w`; empty when there is none.
std::string TakeFirst(std::string& w) {
  if (w.empty()) return {};
  std::string first(1, w.front());
  w.erase(0, 1);
  return first;
}

bool StartsWithDot(const std::string& w) { return !w.empty() && w.front() == '.'; }

// One field of a date text: the number it holds, or 0.
double FieldValue(std::string_view text, std::size_t from, std::size_t length) {
  if (from >= text.size()) return 0;
  std::string_view field = text.substr(from, length);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  return ParseDecimal(field).value_or(0);
}

// `value` rounded half away from zero, right-aligned with blanks in `width` characters.
std::string RoundedField(double value, int width) {
  const double rounded = std::round(value);
  std::string digits = std::to_string(static_cast<long long>(std::abs(rounded) < 9e18 ? rounded : 0));
  if (digits.size() < static_cast<std::size_t>(width))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

}  // namespace

void NormaliseDateText(std::string& text) {
  std::string w = text;
  std::string day = TakeFirst(w);
  if (StartsWithDot(w)) {
    day.insert(0, "0");
  } else {
    day += TakeFirst(w);
  }
  TakeFirst(w);  // the dot after the day
  std::string month = TakeFirst(w);
  if (StartsWithDot(w)) {
    month.insert(0, "0");
  } else {
    month += TakeFirst(w);
  }
  text = day + "." + month + w;
}

CivilDate SplitDateText(std::string_view text) {
  CivilDate date;
  date.day = FieldValue(text, 0, 2);
  date.month = FieldValue(text, 3, 2);
  date.year = FieldValue(text, 6, std::string_view::npos);
  return date;
}

DayValue DayFromText(std::string_view text) {
  const CivilDate date = SplitDateText(text);
  return DayFromDate(date.day, date.month, date.year);
}

std::string FormatDate(double day, double month, double year) {
  return RoundedField(day, 2) + "." + RoundedField(month, 2) + "." + RoundedField(year, 4);
}

DateText TodayText() { return TodayText(std::time(nullptr)); }

DateText TodayText(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  DateText today;
  today.text = std::to_string(local.tm_mday) + "." + std::to_string(local.tm_mon + 1) + "." +
               std::to_string(local.tm_year + 1900);
  today.dayName = std::string(kDayNames[static_cast<std::size_t>(local.tm_wday)]);
  return today;
}

DateCheck CheckDateText(std::string& text) {
  NormaliseDateText(text);
  const CivilDate date = SplitDateText(text);
  DateCheck check;
  check.dayValue = DayFromDate(date.day, date.month, date.year);
  const CivilDate back = DateFromDay(check.dayValue);
  // From a year of about 10^13 on the day value no longer holds a whole day exactly, and texts
  // that name no date at all come back equal; years are therefore checked up to nine digits.
  check.valid =
      back.day == date.day && back.month == date.month && back.year == date.year && date.year <= kLastCheckedYear;
  return check;
}

}  // namespace nokturn::astro
