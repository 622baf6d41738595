// Numbers written as text, read the same way wherever nokturn reads one (catalog lines, date
// fields, command-line values), independent of the C library's locale.
//
// ParseDecimal: optional sign, digits, optionally a decimal point followed by digits, optionally
//   "E" or "e" with an optionally signed whole number; the whole text must be the number. NaN,
//   infinities and values too large or too small for a double are not numbers.
// ParseWhole: optional sign and digits; the value is kept modulo 2^32 (callers keep the low bits).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nokturn::astro {

std::optional<double> ParseDecimal(std::string_view text);
std::optional<std::uint32_t> ParseWhole(std::string_view text);

}  // namespace nokturn::astro
