// The terminal's input bytes as keys, characters and mouse reports. EscapeParser is a pure state
// machine: it is fed the bytes as they are read, with the time they came, and is told when time
// passes without input. It knows nothing of the terminal itself, so it runs the same in tests and
// under the fuzzer.
//
// What it accepts:
// - control bytes: Ctrl+letters, Tab (0x09), Enter (CR), Backspace (0x7F and 0x08), Esc;
// - escape sequences, CSI (ESC [) and SS3 (ESC O): first looked up whole in the KeyTable, then
//   decoded by their numbers as xterm, rxvt, tmux and screen send them (ESC [ 2 ; 5 ~ is Ctrl+Ins:
//   the second parameter minus one is a bit set of Shift 1, Alt 2, Ctrl 4); the Linux console's
//   ESC [ [ A to E; SGR mouse reports (ESC [ < b ; x ; y M or m) and the older ESC [ M b x y;
// - ESC before a key or a sequence: that key with Alt;
// - ESC alone: Esc, once escDelayMs pass without another byte;
// - characters: UTF-8, or single bytes through the locale's table when the terminal is not UTF-8.
// An escape sequence that decodes to nothing is swallowed whole and never typed as text, and so
// are invalid UTF-8 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/terminal/key_normaliser.h"
#include "toolkit/terminal/key_table.h"

namespace nokturn::toolkit {

// A mouse report as the terminal sends it, cells counted from 0.
struct MouseReport {
  enum class Action : std::uint8_t { Press, Release, Motion, Wheel };
  Action action = Action::Press;
  int button = 0;  // 0 left, 1 middle, 2 right, -1 none (motion without a button)
  int wheel = 0;   // Wheel: -1 up, +1 down
  int x = 0;
  int y = 0;
  std::uint8_t modifiers = 0;  // kModShift, kModAlt, kModCtrl
};

struct TermInput {
  enum class Kind : std::uint8_t { Key, Char, Mouse };
  Kind kind = Kind::Key;
  TermKey key = TermKey::None;  // Kind::Key
  char32_t ch = 0;              // Kind::Char: the character, a-z for a control letter
  std::uint8_t modifiers = 0;   // Key and Char
  MouseReport mouse;            // Kind::Mouse
};

struct EscapeParserConfig {
  KeyTable keys = BuiltInKeyTable();
  int escDelayMs = 50;
  bool utf8 = true;
  // Without UTF-8: the character of each byte 0x80-0xFF in the terminal's charset, 0 for none.
  std::array<char32_t, 128> upperHalf{};
};

class EscapeParser {
 public:
  explicit EscapeParser(EscapeParserConfig config);

  // Takes the bytes read at nowMs (a monotonic clock in milliseconds) and appends what they
  // complete to `out`. A sequence cut short by the end of the read waits for the next one.
  void feed(std::string_view bytes, std::int64_t nowMs, std::vector<TermInput>& out);
  // Tells the parser the time; what has waited escDelayMs or longer for more bytes is decided:
  // a lone ESC becomes Esc, ESC [ and ESC O become Alt+[ and Alt+O, a sequence cut short and an
  // unfinished UTF-8 character are dropped.
  void timePassed(std::int64_t nowMs, std::vector<TermInput>& out);
  // When timePassed has something to decide, or -1 when nothing is waiting.
  std::int64_t deadline() const;

 private:
  // Overlong: a sequence too long to be a key was dropped unfinished, in its parameters or its
  // intermediate bytes; the rest of it is skipped.
  enum class Step { Done, NeedMore, OverlongInParameters, OverlongInIntermediates };
  enum class Skip { None, Parameters, Intermediates };
  Step parseOne(std::string_view s, bool final, std::size_t& used, std::vector<TermInput>& out) const;
  Step parseSequence(std::string_view s, std::size_t start, bool final, std::uint8_t alt, std::size_t& used,
                     std::vector<TermInput>& out) const;
  Step parsePlain(std::string_view s, std::size_t start, bool final, std::uint8_t alt, std::size_t& used,
                  std::vector<TermInput>& out) const;
  void decodeSequence(std::string_view seq, std::uint8_t alt, std::vector<TermInput>& out) const;
  void run(bool final, std::vector<TermInput>& out);

  EscapeParserConfig config_;
  std::string pending_;
  std::int64_t pendingSince_ = 0;
  Skip skipping_ = Skip::None;
};

}  // namespace nokturn::toolkit
