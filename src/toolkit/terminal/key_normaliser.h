// From what a terminal reports to the toolkit's key codes. The escape-sequence parser names a key
// (TermKey) or a character and the modifiers held with it; NormaliseKey and NormaliseChar turn
// that pair into the one key code a PC keyboard would have given, with the modifiers in
// controlKeyState. Keys that have no code here (F11, Ctrl+Space, a character outside the code
// page) come back as kbNoKey and are dropped by the driver.
#pragma once

#include <cstdint>

#include "toolkit/base/event.h"

namespace nokturn::toolkit {

// Keys without a character of their own, as terminals name them.
enum class TermKey : std::uint8_t {
  None,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Tab,
  Back,
  Enter,
  Esc,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

constexpr TermKey FunctionKey(int n) { return static_cast<TermKey>(static_cast<int>(TermKey::F1) + n - 1); }

// Modifier bits as xterm numbers them: the modifier parameter of a sequence minus one.
inline constexpr std::uint8_t kModShift = 1;
inline constexpr std::uint8_t kModAlt = 2;
inline constexpr std::uint8_t kModCtrl = 4;

// The controlKeyState bits (kbShift, kbCtrlShift, kbAltShift) of the modifiers.
std::uint16_t ControlKeyStateFromModifiers(std::uint8_t modifiers);

// The key code of a named key with modifiers; keyCode kbNoKey when the keyboard has none.
KeyEvent NormaliseKey(TermKey key, std::uint8_t modifiers);

// The key code of a typed character with modifiers. Letters with Ctrl are the control letters,
// letters, digits, Space, '-' and '=' with Alt the Alt keys; any other character is its
// Kamenický byte, or kbNoKey when the code page has none.
KeyEvent NormaliseChar(char32_t c, std::uint8_t modifiers);

}  // namespace nokturn::toolkit
