/*
 * Drives ConsoleFont against an in-memory console that logs calls and keeps a font and a map, so
 * the tests can compare both the order of the calls and the state they leave behind. Loading only
 * reads from the console; selecting the Czech blocks changes it, and selecting the own blocks puts
 * the saved state back. The restore and reshow hooks take no argument, so they reach the
 * ConsoleFont through state shared outside the test. Each test declares the console before the
 * ConsoleFont, because ending a ConsoleFont can still call the console.
 */
#include "font/console_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "font/czech_font.h"
#include "text/code_page.h"

namespace nokturn::font {
namespace {

// A virtual console as the kernel keeps it: a font (32 rows per glyph), a Unicode map, and the
// calls made on it.
class FakeConsole final : public ConsoleDevice {
 public:
  // Equality covers the sizes, every font byte and the map pairs in order, so a restore that
  // merely reordered the map would count as a difference.
  struct State {
    unsigned width = 0, height = 0, count = 0;
    std::vector<unsigned char> font;
    std::vector<std::pair<unsigned short, unsigned short>> map;
    bool operator==(const State&) const = default;
  };

  FakeConsole() {
    // The console's own font: 512 glyphs of 8 by 14, each row a different byte.
    own.width = 8;
    own.height = 14;
    own.count = 512;
    // 512 * 32 = 16384 bytes; rows 14 to 31 of each glyph stay zero, since the glyphs are only 14
    // high.
    own.font.assign(512 * 32, 0);
    for (unsigned g = 0; g < 512; ++g)
      for (unsigned r = 0; r < 14; ++r) own.font[g * 32 + r] = static_cast<unsigned char>(g * 7 + r);
    // Three of the four pairs point past glyph 255 (300, 0x1C4 = 452 and 500), so they mean
    // something only while the 512-glyph font is loaded.
    own.map = {{0x41, 0x41}, {0x10C, 300}, {0x2500, 0x1C4}, {0x20AC, 500}};
    state = own;
  }

  bool IsVirtualConsole() noexcept override {
    calls.push_back("is console");
    return virtualConsole;
  }

  // For a read, width, height and charcount come in as the room the caller offers and go out as
  // the real size. Any other operation is taken as a set.
  bool FontOperation(console_font_op& op) noexcept override {
    if (op.op == KD_FONT_OP_GET) {
      calls.push_back("get font");
      // Offering room for 256 glyphs fails here while the 512-glyph font is loaded, and the
      // caller's fields stay untouched.
      if (failing.count("get font") || op.width < state.width || op.height < state.height ||
          op.charcount < state.count) {
        return false;
      }
      // Copies 32 rows per glyph whatever the height, so the caller's buffer needs 16384 bytes for
      // the own font even at 14 rows.
      std::copy(state.font.begin(), state.font.end(), op.data);
      op.width = state.width;
      op.height = state.height;
      op.charcount = state.count;
      return true;
    }
    // Logged before the failure check, so a refused call still shows up in the expected sequences.
    calls.push_back("set font " + std::to_string(op.width) + "x" + std::to_string(op.height) + " " +
                    std::to_string(op.charcount));
    if (failing.count("set font")) return false;
    state.width = op.width;
    state.height = op.height;
    state.count = op.charcount;
    // A row takes whole bytes: width 8 gives (8 + 7) / 8 = 1, so 256 glyphs take 256 * 32 * 1 =
    // 8192 bytes.
    state.font.assign(op.data, op.data + op.charcount * 32 * ((op.width + 7) / 8));
    return true;
  }

  // With room for 2 of 4 pairs, the first 2 are copied, entry_ct becomes 4 and the result is
  // false, which tells the caller how much room to bring.
  bool GetUnicodeMap(unimapdesc& desc) noexcept override {
    calls.push_back("get map");
    if (failing.count("get map")) return false;
    const auto size = static_cast<unsigned short>(state.map.size());
    for (unsigned short i = 0; i < size && i < desc.entry_ct; ++i) {
      desc.entries[i] = unipair{state.map[i].first, state.map[i].second};
    }
    // Must be worked out before entry_ct is overwritten with the real size, or it would be true
    // every time.
    const bool fits = size <= desc.entry_ct;
    desc.entry_ct = size;
    return fits;
  }

  bool ClearUnicodeMap() noexcept override {
    calls.push_back("clear map");
    if (failing.count("clear map")) return false;
    state.map.clear();
    return true;
  }

  // Appends to the map and replaces nothing, so pairs of the former font survive unless the map is
  // cleared first.
  bool AddToUnicodeMap(const unimapdesc& desc) noexcept override {
    calls.push_back("add map " + std::to_string(desc.entry_ct));
    if (failing.count("add map")) return false;
    for (unsigned short i = 0; i < desc.entry_ct; ++i) {
      state.map.emplace_back(desc.entries[i].unicode, desc.entries[i].fontpos);
    }
    return true;
  }

  // The glyph the console shows for character `c`: the last pair for it wins, as in the kernel.
  std::vector<unsigned char> GlyphShownFor(char32_t c) const {
    int position = -1;
    for (const auto& [unicode, fontpos] : state.map)
      if (unicode == c) position = fontpos;
    // An unmapped character, or one mapped past the loaded glyphs, gives an empty result that
    // cannot equal a real glyph.
    if (position < 0 || static_cast<unsigned>(position) >= state.count) return {};
    const auto first = state.font.begin() + position * 32;
    return {first, first + state.height};
  }

  bool virtualConsole = true;
  // Holds the bare operation names, without the sizes and counts that the log adds: "set font"
  // fails a set of any size.
  std::set<std::string> failing;
  State own;
  State state;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// The first three entries are the reads made by loading, the last three the changes made by
// selecting; tests cut the list at index 3.
const Calls kStartUp = {"is console", "get font", "get map", "set font 8x16 256", "clear map", "add map 256"};
const Calls kRestore = {"set font 8x14 512", "clear map", "add map 4"};

// Takes the first list by value, so the shared constants are not changed by the append.
Calls Joined(Calls first, const Calls& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST(ConsoleFontCalls, StartUpSavesTheFontAndMapThenLoadsCzechFontThenItsMap) {
  FakeConsole console;
  ConsoleFont font(console);
  font.LoadCzechFont();
  EXPECT_EQ(console.calls, Calls(kStartUp.begin(), kStartUp.begin() + 3));
  EXPECT_EQ(console.state, console.own) << "loading alone does not change the screen";
  font.SelectFontBlocks(kCzechFontBlocks);
  EXPECT_EQ(console.calls, kStartUp);
  EXPECT_TRUE(font.CzechFontShown());
}

TEST(ConsoleFontCalls, TheConsoleShowsCzechFontForEveryCharacterOfTheCodePage) {
  FakeConsole console;
  ConsoleFont font(console);
  font.LoadCzechFont();
  font.SelectFontBlocks(kCzechFontBlocks);
  ASSERT_EQ(console.state.width, 8u);
  ASSERT_EQ(console.state.height, 16u);
  ASSERT_EQ(console.state.count, 256u);
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const auto glyph = GlyphOf(byte);
    EXPECT_EQ(console.GlyphShownFor(text::UnicodeFromByte(byte)),
              std::vector<unsigned char>(glyph.begin(), glyph.end()))
        << "byte " << b;
    // The console keeps 32 rows for each glyph: the 16 below the glyph stay empty.
    for (int r = 16; r < 32; ++r) EXPECT_EQ(console.state.font[static_cast<std::size_t>(b * 32 + r)], 0) << b;
  }
  // Nothing of the console's own map is left to point at a glyph that is gone.
  for (const auto& [unicode, fontpos] : console.state.map) {
    // A leftover pair of the console's own map, such as 0x10C to 300, would be caught here.
    EXPECT_LT(fontpos, 256);
    EXPECT_NE(text::ByteFromUnicode(unicode), text::kNoByte) << "U+" << std::hex << unicode;
  }
}

TEST(ConsoleFontCalls, ShutdownGivesBackExactlyTheSavedFontAndMap) {
  FakeConsole console;
  ConsoleFont font(console);
  font.LoadCzechFont();
  font.SelectFontBlocks(kCzechFontBlocks);
  font.SelectFontBlocks(kOwnFontBlocks);
  EXPECT_EQ(console.calls, Joined(kStartUp, kRestore));
  EXPECT_EQ(console.state, console.own);
  EXPECT_FALSE(font.CzechFontShown());
  // A second selection of the own font must add no calls, hence the comparison of the log's length
  // alone.
  font.SelectFontBlocks(kOwnFontBlocks);
  EXPECT_EQ(console.calls.size(), kStartUp.size() + kRestore.size()) << "restored once";
}

TEST(ConsoleFontCalls, TheSignalHookRestoresOnceAndTheShutdownAfterItDoesNothingMore) {
  FakeConsole console;
  ConsoleFont font(console);
  font.LoadCzechFont();
  font.SelectFontBlocks(kCzechFontBlocks);
  RestoreConsoleFont();
  EXPECT_EQ(console.calls, Joined(kStartUp, kRestore));
  EXPECT_EQ(console.state, console.own);
  RestoreConsoleFont();
  font.SelectFontBlocks(kOwnFontBlocks);
  EXPECT_EQ(console.calls, Joined(kStartUp, kRestore));
}

TEST(ConsoleFontCalls, AfterAStopTheResumeHookShowsCzechFontAgainUntilShutdown) {
  FakeConsole console;
  ConsoleFont font(console);
  font.LoadCzechFont();
  font.SelectFontBlocks(kCzechFontBlocks);
  RestoreConsoleFont();  // the process stops
  ReshowCzechFont();     // and goes on
  // Showing the font again repeats only the three changes, from index 3 on; the saved font and map
  // are not read a second time.
  EXPECT_EQ(console.calls, Joined(Joined(kStartUp, kRestore), Calls(kStartUp.begin() + 3, kStartUp.end())));
  EXPECT_TRUE(font.CzechFontShown());
  font.SelectFontBlocks(kOwnFontBlocks);
  EXPECT_EQ(console.state, console.own);
  ReshowCzechFont();  // nothing comes back after the shutdown's restore
  EXPECT_FALSE(font.CzechFontShown());
  EXPECT_EQ(console.state, console.own);
}

TEST(ConsoleFontCalls, TheFontGoesBackWhenItsOwnerEndsWithCzechFontShown) {
  FakeConsole console;
  {
    // The inner scope ends the ConsoleFont while the console still exists, so the restore made at
    // its end can be checked.
    ConsoleFont font(console);
    font.LoadCzechFont();
    font.SelectFontBlocks(kCzechFontBlocks);
  }
  EXPECT_EQ(console.state, console.own);
  RestoreConsoleFont();  // the hook no longer reaches the ended owner
  EXPECT_EQ(console.calls, Joined(kStartUp, kRestore));
}

// A run in which the console's own font cannot be given back never changes it.
TEST(ConsoleFontCalls, NothingIsChangedWhereTheConsoleCannotBeRestored) {
  struct Case {
    const char* what;
    bool virtualConsole;
    const char* failing;
    Calls calls;
  };
  // Each row gets one step further than the one before, and its log ends at the step that stops
  // the run. After a refused set, neither the map calls nor a restore follow.
  const Case cases[] = {
      {"not a virtual console", false, "", {"is console"}},
      {"the font cannot be read", true, "get font", {"is console", "get font"}},
      {"the map cannot be read", true, "get map", {"is console", "get font", "get map"}},
      {"the font cannot be set", true, "set font", {"is console", "get font", "get map", "set font 8x16 256"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConsole console;
    console.virtualConsole = c.virtualConsole;
    if (*c.failing) console.failing.insert(c.failing);
    {
      ConsoleFont font(console);
      font.LoadCzechFont();
      font.SelectFontBlocks(kCzechFontBlocks);
      EXPECT_FALSE(font.CzechFontShown());
      RestoreConsoleFont();
      ReshowCzechFont();
      font.SelectFontBlocks(kOwnFontBlocks);
    }
    // Checked after the inner scope, so the calls made by both hooks, the shutdown and the end of
    // the ConsoleFont would all be seen.
    EXPECT_EQ(console.calls, c.calls);
    EXPECT_EQ(console.state, console.own);
  }
}

// With "-CS" the program neither loads nor selects: the shutdown path and the hooks stay away.
TEST(ConsoleFontCalls, WithoutLoadingNeitherShutdownNorTheHooksTouchTheConsole) {
  FakeConsole console;
  {
    ConsoleFont font(console);
    font.SelectFontBlocks(kCzechFontBlocks);
    RestoreConsoleFont();
    ReshowCzechFont();
    font.SelectFontBlocks(kOwnFontBlocks);
  }
  // Not even the question whether this is a virtual console may be asked without loading.
  EXPECT_TRUE(console.calls.empty());
}

TEST(ConsoleFontCalls, AMapThatFailsAfterTheFontWasSetIsStillRestored) {
  FakeConsole console;
  // The set succeeds and the map is cleared before this failure, so the screen has already changed
  // and the font must count as shown for the restore to happen.
  console.failing.insert("add map");
  ConsoleFont font(console);
  font.LoadCzechFont();
  font.SelectFontBlocks(kCzechFontBlocks);
  EXPECT_TRUE(font.CzechFontShown());
  // The restore adds a map too, so the failure has to be lifted first.
  console.failing.clear();
  font.SelectFontBlocks(kOwnFontBlocks);
  EXPECT_EQ(console.calls, Joined(kStartUp, kRestore));
  EXPECT_EQ(console.state, console.own);
}

TEST(ConsoleFontCalls, OnlyTheValuesOfTheTwoFontsSelectAnything) {
  FakeConsole console;
  ConsoleFont font(console);
  font.LoadCzechFont();
  // Tried both before and after the Czech font is selected: other values must neither show it nor
  // take it away, and the log stays equal to a plain start-up.
  for (const int value : {1, 4, 0x3F}) font.SelectFontBlocks(static_cast<std::uint8_t>(value));
  EXPECT_FALSE(font.CzechFontShown());
  font.SelectFontBlocks(kCzechFontBlocks);
  for (const int value : {1, 4, 0x3F}) font.SelectFontBlocks(static_cast<std::uint8_t>(value));
  EXPECT_TRUE(font.CzechFontShown());
  EXPECT_EQ(console.calls, kStartUp);
}

}  // namespace
}  // namespace nokturn::font
