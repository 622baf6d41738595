// An application over a memory terminal for running dialogs in tests, and helpers to look at the
// dialog that is running.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "toolkit/terminal/memory_terminal.h"
#include "toolkit/views/dialog.h"
#include "toolkit/views/program.h"

namespace nokturn::toolkit::testing {

struct DialogHarness {
  MemoryTerminal term{80, 25};
  Program app{term};

  // Runs the dialog; `whileOpen` runs once the screen is drawn with the keys pushed so far done,
  // and should push the keys that end it.
  std::uint16_t run(Dialog* dialog, DialogRecord* data, std::function<void()> whileOpen) {
    term.onEmpty(std::move(whileOpen));
    return app.executeDialog(dialog, data);
  }

  // The dialog running now (the innermost modal view), or nullptr.
  Dialog* running() { return dynamic_cast<Dialog*>(app.innermostModal()); }
};

// The subviews of a group that are of type T, in insertion order.
template <typename T>
std::vector<T*> ViewsOf(const Group& group) {
  std::vector<T*> found;
  for (View* v : group.subviews()) {
    if (auto* t = dynamic_cast<T*>(v)) found.push_back(t);
  }
  return found;
}

inline KeyCode Key(char c) { return static_cast<KeyCode>(static_cast<unsigned char>(c)); }

}  // namespace nokturn::toolkit::testing
