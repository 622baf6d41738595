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

namespace nokturn::support {

struct DialogHarness {
  toolkit::MemoryTerminal term{80, 25};
  toolkit::Program app{term};

  // Runs the dialog; `whileOpen` runs once the screen is drawn with the keys pushed so far done,
  // and should push the keys that end it.
  std::uint16_t run(toolkit::Dialog* dialog, toolkit::DialogRecord* data, std::function<void()> whileOpen) {
    term.onEmpty(std::move(whileOpen));
    return app.executeDialog(dialog, data);
  }

  // The dialog running now (the innermost modal view), or nullptr.
  toolkit::Dialog* running() { return dynamic_cast<toolkit::Dialog*>(app.innermostModal()); }
};

// The subviews of a group that are of type T, in insertion order.
template <typename T>
std::vector<T*> ViewsOf(const toolkit::Group& group) {
  std::vector<T*> found;
  for (toolkit::View* v : group.subviews()) {
    if (auto* t = dynamic_cast<T*>(v)) found.push_back(t);
  }
  return found;
}

inline toolkit::KeyCode Key(char c) { return static_cast<toolkit::KeyCode>(static_cast<unsigned char>(c)); }

}  // namespace nokturn::support
