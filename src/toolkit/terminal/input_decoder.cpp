/*
 * Turns terminal bytes into key and mouse events. The parser appends what it recognises to
 * inputs_, and translate empties that list into the caller's queue. Callers feed bytes as they
 * arrive and call timePassed once deadline is reached.
 */
#include "toolkit/terminal/input_decoder.h"

#include <algorithm>
#include <utility>

namespace nokturn::toolkit {

InputDecoder::InputDecoder(EscapeParserConfig config, std::function<std::uint8_t()> consoleModifiers)
    : parser_(std::move(config)), consoleModifiers_(std::move(consoleModifiers)) {}

void InputDecoder::feed(std::string_view bytes, std::int64_t nowMs, std::deque<Event>& events) {
  parser_.feed(bytes, nowMs, inputs_);
  translate(nowMs, events);
}

void InputDecoder::timePassed(std::int64_t nowMs, std::deque<Event>& events) {
  parser_.timePassed(nowMs, inputs_);
  translate(nowMs, events);
  // Queued after the inputs that the timeout has just decided.
  if (Event event; mouse_.autoRepeat(nowMs, event)) events.push_back(event);
}

std::int64_t InputDecoder::deadline() const {
  const std::int64_t escape = parser_.deadline();
  const std::int64_t repeat = mouse_.autoDeadline();
  // Negative means no deadline, so min alone would let -1 hide a real one.
  if (escape < 0) return repeat;
  if (repeat < 0) return escape;
  return std::min(escape, repeat);
}

void InputDecoder::translate(std::int64_t nowMs, std::deque<Event>& events) {
  for (const TermInput& in : inputs_) {
    Event event;
    if (in.kind == TermInput::Kind::Mouse) {
      if (mouse_.translate(in.mouse, nowMs, event)) events.push_back(event);
      continue;
    }
    KeyEvent key;
    if (in.kind == TermInput::Kind::Key) {
      std::uint8_t modifiers = in.modifiers;
      const bool asksConsole =
          (in.key >= TermKey::Up && in.key <= TermKey::Tab) || (in.key >= TermKey::F1 && in.key <= TermKey::F10);
      // Modifiers carried by the sequence win; the callback may be empty and is tested before the
      // call.
      if (modifiers == 0 && asksConsole && consoleModifiers_) modifiers = consoleModifiers_();
      key = NormaliseKey(in.key, modifiers);
    } else {
      key = NormaliseChar(in.ch, in.modifiers);
    }
    if (key.keyCode == kbNoKey) continue;
    event.what = evKeyDown;
    event.keyDown = key;
    events.push_back(event);
  }
  // The parser only appends, so inputs left here would become events twice.
  inputs_.clear();
}

}  // namespace nokturn::toolkit
