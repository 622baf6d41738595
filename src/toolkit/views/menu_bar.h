// The menu bar and its drop-down menus. A menu item has a text with a ~hot~ letter, a shortcut
// text shown at its right, the key the shortcut names (active whenever the menu bar sees it, also
// with the menus closed), a command and a help context; an item may instead hold a submenu, or
// be a separator. Items whose command is disabled are dimmed, cannot be chosen, and their keys
// do nothing. F10 (cmMenu) and Alt+hot letter of a title open the bar; arrows, Enter, Esc and hot
// letters work inside; the mouse clicks and drags through items. The chosen command is put as an
// evCommand event. The bar is replaced as a whole when its texts change.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/base/keys.h"
#include "toolkit/views/view.h"

namespace nokturn::toolkit {

struct MenuItem {
  MenuItem() = default;
  MenuItem(std::string aText, std::string aShortcut, KeyCode aKey, std::uint16_t aCommand)
      : text(std::move(aText)), shortcut(std::move(aShortcut)), key(aKey), command(aCommand) {}

  std::string text;      // ~hot~ text, Kamenický; empty for a separator
  std::string shortcut;  // e.g. "Alt+X"; empty for none
  KeyCode key = kbNoKey;
  std::uint16_t command = 0;
  std::vector<MenuItem> submenu;  // non-empty: opens this submenu (command unused)

  static MenuItem separator() { return {}; }
  bool isSeparator() const { return text.empty() && submenu.empty(); }
  bool isSubmenu() const { return !submenu.empty(); }
};

// A menu bar item that opens a drop-down menu.
MenuItem Submenu(std::string title, std::vector<MenuItem> items, KeyCode key = kbNoKey);

class MenuBox;

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, std::vector<MenuItem> items);
  ~MenuBar() override;

  void draw() override;
  void handleEvent(Event& event) override;
  // Opens the bar (with submenu `index` dropped down, or none when -1) and runs it modally until
  // a command is chosen (returned, and put as an event) or the user leaves it (0).
  std::uint16_t openMenu(int index);

  const std::vector<MenuItem>& items() const { return items_; }
  bool isOpen() const { return open_; }
  int titleColumn(int index) const;  // column of the title's first cell

 private:
  friend class MenuBox;
  std::vector<MenuItem> items_;
  bool open_ = false;
  int selected_ = -1;
};

// A drop-down menu box, shown while the bar runs.
class MenuBox : public View {
 public:
  MenuBox(Point where, const std::vector<MenuItem>& items, View* parent);
  void draw() override;
  static Rect boundsFor(Point where, const std::vector<MenuItem>& items);

  // Selects an item and scrolls a box shorter than its items so that the item shows.
  void select(int item);

  const std::vector<MenuItem>& items;
  int selected = -1;
  int top = 0;  // the first item shown
  View* parent;
};

// Whether an item can be chosen (a submenu: when any of its items can).
bool ItemEnabled(const MenuItem& item, const View& view);

}  // namespace nokturn::toolkit
