// The whole way from input bytes to the toolkit's events, without a terminal: the escape-sequence
// parser, the key normaliser and the mouse tracker. The driver feeds it what it reads; tests and
// the fuzzer feed it byte strings.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "toolkit/base/event.h"
#include "toolkit/terminal/escape_parser.h"
#include "toolkit/terminal/mouse_tracker.h"

namespace nokturn::toolkit {

class InputDecoder {
 public:
  // consoleModifiers, when given, reads the modifiers held right now (the Linux console sends
  // the same bytes for Ins and Ctrl+Ins, so the driver asks the console); it is asked after a
  // cursor, editing or function key, or Tab, that came without modifiers of its own.
  explicit InputDecoder(EscapeParserConfig config, std::function<std::uint8_t()> consoleModifiers = {});

  void feed(std::string_view bytes, std::int64_t nowMs, std::deque<Event>& events);
  void timePassed(std::int64_t nowMs, std::deque<Event>& events);
  // When timePassed has something to do: a lone ESC to decide, or an evMouseAuto due while a
  // button is held; -1 when nothing waits.
  std::int64_t deadline() const;

 private:
  void translate(std::int64_t nowMs, std::deque<Event>& events);

  EscapeParser parser_;
  std::function<std::uint8_t()> consoleModifiers_;
  MouseTracker mouse_;
  std::vector<TermInput> inputs_;
};

}  // namespace nokturn::toolkit
