#include "toolkit/terminal/key_table.h"

#include <array>
#include <string_view>

namespace nokturn::toolkit {

void KeyTable::add(std::string sequence, KeyBinding binding) {
  bindings_.insert_or_assign(std::move(sequence), binding);
}

const KeyBinding* KeyTable::find(std::string_view sequence) const {
  const auto it = bindings_.find(sequence);
  return it == bindings_.end() ? nullptr : &it->second;
}

KeyTable BuiltInKeyTable() {
  KeyTable table;
  // The Linux console's F1 to F5.
  table.add("\x1b[[A", {TermKey::F1, 0});
  table.add("\x1b[[B", {TermKey::F2, 0});
  table.add("\x1b[[C", {TermKey::F3, 0});
  table.add("\x1b[[D", {TermKey::F4, 0});
  table.add("\x1b[[E", {TermKey::F5, 0});
  // Enter of the numeric keypad in application mode.
  table.add("\x1bOM", {TermKey::Enter, 0});
  return table;
}

namespace {

// Cursor and editing keys: the standard capability for the plain key and for Shift, and the
// extended names whose digit is the xterm modifier parameter (kDC5 is Ctrl+Del).
struct NamedKey {
  const char* plain;
  const char* shifted;
  const char* extended;  // the extended name without its digit
  TermKey key;
};

constexpr std::array<NamedKey, 10> kNamedKeys = {{
    {"kcuu1", "kri", "kUP", TermKey::Up},
    {"kcud1", "kind", "kDN", TermKey::Down},
    {"kcub1", "kLFT", "kLFT", TermKey::Left},
    {"kcuf1", "kRIT", "kRIT", TermKey::Right},
    {"khome", "kHOM", "kHOM", TermKey::Home},
    {"kend", "kEND", "kEND", TermKey::End},
    {"kpp", "kPRV", "kPRV", TermKey::PgUp},
    {"knp", "kNXT", "kNXT", TermKey::PgDn},
    {"kich1", "kIC", "kIC", TermKey::Ins},
    {"kdch1", "kDC", "kDC", TermKey::Del},
}};

void AddIfDefined(KeyTable& table, const TerminfoLookup& lookup, const std::string& name, KeyBinding binding) {
  const char* value = lookup(name.c_str());
  // Only escape sequences go into the table; single control bytes are decoded on their own.
  if (value != nullptr && value[0] == '\x1b' && value[1] != '\0') table.add(value, binding);
}

}  // namespace

void AddTerminfoKeys(KeyTable& table, const TerminfoLookup& lookup, FunctionKeyNumbering numbering) {
  for (const NamedKey& k : kNamedKeys) {
    AddIfDefined(table, lookup, k.plain, {k.key, 0});
    AddIfDefined(table, lookup, k.shifted, {k.key, kModShift});
    // kUP and kDN, ncurses' own names for Shift+Up and Shift+Down beside kri and kind.
    if (std::string_view(k.extended) != k.shifted) AddIfDefined(table, lookup, k.extended, {k.key, kModShift});
    for (int parameter = 3; parameter <= 8; ++parameter) {
      AddIfDefined(table, lookup, std::string(k.extended) + std::to_string(parameter),
                   {k.key, static_cast<std::uint8_t>(parameter - 1)});
    }
  }
  AddIfDefined(table, lookup, "kcbt", {TermKey::Tab, kModShift});
  for (int n = 1; n <= 63; ++n) {
    KeyBinding binding;
    if (n <= 10 || (n <= 12 && numbering == FunctionKeyNumbering::Xterm)) {
      binding = {FunctionKey(n), 0};
    } else if (numbering == FunctionKeyNumbering::Console) {
      if (n > 20) break;
      binding = {FunctionKey(n - 10), kModShift};
    } else {
      static constexpr std::array<std::uint8_t, 5> kGroups = {kModShift, kModCtrl, kModCtrl | kModShift, kModAlt,
                                                              kModAlt | kModShift};
      binding = {FunctionKey((n - 1) % 12 + 1), kGroups[static_cast<std::size_t>((n - 13) / 12)]};
    }
    AddIfDefined(table, lookup, "kf" + std::to_string(n), binding);
  }
}

}  // namespace nokturn::toolkit
