// The toolkit's key codes as people write them, for test logs: "Ctrl+Ins", "Alt+F3", "Shift+Tab",
// "F10", "a", "č".
#pragma once

#include <string>
#include <vector>

#include "toolkit/base/keys.h"

namespace nokturn::support {

// The key's name: a key of keys.h by its name there, a character typed alone (high byte 0) as
// itself in UTF-8 ("Space" for the blank); any other code in hexadecimal ("0x1E61"). No two codes
// share a name.
std::string KeyName(toolkit::KeyCode key);

// The keys' names, separated by blanks.
std::string KeyNames(const std::vector<toolkit::KeyCode>& keys);

}  // namespace nokturn::support
