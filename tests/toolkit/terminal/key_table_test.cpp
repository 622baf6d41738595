// Key tables built from terminfo capability names: what each name means, and how the console and
// xterm number their function keys beyond F10.
#include "toolkit/terminal/key_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace nokturn::toolkit {
namespace {

// A terminal whose every capability is ESC "<name>" (its backspace key sends 0x7F).
KeyTable TableOf(FunctionKeyNumbering numbering) {
  static std::map<std::string, std::string> strings;
  KeyTable table;
  AddTerminfoKeys(
      table,
      [](const char* name) -> const char* {
        if (std::string(name) == "kbs") return "\x7f";
        auto& value = strings[name];
        value = std::string("\x1b<") + name + ">";
        return value.c_str();
      },
      numbering);
  return table;
}

KeyBinding Bound(const KeyTable& table, const std::string& name) {
  const KeyBinding* binding = table.find("\x1b<" + name + ">");
  return binding != nullptr ? *binding : KeyBinding{TermKey::None, 0xFF};
}

TEST(KeyTable, ExtendedNamesCarryTheXtermModifierInTheirDigit) {
  const KeyTable table = TableOf(FunctionKeyNumbering::Xterm);
  struct Case {
    const char* name;
    KeyBinding binding;
  };
  const Case cases[] = {
      {"kdch1", {TermKey::Del, 0}},
      {"kDC", {TermKey::Del, kModShift}},
      {"kDC5", {TermKey::Del, kModCtrl}},
      {"kIC5", {TermKey::Ins, kModCtrl}},
      {"kIC", {TermKey::Ins, kModShift}},
      {"kPRV5", {TermKey::PgUp, kModCtrl}},
      {"kNXT5", {TermKey::PgDn, kModCtrl}},
      {"kLFT5", {TermKey::Left, kModCtrl}},
      {"kRIT3", {TermKey::Right, kModAlt}},
      {"kHOM6", {TermKey::Home, kModCtrl | kModShift}},
      {"kEND7", {TermKey::End, kModCtrl | kModAlt}},
      {"kri", {TermKey::Up, kModShift}},
      {"kUP5", {TermKey::Up, kModCtrl}},
      {"kDN", {TermKey::Down, kModShift}},
      {"khome", {TermKey::Home, 0}},
      {"kcbt", {TermKey::Tab, kModShift}},
  };
  for (const Case& c : cases) EXPECT_EQ(Bound(table, c.name), c.binding) << c.name;
  // A single control byte is no escape sequence and stays out of the table.
  EXPECT_EQ(table.find("\x7f"), nullptr);
}

TEST(KeyTable, FunctionKeysBeyondTenFollowTheTerminalsNumbering) {
  const KeyTable console = TableOf(FunctionKeyNumbering::Console);
  const KeyTable xterm = TableOf(FunctionKeyNumbering::Xterm);
  // Shift+F6: F16 on the console, F18 on xterm.
  EXPECT_EQ(Bound(console, "kf16"), (KeyBinding{TermKey::F6, kModShift}));
  EXPECT_EQ(Bound(xterm, "kf18"), (KeyBinding{TermKey::F6, kModShift}));
  EXPECT_EQ(Bound(console, "kf11"), (KeyBinding{TermKey::F1, kModShift}));
  EXPECT_EQ(Bound(xterm, "kf11"), (KeyBinding{TermKey::F11, 0}));
  EXPECT_EQ(Bound(xterm, "kf30"), (KeyBinding{TermKey::F6, kModCtrl}));
  EXPECT_EQ(Bound(xterm, "kf51"), (KeyBinding{TermKey::F3, kModAlt}));
  EXPECT_EQ(Bound(xterm, "kf63"), (KeyBinding{TermKey::F3, kModAlt | kModShift}));
  EXPECT_EQ(Bound(xterm, "kf10"), (KeyBinding{TermKey::F10, 0}));
  // The console has no F21 and up.
  EXPECT_EQ(console.find("\x1b<kf21>"), nullptr);
}

}  // namespace
}  // namespace nokturn::toolkit
