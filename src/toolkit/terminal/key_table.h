// Escape sequences that name keys, looked up whole once the parser has collected one. Most
// xterm-style sequences are decoded by their numbers and need no entry; the table holds what
// the numbers cannot tell: the Linux console's own function keys and whatever the terminfo entry
// of the current terminal says its keys send (read by capability name, so the same code serves
// every TERM).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "toolkit/terminal/key_normaliser.h"

namespace nokturn::toolkit {

struct KeyBinding {
  TermKey key = TermKey::None;
  std::uint8_t modifiers = 0;
  friend bool operator==(const KeyBinding&, const KeyBinding&) = default;
};

class KeyTable {
 public:
  // A later binding of the same sequence replaces the earlier one.
  void add(std::string sequence, KeyBinding binding);
  const KeyBinding* find(std::string_view sequence) const;

 private:
  std::map<std::string, KeyBinding, std::less<>> bindings_;
};

// The sequences every table starts with.
KeyTable BuiltInKeyTable();

// The terminfo string of a capability name, or nullptr when the terminal has none.
using TerminfoLookup = std::function<const char*(const char* capName)>;

// How a terminal numbers its function keys beyond F10. The Linux console sends F11 to F20 for
// Shift+F1 to Shift+F10 (so its Shift+F6 is F16); xterm and its followers count twelve keys per
// modifier (Shift+F6 is F18, Ctrl+F6 F30, Alt+F6 F54).
enum class FunctionKeyNumbering { Console, Xterm };

// Adds the sequences that the terminal's terminfo entry names, by capability name: the cursor
// and editing keys (khome, kDC5, kPRV5, ...) and the function keys (kf1 to kf63).
void AddTerminfoKeys(KeyTable& table, const TerminfoLookup& lookup, FunctionKeyNumbering numbering);

}  // namespace nokturn::toolkit
