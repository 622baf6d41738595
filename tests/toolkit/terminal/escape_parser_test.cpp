// The input path from bytes to key codes, as xterm, tmux, screen and the Linux console send them.
#include "toolkit/terminal/escape_parser.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

#include "support/key_names.h"
#include "toolkit/terminal/input_decoder.h"
#include "toolkit/terminal/key_table.h"

namespace nokturn::toolkit {
namespace {

using support::KeyName;
using support::KeyNames;

// Excerpts of the terminfo entries, keyed by capability name as the driver reads them.
const std::map<std::string, std::string> kXterm = {
    {"khome", "\x1bOH"},   {"kend", "\x1bOF"},     {"kf1", "\x1bOP"},      {"kf3", "\x1bOR"},
    {"kf11", "\x1b[23~"},  {"kf18", "\x1b[17;2~"}, {"kf51", "\x1b[1;3R"},  {"kIC5", "\x1b[2;5~"},
    {"kDC5", "\x1b[3;5~"}, {"kPRV5", "\x1b[5;5~"}, {"kNXT5", "\x1b[6;5~"}, {"kLFT5", "\x1b[1;5D"},
    {"kcbt", "\x1b[Z"},    {"kbs", "\x7f"}};
// No modified key is listed here, so the modified cases run with this entry depend on what the
// parser knows without terminfo.
const std::map<std::string, std::string> kScreen = {
    {"khome", "\x1b[1~"}, {"kend", "\x1b[4~"}, {"kf1", "\x1bOP"}, {"kf11", "\x1b[23~"}};
// The bytes for kf11 are the same as in the other two entries, but the numbering differs: here
// kf11 is Shift+F1, while for xterm it has no key code.
const std::map<std::string, std::string> kLinux = {{"khome", "\x1b[1~"}, {"kend", "\x1b[4~"}, {"kf1", "\x1b[[A"},
                                                   {"kf3", "\x1b[[C"},   {"kf6", "\x1b[17~"}, {"kf11", "\x1b[23~"},
                                                   {"kf16", "\x1b[29~"}, {"kf20", "\x1b[34~"}};

// Selects both the terminfo excerpt and the numbering of function keys above F10, which have to
// match for a key to decode correctly.
enum class Term { Xterm, Screen, Linux };

// Builds the configuration the way a driver would, with map lookups in place of terminfo. The
// numbering decides what high function keys mean. In the console's, Shift+Fn is kf(10 + n), so
// kf16 is Shift+F6; in xterm's, it is kf(12 + n), so kf18 is Shift+F6, and Alt+Fn is kf(48 + n),
// so kf51 is Alt+F3.
EscapeParserConfig ConfigFor(Term term) {
  EscapeParserConfig config;
  const auto& entry = term == Term::Xterm ? kXterm : term == Term::Screen ? kScreen : kLinux;
  AddTerminfoKeys(
      config.keys,
      [&entry](const char* name) -> const char* {
        const auto it = entry.find(name);
        // A null pointer says that the entry lacks the capability. The other pointer refers to a
        // string in a map at namespace scope, so it stays valid after the lambda returns.
        return it == entry.end() ? nullptr : it->second.c_str();
      },
      term == Term::Linux ? FunctionKeyNumbering::Console : FunctionKeyNumbering::Xterm);
  return config;
}

// Makes raw input readable in failure messages, with a space after each item: the bytes of Up, ESC
// [ A, come out as "ESC [ A ".
std::string Printable(std::string_view bytes) {
  std::string out;
  for (const char ch : bytes) {
    // Where char is signed, a byte such as 0xC4 would be negative and print as a long run of F
    // digits, too long for the buffer below.
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0x1B) {
      out += "ESC ";
    } else if (b < 0x20 || b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X ", b);
      out += hex;
    } else {
      out += ch;
      out += ' ';
    }
  }
  return out;
}

// Everything the bytes give once the escape delay has passed (and before a held mouse button
// would repeat).
std::deque<Event> Decode(std::string_view bytes, EscapeParserConfig config = ConfigFor(Term::Xterm),
                         std::function<std::uint8_t()> consoleModifiers = {}) {
  // Each call has a decoder of its own, so no half sequence or held button carries over from one
  // case to the next. An empty consoleModifiers means there is no console to ask about held keys.
  InputDecoder decoder(std::move(config), std::move(consoleModifiers));
  std::deque<Event> events;
  decoder.feed(bytes, 1000, events);
  // Input arrives at 1000, and the clock then moves on once. The step has to be longer than the
  // escape delay, or an unfinished sequence would still be pending when the events are returned.
  decoder.timePassed(1000 + MouseTracker::kAutoDelayMs - 1, events);
  return events;
}

// One input and the single key it must give. The bytes end at the first NUL, so a key sent as a
// zero byte cannot be written as a case; state is compared whole, not as a mask.
struct KeyCase {
  Term term;
  const char* bytes;
  KeyCode key;
  std::uint16_t state;
};

class KeySequences : public testing::TestWithParam<KeyCase> {};

TEST_P(KeySequences, GiveOneKeyCode) {
  const KeyCase& c = GetParam();
  const auto events = Decode(c.bytes, ConfigFor(c.term));
  // Stops the case here when nothing was decoded, because indexing an empty deque below would be
  // undefined.
  ASSERT_EQ(events.size(), 1u) << Printable(c.bytes);
  EXPECT_EQ(events[0].what, evKeyDown) << Printable(c.bytes);
  EXPECT_EQ(events[0].keyDown.keyCode, c.key)
      << Printable(c.bytes) << "gave " << KeyName(events[0].keyDown.keyCode) << ", not " << KeyName(c.key);
  // The state is checked as well because some modified keys keep their plain code: Shift+Up is
  // kbUp, and only kbShift in the state tells it from Up.
  EXPECT_EQ(events[0].keyDown.controlKeyState, c.state) << Printable(c.bytes);
}

constexpr std::uint16_t S = kbShift, C = kbCtrlShift, A = kbAltShift;

// The modifier parameter is one plus a mask of Shift 1, Alt 2, Ctrl 4 and Meta 8, with Meta
// counted as Alt. So ESC [ 1 ; 6 C has 6 - 1 = 5, Ctrl and Shift: the key code follows Ctrl, and
// Shift shows only in the state. The two forms that carry a character code, 27;5;113~ and 115;5u,
// name 'q' and 's', and must give the same keys as the control bytes 0x11 and 0x13.
INSTANTIATE_TEST_SUITE_P(
    Xterm, KeySequences,
    testing::Values(KeyCase{Term::Xterm, "\x1bOP", kbF1, 0}, KeyCase{Term::Xterm, "\x1bOQ", kbF2, 0},
                    KeyCase{Term::Xterm, "\x1bOR", kbF3, 0}, KeyCase{Term::Xterm, "\x1b[15~", kbF5, 0},
                    KeyCase{Term::Xterm, "\x1b[17~", kbF6, 0}, KeyCase{Term::Xterm, "\x1b[21~", kbF10, 0},
                    KeyCase{Term::Xterm, "\x1b[17;2~", kbShiftF6, S}, KeyCase{Term::Xterm, "\x1b[1;3R", kbAltF3, A},
                    KeyCase{Term::Xterm, "\x1b[1;5P", kbCtrlF1, C}, KeyCase{Term::Xterm, "\x1bOH", kbHome, 0},
                    KeyCase{Term::Xterm, "\x1bOF", kbEnd, 0}, KeyCase{Term::Xterm, "\x1b[H", kbHome, 0},
                    KeyCase{Term::Xterm, "\x1b[F", kbEnd, 0}, KeyCase{Term::Xterm, "\x1b[A", kbUp, 0},
                    KeyCase{Term::Xterm, "\x1bOB", kbDown, 0}, KeyCase{Term::Xterm, "\x1b[5~", kbPgUp, 0},
                    KeyCase{Term::Xterm, "\x1b[6~", kbPgDn, 0}, KeyCase{Term::Xterm, "\x1b[2~", kbIns, 0},
                    KeyCase{Term::Xterm, "\x1b[3~", kbDel, 0}, KeyCase{Term::Xterm, "\x1b[2;5~", kbCtrlIns, C},
                    KeyCase{Term::Xterm, "\x1b[2;2~", kbShiftIns, S}, KeyCase{Term::Xterm, "\x1b[3;2~", kbShiftDel, S},
                    KeyCase{Term::Xterm, "\x1b[3;5~", kbCtrlDel, C}, KeyCase{Term::Xterm, "\x1b[1;5D", kbCtrlLeft, C},
                    KeyCase{Term::Xterm, "\x1b[1;5C", kbCtrlRight, C}, KeyCase{Term::Xterm, "\x1b[5;5~", kbCtrlPgUp, C},
                    KeyCase{Term::Xterm, "\x1b[6;5~", kbCtrlPgDn, C}, KeyCase{Term::Xterm, "\x1b[1;5H", kbCtrlHome, C},
                    KeyCase{Term::Xterm, "\x1b[1;5F", kbCtrlEnd, C}, KeyCase{Term::Xterm, "\x1b[1;2A", kbUp, S},
                    KeyCase{Term::Xterm, "\x1b[1;2B", kbDown, S}, KeyCase{Term::Xterm, "\x1b[1;2D", kbLeft, S},
                    KeyCase{Term::Xterm, "\x1b[1;2H", kbHome, S}, KeyCase{Term::Xterm, "\x1b[6;2~", kbPgDn, S},
                    KeyCase{Term::Xterm, "\x1b[1;6C", kbCtrlRight, S | C}, KeyCase{Term::Xterm, "\x1b[1;9D", kbLeft, A},
                    KeyCase{Term::Xterm, "\x1b[Z", kbShiftTab, S}, KeyCase{Term::Xterm, "\x1b[27;5;113~", kbCtrlQ, C},
                    KeyCase{Term::Xterm, "\x1b[115;5u", kbCtrlS, C}, KeyCase{Term::Xterm, "\x1bOM", kbEnter, 0}));

// rxvt's own forms of Home, End and the modified keys.
INSTANTIATE_TEST_SUITE_P(
    Rxvt, KeySequences,
    testing::Values(KeyCase{Term::Xterm, "\x1b[7~", kbHome, 0}, KeyCase{Term::Xterm, "\x1b[8~", kbEnd, 0},
                    KeyCase{Term::Xterm, "\x1b[2^", kbCtrlIns, C}, KeyCase{Term::Xterm, "\x1b[3$", kbShiftDel, S},
                    KeyCase{Term::Xterm, "\x1b[5^", kbCtrlPgUp, C}, KeyCase{Term::Xterm, "\x1bOd", kbCtrlLeft, C},
                    KeyCase{Term::Xterm, "\x1b[c", kbRight, S}, KeyCase{Term::Xterm, "\x1b[11~", kbF1, 0},
                    KeyCase{Term::Xterm, "\x1b[29~", kbShiftF6, S}));

INSTANTIATE_TEST_SUITE_P(
    ControlAndAlt, KeySequences,
    testing::Values(KeyCase{Term::Xterm, "\x11", kbCtrlQ, C}, KeyCase{Term::Xterm, "\x13", kbCtrlS, C},
                    KeyCase{Term::Xterm, "\x03", kbCtrlC, C}, KeyCase{Term::Xterm, "\x1a", kbCtrlZ, C},
                    KeyCase{Term::Xterm, "\x0b", kbCtrlK, C}, KeyCase{Term::Xterm, "\x19", kbCtrlY, C},
                    KeyCase{Term::Xterm, "\x01", kbCtrlA, C}, KeyCase{Term::Xterm, "\x0a", kbCtrlJ, C},
                    KeyCase{Term::Xterm, "\x7f", kbBack, 0}, KeyCase{Term::Xterm, "\x08", kbBack, 0},
                    KeyCase{Term::Xterm, "\t", kbTab, 0}, KeyCase{Term::Xterm, "\r", kbEnter, 0},
                    KeyCase{Term::Xterm, "\x1bx", kbAltX, A}, KeyCase{Term::Xterm, "\x1bX", kbAltX, A},
                    KeyCase{Term::Xterm,
                            "\x1b"
                            "1",
                            kbAlt1, A},
                    KeyCase{Term::Xterm,
                            "\x1b"
                            "9",
                            kbAlt9, A},
                    KeyCase{Term::Xterm, "\x1b\x7f", kbAltBack, A}, KeyCase{Term::Xterm, "\x1b\x08", kbAltBack, A},
                    KeyCase{Term::Xterm, "\x1b ", kbAltSpace, A}, KeyCase{Term::Xterm, "\x1b-", kbAltMinus, A},
                    KeyCase{Term::Xterm, "\x1b\x1b[A", kbUp, A}, KeyCase{Term::Xterm, "\x1b\x1bOR", kbAltF3, A}));

// tmux and screen (TERM=screen, tmux-256color) send Home and End as ESC [ 1 ~ and ESC [ 4 ~,
// and modified keys as xterm does, which their terminfo entries do not name.
INSTANTIATE_TEST_SUITE_P(
    TmuxAndScreen, KeySequences,
    testing::Values(KeyCase{Term::Screen, "\x1b[1~", kbHome, 0}, KeyCase{Term::Screen, "\x1b[4~", kbEnd, 0},
                    KeyCase{Term::Screen, "\x1b[1;5H", kbCtrlHome, C}, KeyCase{Term::Screen, "\x1b[2;5~", kbCtrlIns, C},
                    KeyCase{Term::Screen, "\x1b[3;2~", kbShiftDel, S},
                    KeyCase{Term::Screen, "\x1b[17;2~", kbShiftF6, S}, KeyCase{Term::Screen, "\x1b[1;3R", kbAltF3, A},
                    KeyCase{Term::Screen, "\x1b[1;5D", kbCtrlLeft, C},
                    KeyCase{Term::Screen, "\x1b[5;5~", kbCtrlPgUp, C}, KeyCase{Term::Screen, "\x1bOP", kbF1, 0},
                    KeyCase{Term::Screen, "\x1b[1;2C", kbRight, S}));

// The Linux console: its own F1 to F5, F16 for Shift+F6, and xterm's sequences arriving over ssh.
INSTANTIATE_TEST_SUITE_P(
    LinuxConsole, KeySequences,
    testing::Values(KeyCase{Term::Linux, "\x1b[[A", kbF1, 0}, KeyCase{Term::Linux, "\x1b[[C", kbF3, 0},
                    KeyCase{Term::Linux, "\x1b[[E", kbF5, 0}, KeyCase{Term::Linux, "\x1b[17~", kbF6, 0},
                    KeyCase{Term::Linux, "\x1b[29~", kbShiftF6, S}, KeyCase{Term::Linux, "\x1b[23~", kbShiftF1, S},
                    KeyCase{Term::Linux, "\x1b[34~", kbShiftF10, S}, KeyCase{Term::Linux, "\x1b[1~", kbHome, 0},
                    KeyCase{Term::Linux, "\x1b[4~", kbEnd, 0}, KeyCase{Term::Linux, "\x1b[3;5~", kbCtrlDel, C},
                    KeyCase{Term::Linux, "\x1b[17;2~", kbShiftF6, S}));

// The Linux console can send the same bytes with and without a modifier held, so the decoder takes
// the missing part from the callback. ESC [ 2 ~ becomes Ctrl+Ins, Shift+Ins or plain Ins depending
// on its answer alone.
TEST(ConsoleModifiers, AreAskedForKeysThatCameWithoutThem) {
  struct Case {
    const char* bytes;
    std::uint8_t held;
    KeyCode key;
  };
  const Case cases[] = {
      {"\x1b[2~", kModCtrl, kbCtrlIns},   {"\x1b[2~", kModShift, kbShiftIns}, {"\x1b[2~", 0, kbIns},
      {"\x1b[3~", kModShift, kbShiftDel}, {"\x1b[3~", kModCtrl, kbCtrlDel},   {"\x1b[D", kModCtrl, kbCtrlLeft},
      {"\x1b[6~", kModCtrl, kbCtrlPgDn},  {"\x1b[[C", kModAlt, kbAltF3},      {"\t", kModShift, kbShiftTab},
  };
  for (const Case& c : cases) {
    const auto events = Decode(c.bytes, ConfigFor(Term::Linux), [&c] { return c.held; });
    ASSERT_EQ(events.size(), 1u) << Printable(c.bytes);
    EXPECT_EQ(events[0].keyDown.keyCode, c.key) << Printable(c.bytes) << " held " << int(c.held) << " gave "
                                                << KeyName(events[0].keyDown.keyCode) << ", not " << KeyName(c.key);
  }
  // Letters already carry their case and control: the console is not asked.
  const auto events = Decode("a", ConfigFor(Term::Linux), [] { return kModCtrl; });
  ASSERT_EQ(events.size(), 1u);
  // The callback reports Ctrl, so an unchanged 'a' shows that its answer has no effect on letters.
  // The number of calls is not checked.
  EXPECT_EQ(events[0].keyDown.keyCode, 'a') << KeyName(events[0].keyDown.keyCode);
}

// Drives the parser without the decoder, so that its deadline can be read. The caller supplies the
// time, which lets the test hit the exact millisecond without sleeping.
TEST(EscapeDelay, LoneEscIsEscOnlyAfterTheDelay) {
  std::vector<TermInput> out;
  EscapeParserConfig config;
  config.escDelayMs = 50;
  EscapeParser parser(config);
  parser.feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  // The deadline is the arrival time plus the delay, 1000 + 50, and it is inclusive: 1049 gives
  // nothing and 1050 gives Esc.
  EXPECT_EQ(parser.deadline(), 1050);
  parser.timePassed(1049, out);
  EXPECT_TRUE(out.empty());
  parser.timePassed(1050, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, TermKey::Esc);
  // With nothing pending the deadline is -1, which cannot be confused with a real time.
  EXPECT_EQ(parser.deadline(), -1);
}

// The default delay puts the border between 49 and 50 ms: a gap of 50 is already two keys.
TEST(EscapeDelay, DecidesWhetherEscAndAKeyAreAltWithTheKey) {
  struct Case {
    std::int64_t gapMs;
    std::vector<KeyCode> keys;
  };
  for (const Case& c : {Case{10, {kbAltX}}, Case{49, {kbAltX}}, Case{50, {kbEsc, 'x'}}, Case{400, {kbEsc, 'x'}}}) {
    InputDecoder decoder(EscapeParserConfig{});
    std::deque<Event> events;
    decoder.feed("\x1b", 0, events);
    // No timePassed comes between the two reads, so feed itself has to settle an expired ESC
    // before it looks at the new byte. Otherwise a program that was busy for 400 ms would see
    // Alt+X instead of Esc and x.
    decoder.feed("x", c.gapMs, events);
    decoder.timePassed(10000, events);
    std::vector<KeyCode> got;
    for (const Event& e : events) got.push_back(e.keyDown.keyCode);
    EXPECT_EQ(got, c.keys) << "gap " << c.gapMs << " gave " << KeyNames(got);
  }
}

TEST(EscapeDelay, FollowsTheConfiguredDelay) {
  EscapeParserConfig config;
  config.escDelayMs = 200;
  InputDecoder decoder(config);
  std::deque<Event> events;
  decoder.feed("\x1b", 0, events);
  // 150 ms is past the default delay, so an event here would mean that the configured 200 was
  // ignored.
  decoder.timePassed(150, events);
  EXPECT_TRUE(events.empty());
  decoder.feed("f", 180, events);
  // Alt+F comes straight from feed: once the second byte has arrived in time, there is nothing
  // left to wait for.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].keyDown.keyCode, kbAltF) << KeyName(events[0].keyDown.keyCode);
}

TEST(EscapeDelay, AltWithTheSequenceIntroducersIsNotLost) {
  // ESC O and ESC [ alone are Alt+O and Alt+[ once nothing follows.
  auto events = Decode("\x1bO");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].keyDown.keyCode, kbAltO) << KeyName(events[0].keyDown.keyCode);
  events = Decode("\x1b[");
  ASSERT_EQ(events.size(), 1u);
  // Alt+[ keeps the plain character as its key code, and Alt is found only in the state, unlike
  // Alt+O above.
  EXPECT_EQ(events[0].keyDown.keyCode, '[');
  EXPECT_EQ(events[0].keyDown.controlKeyState, kbAltShift);
}

// Cuts one stream at every position between two bytes, so each half sequence, half mouse report
// and half UTF-8 character has to survive until the next read.
TEST(SplitReads, SequencesAndCharactersCutByTheReadArriveWhole) {
  const std::string whole =
      "\x1b[1;5D"
      "\x1b[<0;3;4M"
      "\xc4\x8d"
      "\x1b[[C"
      "\x1bOH";
  // The mouse report gives no key and is counted apart; C4 8D is U+010D, which is 0x87 in the code
  // page.
  const std::vector<KeyCode> expected = {kbCtrlLeft, 0x87, kbF3, kbHome};
  for (std::size_t cut = 1; cut < whole.size(); ++cut) {
    InputDecoder decoder(ConfigFor(Term::Linux));
    std::deque<Event> events;
    decoder.feed(whole.substr(0, cut), 0, events);
    // The clock moves between the reads, but not past the delay, so the unfinished part must be
    // kept and not given out as Alt with a key or dropped.
    decoder.timePassed(10, events);  // within the delay
    decoder.feed(whole.substr(cut), 20, events);
    decoder.timePassed(1000, events);
    std::vector<KeyCode> keys;
    int mouse = 0;
    // The button is never released, so the loop picks out key and press events and passes over
    // anything else the held button may cause.
    for (const Event& e : events) {
      if (e.what == evKeyDown) keys.push_back(e.keyDown.keyCode);
      if (e.what == evMouseDown) ++mouse;
    }
    EXPECT_EQ(keys, expected) << "cut after " << cut << " gave " << KeyNames(keys);
    EXPECT_EQ(mouse, 1) << "cut after " << cut;
  }
}

// Covers complete sequences without a meaning and ones that never end. Both must vanish, since
// typing their tail into a document would be worse than losing a key. The unfinished ones go when
// the delay runs out, unlike a bare ESC [, which then becomes Alt+[.
TEST(UnknownSequences, AreSwallowedWholeAndNeverTyped) {
  const char* cases[] = {
      "\x1b[99~",       // no such key
      "\x1b[?1;2c",     // a device-attributes answer
      "\x1b[200~",      // a paste bracket
      "\x1b[1;2;3;4X",  // unknown final byte
      "\x1b[E",         // keypad 5
      "\x1b[23~",       // F11 (xterm): no key code
      "\x1b[[Z",        // console form, unknown letter
      "\x1b[<1;2X",     // a broken mouse report
      "\x1b[12:3u",     // sub-parameters
      "\x1bOz",         // unknown SS3
      "\x1b[1;5",       // cut short, never finished
      "\x1b[<0;10",     // a mouse report cut short
  };
  for (const char* bytes : cases) {
    auto events = Decode(std::string(bytes) + "", ConfigFor(Term::Xterm));
    EXPECT_TRUE(events.empty()) << Printable(bytes) << " gave " << events.size() << " events";
    // What follows an unknown sequence arrives as itself.
    if (std::string_view(bytes) == "\x1b[1;5" || std::string_view(bytes) == "\x1b[<0;10") continue;
    // The two unfinished inputs are left out because 'q' would be their final byte: ESC [ 1 ; 5 q
    // is one complete sequence and gives nothing.
    events = Decode(std::string(bytes) + "q", ConfigFor(Term::Xterm));
    ASSERT_EQ(events.size(), 1u) << Printable(bytes);
    EXPECT_EQ(events[0].keyDown.keyCode, 'q') << Printable(bytes) << "gave " << KeyName(events[0].keyDown.keyCode);
  }
}

TEST(UnknownSequences, AnOverlongSequenceIsSwallowedToItsEndAcrossReads) {
  // 2 + 100 + 3 = 105 bytes, with the final '~' as the place where typing may start again.
  const std::string overlong = "\x1b[" + std::string(100, '1') + ";5~";
  // A cut at 0 makes the first read empty, 10 and 70 fall among the digits, and 101 leaves one
  // digit and the ending for the second read. The parser must remember between reads that it is
  // discarding.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{70}, std::size_t{101}}) {
    InputDecoder decoder(EscapeParserConfig{});
    std::deque<Event> events;
    decoder.feed(overlong.substr(0, cut), 0, events);
    decoder.feed(overlong.substr(cut) + "q", 1, events);
    decoder.timePassed(1000, events);
    // Exactly one event: a parser that gave up at its limit would let the remaining digits through
    // as typed text.
    ASSERT_EQ(events.size(), 1u) << "cut after " << cut;
    EXPECT_EQ(events[0].keyDown.keyCode, 'q') << "cut after " << cut << " gave " << KeyName(events[0].keyDown.keyCode);
  }
}

TEST(UnknownSequences, ABrokenSequenceGivesBackWhatFollows) {
  // A control byte cannot be inside a sequence: the sequence ends there and the byte counts.
  auto events = Decode("\x1b[1;\x11");
  // One event also means that the abandoned ESC [ 1 ; leaves no keys of its own.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].keyDown.keyCode, kbCtrlQ) << KeyName(events[0].keyDown.keyCode);
}

// Follows characters from UTF-8 to code point to code page byte: C5 98 is 0x158, Ř, and gives
// 0x9E. Bad or unmapped input gives no key at all, not a substitute, but a valid byte after a
// broken character still counts, as the 'x' after a lone C4 does.
TEST(TypedCharacters, Utf8BecomesTheKamenickyByte) {
  struct Case {
    const char* bytes;
    std::vector<KeyCode> keys;
  };
  const Case cases[] = {
      {"a", {'a'}},
      {"\xc4\x8d", {0x87}},                // č
      {"\xc5\x98", {0x9E}},                // Ř
      {"\xc5\xaf\xc3\xa1", {0x96, 0xA0}},  // ů á
      {"\xc2\xb0", {0xF8}},                // °
      {"\xe2\x96\xa0", {0xFE}},            // ■
      {"\xc2\xa7", {0xAD}},                // § is typed as its byte above 0x20
      {"\xe2\x82\xac", {}},                // € is not in the code page
      {"\xe2\x98\xba", {}},                // ☺ is a picture, never typed
      {"\xff", {}},                        // not UTF-8
      {"\xc0\xaf", {}},                    // overlong
      {"\xed\xa0\x80", {}},                // a surrogate
      {"\xc4x", {'x'}},                    // lead byte without its continuation
      {"\x8d"
       "b",
       {'b'}},                   // continuation without a lead byte
      {"\xf4\x90\x80\x80", {}},  // past U+10FFFF
      {"\x1b\xc4\x8d", {0x87}},  // Alt+č types č
  };
  for (const Case& c : cases) {
    std::vector<KeyCode> got;
    for (const Event& e : Decode(c.bytes)) got.push_back(e.keyDown.keyCode);
    EXPECT_EQ(got, c.keys) << Printable(c.bytes) << "gave " << KeyNames(got);
  }
}

TEST(TypedCharacters, SingleByteTerminalsGoThroughTheLocaleTable) {
  EscapeParserConfig config;
  config.utf8 = false;
  // The table holds the upper 128 bytes only, so byte 0xE8 is entry 0x68. It gives a Unicode
  // character, which then goes to the code page like any other: 0xE8 to č to 0x87.
  config.upperHalf[0xE8 - 0x80] = U'č';  // ISO 8859-2
  config.upperHalf[0xA9 - 0x80] = U'Š';
  std::vector<KeyCode> got;
  for (const Event& e : Decode("\xe8\xa9\xf0z", config)) got.push_back(e.keyDown.keyCode);
  EXPECT_EQ(got, (std::vector<KeyCode>{0x87, 0x9B, 'z'})) << KeyNames(got);  // 0xF0 has no character: ignored
}

// Reports count columns and rows from 1, events from 0, so 10;5 becomes {9, 4}. The low bits of
// the first number give the button, 4 adds Shift, 16 adds Ctrl, and 64 and 65 are the wheel up and
// down. A final M is a press and m a release. The older form has three bytes after ESC [ M, each
// raised by 32: a space is button 0, '!' is position 1 and '#' is 3, a release.
TEST(MouseReports, SgrReportsGiveMouseEvents) {
  struct Case {
    const char* bytes;
    std::uint16_t what;
    Point where;
    std::uint8_t buttons;
    int wheel;
    std::uint16_t state;
  };
  const Case cases[] = {
      {"\x1b[<0;10;5M", evMouseDown, {9, 4}, mbLeftButton, 0, 0},
      {"\x1b[<2;1;1M", evMouseDown, {0, 0}, mbRightButton, 0, 0},
      {"\x1b[<1;80;25M", evMouseDown, {79, 24}, mbMiddleButton, 0, 0},
      {"\x1b[<0;10;5m", evMouseUp, {9, 4}, 0, 0, 0},
      {"\x1b[<64;3;4M", evMouseWheel, {2, 3}, 0, -1, 0},
      {"\x1b[<65;3;4M", evMouseWheel, {2, 3}, 0, 1, 0},
      {"\x1b[<16;1;2M", evMouseDown, {0, 1}, mbLeftButton, 0, kbCtrlShift},
      {"\x1b[<4;1;2M", evMouseDown, {0, 1}, mbLeftButton, 0, kbShift},
      {"\x1b[<0;300;200M", evMouseDown, {299, 199}, mbLeftButton, 0, 0},
      {"\x1b[M !!", evMouseDown, {0, 0}, mbLeftButton, 0, 0},  // the older report
      {"\x1b[M#!!", evMouseUp, {0, 0}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto events = Decode(c.bytes);
    // A press gives one event here because Decode stops short of the first repeat. A release is
    // reported even though this decoder never saw the press.
    ASSERT_EQ(events.size(), 1u) << Printable(c.bytes);
    const Event& e = events[0];
    EXPECT_EQ(e.what, c.what) << Printable(c.bytes);
    EXPECT_EQ(e.mouse.where, c.where) << Printable(c.bytes);
    EXPECT_EQ(e.mouse.buttons, c.buttons) << Printable(c.bytes);
    EXPECT_EQ(e.mouse.wheel, c.wheel) << Printable(c.bytes);
    EXPECT_EQ(e.mouse.controlKeyState, c.state) << Printable(c.bytes);
  }
}

// Motion adds 32 to the button number, so 32 is a move with the left button down. All four reports
// arrive in one read, and each must give its own event, with no moves merged.
TEST(MouseReports, DragKeepsTheButtonHeld) {
  const auto events = Decode("\x1b[<0;5;5M\x1b[<32;6;5M\x1b[<32;7;6M\x1b[<0;7;6m");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].what, evMouseMove);
  EXPECT_EQ(events[1].mouse.buttons, mbLeftButton);
  EXPECT_EQ(events[2].mouse.where, (Point{6, 5}));
  EXPECT_EQ(events[3].what, evMouseUp);
  EXPECT_EQ(events[3].mouse.buttons, 0);
}

}  // namespace
}  // namespace nokturn::toolkit
