// The stand-ins for the code page on a terminal that is not UTF-8.
#include <gtest/gtest.h>

#include "text/code_page.h"

namespace nokturn::text {
namespace {

TEST(AsciiFallback, CzechLettersLoseOnlyTheirAccents) {
  // The suffix turns each letter into one code page byte, so index i means the same letter in both
  // strings.
  const std::string_view accented = "ČčĎďĚěŇňŘřŠšŤťŮůÚúÝýŽžÁáÉéÍíÓóÄäÖöÜüĹĺĽľŔŕÔô"_k;
  const std::string_view plain = "CcDdEeNnRrSsTtUuUuYyZzAaEeIiOoAaOoUuLlLlRrOo";
  ASSERT_EQ(accented.size(), plain.size());
  for (std::size_t i = 0; i < accented.size(); ++i) {
    // Through an unsigned byte: accented letters lie above 0x7F and may be negative as a plain
    // char.
    EXPECT_EQ(AsciiFallback(static_cast<std::uint8_t>(accented[i])), plain[i]) << "letter " << i;
  }
}

TEST(AsciiFallback, FramesAndMarksKeepTheirShape) {
  struct Case {
    std::uint8_t b;
    char shown;
  };
  const Case cases[] = {{0xC4, '-'}, {0xCD, '='}, {0xB3, '|'}, {0xBA, '|'}, {0xDA, '+'}, {0xBC, '+'}, {0xC5, '+'},
                        {0xB1, '#'}, {0xDB, '#'}, {0xFE, '#'}, {0xF8, 'o'}, {0xAE, '<'}, {0xAF, '>'}, {0x0F, '*'},
                        {0x18, '^'}, {0x19, 'v'}, {0x10, '>'}, {0x00, ' '}, {0xFF, ' '}, {0xEC, '?'}};
  for (const Case& c : cases) EXPECT_EQ(AsciiFallback(c.b), c.shown) << std::hex << int(c.b);
}

TEST(AsciiFallback, EveryByteBecomesPrintableAscii) {
  for (int b = 0; b < 256; ++b) {
    const char shown = AsciiFallback(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(shown >= 0x20 && shown < 0x7F) << std::hex << b;
    // Printable ASCII must pass unchanged: 0x41 stays 'A'.
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(shown, static_cast<char>(b));
    }
  }
}

}  // namespace
}  // namespace nokturn::text
