/*
 * Picks the one key code for a named key or a character together with the modifiers held. Both
 * public functions first put the modifiers into controlKeyState, then choose a code by table or
 * switch, and clear controlKeyState again when no code was found. NormaliseKey leaves the cursor
 * and editing keys to NavigationCode; NormaliseChar falls back on the byte of the code page.
 * Nothing is kept between calls, so their order does not matter.
 */
#include "toolkit/terminal/key_normaliser.h"

#include <array>

#include "text/code_page.h"

namespace nokturn::toolkit {
namespace {

// Indexed by the letter's distance from 'a', so the order must stay alphabetical: 'c' gives index
// 2 and kbCtrlC.
constexpr std::array<KeyCode, 26> kCtrlLetters = {kbCtrlA, kbCtrlB, kbCtrlC, kbCtrlD, kbCtrlE, kbCtrlF, kbCtrlG,
                                                  kbCtrlH, kbCtrlI, kbCtrlJ, kbCtrlK, kbCtrlL, kbCtrlM, kbCtrlN,
                                                  kbCtrlO, kbCtrlP, kbCtrlQ, kbCtrlR, kbCtrlS, kbCtrlT, kbCtrlU,
                                                  kbCtrlV, kbCtrlW, kbCtrlX, kbCtrlY, kbCtrlZ};

constexpr std::array<KeyCode, 26> kAltLetters = {kbAltA, kbAltB, kbAltC, kbAltD, kbAltE, kbAltF, kbAltG, kbAltH, kbAltI,
                                                 kbAltJ, kbAltK, kbAltL, kbAltM, kbAltN, kbAltO, kbAltP, kbAltQ, kbAltR,
                                                 kbAltS, kbAltT, kbAltU, kbAltV, kbAltW, kbAltX, kbAltY, kbAltZ};

constexpr std::array<KeyCode, 10> kAltDigits = {kbAlt0, kbAlt1, kbAlt2, kbAlt3, kbAlt4,
                                                kbAlt5, kbAlt6, kbAlt7, kbAlt8, kbAlt9};

// F1-F10 plain, with Shift, with Ctrl and with Alt.
constexpr std::array<KeyCode, 10> kFn = {kbF1, kbF2, kbF3, kbF4, kbF5, kbF6, kbF7, kbF8, kbF9, kbF10};
// Kept in the order of kFn, because NormaliseKey uses one index for all four function key tables.
constexpr std::array<KeyCode, 10> kShiftFn = {kbShiftF1, kbShiftF2, kbShiftF3, kbShiftF4, kbShiftF5,
                                              kbShiftF6, kbShiftF7, kbShiftF8, kbShiftF9, kbShiftF10};
constexpr std::array<KeyCode, 10> kCtrlFn = {kbCtrlF1, kbCtrlF2, kbCtrlF3, kbCtrlF4, kbCtrlF5,
                                             kbCtrlF6, kbCtrlF7, kbCtrlF8, kbCtrlF9, kbCtrlF10};
constexpr std::array<KeyCode, 10> kAltFn = {kbAltF1, kbAltF2, kbAltF3, kbAltF4, kbAltF5,
                                            kbAltF6, kbAltF7, kbAltF8, kbAltF9, kbAltF10};

// The code of a cursor or editing key: a few combinations have codes of their own, the rest
// keep the plain code and carry the modifiers in controlKeyState only.
KeyCode NavigationCode(TermKey key, std::uint8_t modifiers) {
  // Alt is not looked at here: Alt+Left gives kbLeft, and kbAltShift in controlKeyState is the
  // only trace of it.
  const bool ctrl = (modifiers & kModCtrl) != 0;
  const bool shift = (modifiers & kModShift) != 0;
  switch (key) {
    case TermKey::Up:
      return kbUp;
    case TermKey::Down:
      return kbDown;
    case TermKey::Left:
      return ctrl ? kbCtrlLeft : kbLeft;
    case TermKey::Right:
      return ctrl ? kbCtrlRight : kbRight;
    case TermKey::Home:
      return ctrl ? kbCtrlHome : kbHome;
    case TermKey::End:
      return ctrl ? kbCtrlEnd : kbEnd;
    case TermKey::PgUp:
      return ctrl ? kbCtrlPgUp : kbPgUp;
    case TermKey::PgDn:
      return ctrl ? kbCtrlPgDn : kbPgDn;
    case TermKey::Ins:
      // Ctrl is tested before Shift, so Ctrl+Shift+Ins gives kbCtrlIns.
      return ctrl ? kbCtrlIns : shift ? kbShiftIns : kbIns;
    case TermKey::Del:
      return ctrl ? kbCtrlDel : shift ? kbShiftDel : kbDel;
    // From NormaliseKey this is reached by None, F11 and F12; the kbNoKey makes it clear the
    // modifiers too.
    default:
      return kbNoKey;
  }
}

}  // namespace

std::uint16_t ControlKeyStateFromModifiers(std::uint8_t modifiers) {
  std::uint16_t state = 0;
  if (modifiers & kModShift) state |= kbShift;
  if (modifiers & kModCtrl) state |= kbCtrlShift;
  if (modifiers & kModAlt) state |= kbAltShift;
  return state;
}

KeyEvent NormaliseKey(TermKey key, std::uint8_t modifiers) {
  KeyEvent event;
  event.controlKeyState = ControlKeyStateFromModifiers(modifiers);
  const bool ctrl = (modifiers & kModCtrl) != 0;
  const bool alt = (modifiers & kModAlt) != 0;
  const bool shift = (modifiers & kModShift) != 0;
  if (key >= TermKey::F1 && key <= TermKey::F10) {
    // The subtraction relies on F1 to F10 being consecutive in TermKey: F6 gives 5, which with
    // Shift picks kbShiftF6.
    const auto n = static_cast<std::size_t>(static_cast<int>(key) - static_cast<int>(TermKey::F1));
    // As on a PC keyboard, Alt wins over Ctrl, and Ctrl over Shift.
    event.keyCode = alt ? kAltFn[n] : ctrl ? kCtrlFn[n] : shift ? kShiftFn[n] : kFn[n];
    return event;
  }
  switch (key) {
    case TermKey::Tab:
      event.keyCode = shift ? kbShiftTab : kbTab;
      break;
    case TermKey::Back:
      event.keyCode = alt ? kbAltBack : ctrl ? kbCtrlBack : kbBack;
      break;
    case TermKey::Enter:
      event.keyCode = ctrl ? kbCtrlEnter : kbEnter;
      break;
    case TermKey::Esc:
      event.keyCode = kbEsc;
      break;
    default:
      event.keyCode = NavigationCode(key, modifiers);
      break;
  }
  if (event.keyCode == kbNoKey) event.controlKeyState = 0;
  return event;
}

KeyEvent NormaliseChar(char32_t c, std::uint8_t modifiers) {
  KeyEvent event;
  event.controlKeyState = ControlKeyStateFromModifiers(modifiers);
  // Folding capitals lets one table serve both cases: 'C' and 'c' both end at index 2.
  const char32_t lower = (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
  const bool letter = lower >= U'a' && lower <= U'z';
  if ((modifiers & kModCtrl) != 0) {
    // Ctrl is tested before Alt, so Ctrl+Alt+A gives kbCtrlA. Ctrl with anything but a letter gets
    // kbNoKey, and the fallback below leaves it so: Ctrl+5 must not type a plain 5.
    event.keyCode = letter ? kCtrlLetters[lower - U'a'] : kbNoKey;
  } else if ((modifiers & kModAlt) != 0) {
    if (letter) {
      event.keyCode = kAltLetters[lower - U'a'];
    } else if (c >= U'0' && c <= U'9') {
      event.keyCode = kAltDigits[c - U'0'];
    } else if (c == U' ') {
      event.keyCode = kbAltSpace;
    } else if (c == U'-') {
      event.keyCode = kbAltMinus;
    } else if (c == U'=') {
      event.keyCode = kbAltEqual;
    }
  }
  // An unmodified character, or an Alt combination not listed above, arrives here with no code
  // assigned, so this test needs a fresh KeyEvent to start as kbNoKey.
  if (event.keyCode == kbNoKey && (modifiers & kModCtrl) == 0) {
    // Any other character, Alt or not, types its byte of the code page.
    const int b = text::TypedByteFromUnicode(c);
    if (b != text::kNoByte) event.keyCode = static_cast<KeyCode>(b);
  }
  if (event.keyCode == kbNoKey) event.controlKeyState = 0;
  return event;
}

}  // namespace nokturn::toolkit
