// The status line on the bottom row: a list of items {text, key, command}. An item with an empty
// text is key-only: not drawn, but its key still gives its command. The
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

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusItem> items);

  void draw() override;
  void handleEvent(Event& event) override;

 private:
  std::vector<StatusItem> items_;
};

}  // namespace nokturn::toolkit
