// UTF-8 decoding takes each character in its shortest form only; the terminal's input, the batch
// tool's arguments and the source literals all go through it.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace nokturn::text {
namespace {

std::string Shown(std::string_view bytes) {
  std::string hex;
  for (const char c : bytes) hex += std::to_string(static_cast<unsigned char>(c)) + " ";
  return hex;
}

TEST(Utf8, DecodesEachCharacterInItsShortestFormOnly) {
  const struct {
    std::string_view bytes;
    Utf8Status status;
    char32_t c;
    std::size_t length;
  } cases[] = {
      {"A", Utf8Status::Ok, U'A', 1},
      {"\xC2\x80", Utf8Status::Ok, 0x80, 2},
      {"\xC3\xA9", Utf8Status::Ok, U'é', 2},
      {"\xE0\xA0\x80", Utf8Status::Ok, 0x800, 3},
      {"\xE2\x96\xA0", Utf8Status::Ok, U'■', 3},
      {"\xED\x9F\xBF", Utf8Status::Ok, 0xD7FF, 3},
      {"\xF0\x90\x80\x80", Utf8Status::Ok, 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", Utf8Status::Ok, 0x10FFFF, 4},
      {"\xC3\xA9x", Utf8Status::Ok, U'é', 2},  // what follows is not taken
      // Overlong forms, surrogates, past U+10FFFF, bytes that begin nothing.
      {"\xC0\x80", Utf8Status::Invalid, 0, 1},
      {"\xC1\x92", Utf8Status::Invalid, 0, 1},
      {"\xE0\x9F\xBF", Utf8Status::Invalid, 0, 1},
      {"\xF0\x8F\xBF\xBF", Utf8Status::Invalid, 0, 1},
      {"\xED\xA0\x80", Utf8Status::Invalid, 0, 1},
      {"\xF4\x90\x80\x80", Utf8Status::Invalid, 0, 1},
      {"\xF5\x80\x80\x80", Utf8Status::Invalid, 0, 1},
      {"\x80", Utf8Status::Invalid, 0, 1},
      {"\xFF", Utf8Status::Invalid, 0, 1},
      // A byte out of place before the end is invalid; the end itself only cuts it short.
      {"\xC3"
       "A",
       Utf8Status::Invalid, 0, 1},
      {"\xE2\x96"
       "A",
       Utf8Status::Invalid, 0, 1},
      {"\xC3", Utf8Status::Incomplete, 0, 1},
      {"\xE2\x96", Utf8Status::Incomplete, 0, 2},
      {"\xF0\x9F\x98", Utf8Status::Incomplete, 0, 3},
  };
  for (const auto& c : cases) {
    const Utf8Char got = DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(got.status, c.status) << Shown(c.bytes);
    EXPECT_EQ(got.length, c.length) << Shown(c.bytes);
    if (c.status == Utf8Status::Ok) {
      EXPECT_EQ(got.c, c.c) << Shown(c.bytes);
    }
  }
  EXPECT_EQ(DecodeUtf8("x\xC3\xA9", 1).c, U'é');
}

TEST(Utf8, WhatIsWrittenReadsBack) {
  for (const char32_t c : {U'\0', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xFFFF', U'\x10000', U'\x10FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, c);
    const Utf8Char got = DecodeUtf8(bytes, 0);
    EXPECT_EQ(got.status, Utf8Status::Ok) << static_cast<unsigned>(c);
    EXPECT_EQ(got.c, c);
    EXPECT_EQ(got.length, bytes.size()) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace nokturn::text
