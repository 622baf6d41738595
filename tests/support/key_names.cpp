/*
 * Turns key codes into names by trying one rule after another, the first match winning: the table
 * of named keys, the Ctrl and Alt letters, function keys and Alt digits by their distance in scan
 * codes, then characters typed alone. A code that no rule takes comes out in hexadecimal. KeyNames
 * joins the results with blanks.
 */
#include "support/key_names.h"

#include <cstdio>

#include "text/code_page.h"

namespace nokturn::support {

namespace {

using namespace toolkit;

struct Named {
  KeyCode key;
  const char* name;
};

// The keys whose names are not made from a row below.
constexpr Named kNamedKeys[] = {
    {kbEsc, "Esc"},
    {kbAltSpace, "Alt+Space"},
    {kbCtrlIns, "Ctrl+Ins"},
    {kbShiftIns, "Shift+Ins"},
    {kbCtrlDel, "Ctrl+Del"},
    {kbShiftDel, "Shift+Del"},
    {kbAltBack, "Alt+Backspace"},
    {kbBack, "Backspace"},
    {kbCtrlBack, "Ctrl+Backspace"},
    {kbShiftTab, "Shift+Tab"},
    {kbTab, "Tab"},
    {kbEnter, "Enter"},
    {kbCtrlEnter, "Ctrl+Enter"},
    {kbHome, "Home"},
    {kbUp, "Up"},
    {kbPgUp, "PgUp"},
    {kbLeft, "Left"},
    {kbRight, "Right"},
    {kbEnd, "End"},
    {kbDown, "Down"},
    {kbPgDn, "PgDn"},
    {kbIns, "Ins"},
    {kbDel, "Del"},
    {kbCtrlLeft, "Ctrl+Left"},
    {kbCtrlRight, "Ctrl+Right"},
    {kbCtrlEnd, "Ctrl+End"},
    {kbCtrlPgDn, "Ctrl+PgDn"},
    {kbCtrlHome, "Ctrl+Home"},
    {kbCtrlPgUp, "Ctrl+PgUp"},
    {kbAltMinus, "Alt+-"},
    {kbAltEqual, "Alt+="},
};

// Ctrl and Alt with the letters A to Z, in the alphabet's order.
constexpr KeyCode kCtrlLetters[] = {kbCtrlA, kbCtrlB, kbCtrlC, kbCtrlD, kbCtrlE, kbCtrlF, kbCtrlG, kbCtrlH, kbCtrlI,
                                    kbCtrlJ, kbCtrlK, kbCtrlL, kbCtrlM, kbCtrlN, kbCtrlO, kbCtrlP, kbCtrlQ, kbCtrlR,
                                    kbCtrlS, kbCtrlT, kbCtrlU, kbCtrlV, kbCtrlW, kbCtrlX, kbCtrlY, kbCtrlZ};
constexpr KeyCode kAltLetters[] = {kbAltA, kbAltB, kbAltC, kbAltD, kbAltE, kbAltF, kbAltG, kbAltH, kbAltI,
                                   kbAltJ, kbAltK, kbAltL, kbAltM, kbAltN, kbAltO, kbAltP, kbAltQ, kbAltR,
                                   kbAltS, kbAltT, kbAltU, kbAltV, kbAltW, kbAltX, kbAltY, kbAltZ};

// F1 to F10, each row alone and with Shift, Ctrl and Alt, have scan codes in a row; so have
// Alt+1 to Alt+9 and Alt+0.
struct FunctionRow {
  // The first key of the row; F2 to F10 are found by counting scan codes from it.
  KeyCode f1;
  const char* prefix;
};
constexpr FunctionRow kFunctionRows[] = {{kbF1, ""}, {kbShiftF1, "Shift+"}, {kbCtrlF1, "Ctrl+"}, {kbAltF1, "Alt+"}};

}  // namespace

std::string KeyName(KeyCode key) {
  for (const Named& n : kNamedKeys) {
    if (n.key == key) return n.name;
  }
  for (int i = 0; i < 26; ++i) {
    const std::string letter(1, static_cast<char>('A' + i));
    if (kCtrlLetters[i] == key) return "Ctrl+" + letter;
    if (kAltLetters[i] == key) return "Alt+" + letter;
  }
  for (const FunctionRow& row : kFunctionRows) {
    // For F3 the scan code is 2 above that of the row's F1, so n is 3. The character code must be
    // 0, or a character key with such a scan code would get this name.
    const int n = ScanCode(key) - ScanCode(row.f1) + 1;
    if (CharCode(key) == 0 && n >= 1 && n <= 10) return std::string(row.prefix) + "F" + std::to_string(n);
  }
  const int digit = ScanCode(key) - ScanCode(kbAlt1) + 1;
  // Alt+0 follows Alt+9, so it arrives here as 10, and 10 % 10 gives the 0.
  if (CharCode(key) == 0 && digit >= 1 && digit <= 10) return "Alt+" + std::to_string(digit % 10);
  // A bare blank would be lost among the separators of KeyNames.
  if (ScanCode(key) == 0 && CharCode(key) == ' ') return "Space";
  // Control characters and 0x7F have no visible form, and a character with a scan code must not
  // share the name of the plain one: 0x1E61 stays hexadecimal while 0x61 is a.
  if (ScanCode(key) == 0 && CharCode(key) > ' ' && CharCode(key) != 0x7F) {
    return text::Utf8FromKamenicky(std::string(1, static_cast<char>(CharCode(key))));
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", key);
  return hex;
}

std::string KeyNames(const std::vector<KeyCode>& keys) {
  std::string names;
  for (const KeyCode key : keys) {
    if (!names.empty()) names += ' ';
    names += KeyName(key);
  }
  return names;
}

}  // namespace nokturn::support
