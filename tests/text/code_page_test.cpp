#include "text/code_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace nokturn::text {
namespace {

// The table against the code page as the screen shows it, read from the shipped description.
TEST(CodePage, EveryByteShowsTheCharacterOfTheTable) {
  std::ifstream in(NOKTURN_SOURCE_DIR "tests/text/kamenicky.tsv");
  ASSERT_TRUE(in) << "kamenicky.tsv missing";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.rfind("0x", 0) != 0) continue;
    std::istringstream fields(line);
    std::string byteText, codeText;
    fields >> byteText >> codeText;
    const auto b = static_cast<std::uint8_t>(std::stoul(byteText, nullptr, 16));
    const auto c = static_cast<char32_t>(std::stoul(codeText.substr(2), nullptr, 16));
    EXPECT_EQ(UnicodeFromByte(b), c) << byteText;
    ++rows;
  }
  EXPECT_EQ(rows, 256);
}

TEST(CodePage, EveryCharacterLeadsBackToItsByte) {
  for (int b = 0x20; b < 256; ++b) {
    EXPECT_EQ(ByteFromUnicode(UnicodeFromByte(static_cast<std::uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(ByteFromUnicode(U'§'), 0xAD);          // shown twice: the byte above 0x20 wins
  EXPECT_EQ(ByteFromUnicode(U'☼'), 0x0F);          // a picture still has its byte for literals
  EXPECT_EQ(TypedByteFromUnicode(U'☼'), kNoByte);  // but is never typed
  EXPECT_EQ(TypedByteFromUnicode(U'ř'), 0xA9);
  EXPECT_EQ(ByteFromUnicode(U'€'), kNoByte);
}

TEST(CodePage, LiteralsBecomeKamenickyBytes) {
  constexpr std::string_view text = "Čč ěř šž ů ■°"_k;
  EXPECT_EQ(text, std::string_view("\x80\x87\x20\x88\xA9\x20\xA8\x91\x20\x96\x20\xFE\xF8"));
  EXPECT_EQ("\r\x03Není"_k, std::string_view("\r\x03"
                                             "Nen\xA1"));
}

TEST(CodePage, Utf8OutputKeepsLineEndsAndConvertsLetters) {
  EXPECT_EQ(Utf8FromKamenicky("Hvězda\r\n\t■"_k), "Hvězda\r\n\t■");
}

// The batch tool reads star names this way: UTF-8 as the literals are written, in its one
// shortest form.
TEST(CodePage, Utf8InputBecomesKamenickyBytesOrIsRefused) {
  const struct {
    std::string_view utf8;
    bool read;
    std::string_view bytes;
  } cases[] = {
      {"BETA Per", true, "BETA Per"},
      {"Hvězda ■", true, "Hv\x88zda \xFE"},
      {"\r☼", true, "\r\x0F"},  // ASCII control bytes as they are, pictures as their bytes
      {"", true, ""},
      {"€", false, ""},              // outside the code page
      {"\xC1\x92Z Cas", false, ""},  // an overlong R
      {"Hv\xC4", false, ""},         // cut short
  };
  for (const auto& c : cases) {
    std::string bytes = "old";
    EXPECT_EQ(KamenickyFromUtf8(c.utf8, bytes), c.read) << c.utf8;
    if (c.read) {
      EXPECT_EQ(bytes, c.bytes) << c.utf8;
    }
  }
}

}  // namespace
}  // namespace nokturn::text
