/*
 * Reads numbers by checking their form by hand before trusting a conversion. ParseDecimal walks
 * the text with SkipDigits and then calls from_chars, which alone would also take "inf", "5." or
 * ".5". ParseWhole builds its value digit by digit in unsigned arithmetic.
 */
#include "astro/decimal_text.h"

#include <charconv>
#include <system_error>

namespace nokturn::astro {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Advances `i` over a run of digits; false when there is none.
bool SkipDigits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i > start;
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  // from_chars refuses a leading plus, so the conversion starts after the sign, which is applied
  // at the end.
  const std::size_t body = i;
  if (!SkipDigits(text, i)) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!SkipDigits(text, i)) return std::nullopt;
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (!SkipDigits(text, i)) return std::nullopt;
  }
  // Anything left over, even a trailing blank, makes the text no number.
  if (i != text.size()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + body, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<std::uint32_t> ParseWhole(std::string_view text) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  // Catches an empty text and a lone sign.
  if (i == text.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    // Unsigned overflow wraps by definition: "4294967297" gives 1.
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  // Negation wraps likewise: "-1" gives 4294967295.
  return negative ? 0u - value : value;
}

}  // namespace nokturn::astro
