// The numbers of the exports as they are written: PutFixed rounds as to_chars rounds the exact
// binary value (a tie to even), only without the minus sign of a zero, also for the values
// within a hair of a half, where a quick scaling alone would round the wrong way.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "exports/export_buffer.h"

namespace nokturn::exports {
namespace {

std::string Fixed(double value, int decimals) {
  char bytes[kMostNumberBytes];
  return std::string(bytes, PutFixed(bytes, value, decimals));
}

// What the standard library writes, a zero's minus sign taken away.
std::string ByToChars(double value, int decimals) {
  char bytes[kMostNumberBytes];
  const std::to_chars_result r = std::to_chars(bytes, bytes + sizeof bytes, value, std::chars_format::fixed, decimals);
  std::string text(bytes, r.ptr);
  if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
  return text;
}

TEST(NumberForms, FixedDecimalsRoundAsTheBinaryValueDoes) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {49.5, 1, "49.5"},    {-12.34, 2, "-12.34"},
      {1, 2, "1.00"},       {0.5, 0, "0"},  // a tie, to even
      {2.5, 0, "2"},        {0.25, 1, "0.2"},
      {0.75, 1, "0.8"},     {0.35, 1, "0.3"},   // 0.34999999999999997780 in binary
      {0.05, 1, "0.1"},                         // 0.05000000000000000278
      {0.995, 2, "0.99"},                       // 0.99499999999999999556
      {89.95, 1, "90.0"},                       // 89.95000000000000284
      {-89.95, 1, "-90.0"}, {-0.04, 1, "0.0"},  // a zero without its minus sign
      {-0.0, 1, "0.0"},     {-0.004, 2, "0.00"},
      {123.4567, 0, "123"}, {1234.5678, 3, "1234.568"},
      {1e300, 1, "1e+300"},  // too long for fixed decimals
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  }
}

TEST(NumberForms, FixedDecimalsAgreeWithToCharsAtEveryHalfAndAtRandom) {
  // The halves of every tenth and hundredth on the sky, and the doubles on either side of them.
  for (const int decimals : {1, 2}) {
    const double unit = decimals == 1 ? 0.1 : 0.01;
    for (int k = -3600; k <= 3600; ++k) {
      const double half = (k + 0.5) * unit;
      for (const double v : {half, std::nextafter(half, -1e9), std::nextafter(half, 1e9)}) {
        ASSERT_EQ(Fixed(v, decimals), ByToChars(v, decimals)) << v << " " << decimals;
      }
    }
  }
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> altitude(-100, 100);
  for (int i = 0; i < 200000; ++i) {
    const double v = altitude(random);
    const int decimals = i % 4;
    ASSERT_EQ(Fixed(v, decimals), ByToChars(v, decimals)) << v << " " << decimals;
  }
  // Magnitudes up to 1e15, where a scaled value's own rounding is coarser than a decimal.
  std::uniform_real_distribution<double> exponent(-3, 15);
  for (int i = 0; i < 200000; ++i) {
    const double v = (i % 2 == 0 ? 1 : -1) * std::pow(10.0, exponent(random));
    const int decimals = i % 4;
    ASSERT_EQ(Fixed(v, decimals), ByToChars(v, decimals)) << v << " " << decimals;
  }
}

}  // namespace
}  // namespace nokturn::exports
