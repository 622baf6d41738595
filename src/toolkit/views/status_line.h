// The status line on the bottom row. It has definitions for ranges of help contexts, each a list
// of items {text, key, command}; the definition of the focused view's help context is shown.
// An item with an empty text is key-only: not drawn, but its key still gives its command. The
// application lets the status line see every key first; the key of an enabled item becomes its
// command. The whole row is drawn in the status line's colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/base/keys.h"
#include "toolkit/views/view.h"

namespace nokturn::toolkit {

struct StatusItem {
  std::string text;  // ~hot~ text, Kamenický; empty: key only
  KeyCode key = kbNoKey;
  std::uint16_t command = 0;
};

struct StatusDef {
  std::uint16_t min = 0;
  std::uint16_t max = 0xFFFF;
  std::vector<StatusItem> items;
};

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

  void draw() override;
  void handleEvent(Event& event) override;
  // The items shown for the help context `ctx` (nullptr when no definition covers it).
  const std::vector<StatusItem>* itemsFor(std::uint16_t ctx) const;
  void update(std::uint16_t ctx) { helpCtx = ctx; }

 private:
  std::vector<StatusDef> defs_;
};

}  // namespace nokturn::toolkit
