// Only a-z and A-Z have a case: the code page's letters, and the bytes beside the two ranges,
// stay as they are.
#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string_view>

namespace nokturn::text {
namespace {

TEST(AsciiCase, OnlyTheLettersAToZAreUpperCased) {
  for (int b = 0; b < 256; ++b) {
    const int upper = b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b;
    EXPECT_EQ(UpperAscii(static_cast<std::uint8_t>(b)), upper) << b;
    EXPECT_EQ(UpperAscii(static_cast<char>(b)), static_cast<char>(upper)) << b;
  }
  EXPECT_EQ(UpperCaseAscii("katal.dat \xa0z"), "KATAL.DAT \xa0Z");
}

TEST(AsciiCase, NamesAreEqualWhenOnlyTheCaseOfAToZDiffers) {
  const struct {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"katal.dat", "KATAL.DAT", true},
      {"Katal.Dat", "kATAL.dAT", true},
      {"", "", true},
      {"\x82vod.dat", "\x82VOD.DAT", true},  // é stays é
      {"\x87", "\x80", false},               // č and Č are other bytes
      {"@[", "`{", false},                   // the bytes just before and after A-Z and a-z
      {"katal", "katal.dat", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

}  // namespace
}  // namespace nokturn::text
