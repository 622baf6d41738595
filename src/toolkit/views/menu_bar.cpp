/*
 * Draws a row of menu titles and runs the menus that drop from them. A key, a click or cmMenu
 * reaches handleEvent, which calls openMenu; that has an event loop of its own and steers the
 * boxes, which only draw themselves and keep a selection and a scroll position. The boxes are
 * inserted into the bar's owner, not into the bar. A chosen command is put back as an event once
 * the boxes are closed, and open_ and selected_ tell draw which title to highlight meanwhile.
 */
#include "toolkit/views/menu_bar.h"

#include <algorithm>

#include "text/ascii_case.h"
#include "toolkit/views/group.h"
#include "toolkit/views/program.h"

namespace nokturn::toolkit {

namespace {

constexpr std::uint8_t kSubmenuMark = 0x10;  // ►
constexpr std::uint8_t kMoreAbove = 0x1E;    // ▲
constexpr std::uint8_t kMoreBelow = 0x1F;    // ▼

// The item whose key is `key`, searched through the submenus too.
const MenuItem* FindKey(const std::vector<MenuItem>& items, KeyCode key) {
  for (const MenuItem& item : items) {
    if (item.isSubmenu()) {
      // Only the items inside a submenu are compared; the submenu's own key is not.
      if (const MenuItem* found = FindKey(item.submenu, key)) return found;
    } else if (!item.isSeparator() && item.key != kbNoKey && item.key == key) {
      return &item;
    }
  }
  return nullptr;
}

// Walks round the list from `from`, passing over separators but not disabled items, and returns -1
// when there is nothing to select. Starting at -1 forwards tries index 0 first; starting at 0
// backwards tries n - 1 first, for n = 5 (-1 + 5) % 5 = 4. Home and End rely on this.
int NextSelectable(const std::vector<MenuItem>& items, int from, int step) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  for (int i = 1; i <= n; ++i) {
    const int j = ((from + step * i) % n + n) % n;
    if (!items[static_cast<std::size_t>(j)].isSeparator()) return j;
  }
  return -1;
}

}  // namespace

// A submenu is enabled as long as something in it is, at whatever depth, so a title turns grey
// once all its commands are disabled.
bool ItemEnabled(const MenuItem& item, const View& view) {
  if (item.isSeparator()) return false;
  if (item.isSubmenu()) {
    return std::any_of(item.submenu.begin(), item.submenu.end(),
                       [&](const MenuItem& i) { return ItemEnabled(i, view); });
  }
  return view.commandEnabled(item.command);
}

MenuItem Submenu(std::string title, std::vector<MenuItem> items, KeyCode key) {
  MenuItem m;
  m.text = std::move(title);
  m.key = key;
  m.submenu = std::move(items);
  return m;
}

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> items) : View(bounds), items_(std::move(items)) {
  // The bar sees keys before its owner's current view does, so Alt+letter and the shortcuts work
  // whatever has the focus there.
  options |= ofPreProcess;
  growMode = gfGrowHiX;
}

MenuBar::~MenuBar() = default;

// An index one past the last title gives the end of the row, so titleColumn(i + 1) is the right
// edge of title i. With titles 6 and 8 columns wide, title 1 covers columns 6 to 13.
int MenuBar::titleColumn(int index) const {
  int x = 0;
  for (int i = 0; i < index && i < static_cast<int>(items_.size()); ++i) {
    x += HotTextLength(items_[static_cast<std::size_t>(i)].text);
  }
  return x;
}

void MenuBar::draw() {
  writeLine(getExtent(), ' ', getColor(PaletteRole::MenuNormal));
  int x = 0;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const MenuItem& item = items_[static_cast<std::size_t>(i)];
    const bool enabled = ItemEnabled(item, *this);
    const bool sel = open_ && i == selected_;
    PaletteRole normal = enabled ? PaletteRole::MenuNormal : PaletteRole::MenuDisabled;
    PaletteRole hot = enabled ? PaletteRole::MenuHot : PaletteRole::MenuDisabled;
    if (sel) {
      normal = enabled ? PaletteRole::MenuSelected : PaletteRole::MenuSelectedDisabled;
      hot = enabled ? PaletteRole::MenuSelectedHot : PaletteRole::MenuSelectedDisabled;
    }
    x += writeHotText(x, 0, item.text, getColor(normal), getColor(hot));
  }
}

void MenuBar::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case evCommand:
      if (event.message.command == cmMenu) {
        clearEvent(event);
        openMenu(-1);
      }
      break;
    case evKeyDown: {
      const KeyCode key = event.keyDown.keyCode;
      if (const std::uint8_t letter = AltLetter(key); letter != 0) {
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
          const MenuItem& item = items_[static_cast<std::size_t>(i)];
          if (HotLetter(item.text) == letter && ItemEnabled(item, *this)) {
            clearEvent(event);
            openMenu(i);
            return;
          }
        }
      }
      const MenuItem* item = FindKey(items_, key);
      // The shortcut of a disabled command is not cleared, so the key goes on to the focused view.
      if (item != nullptr && commandEnabled(item->command)) {
        // The shortcut of an item: its command, as if chosen from the menu.
        clearEvent(event);
        putEvent(CommandEvent(item->command));
      }
      break;
    }
    case evMouseDown: {
      const int x = makeLocal(event.mouse.where).x;
      for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        if (x >= titleColumn(i) && x < titleColumn(i + 1)) {
          clearEvent(event);
          openMenu(i);
          return;
        }
      }
      // A click to the right of the last title is used up without opening anything.
      clearEvent(event);
      break;
    }
    default:
      break;
  }
}

// Runs the menus until a command is chosen or they are dismissed. An index of -1 highlights the
// first title without dropping its box. The command returned has already been put back as an
// event, so a caller must not carry it out again; 0 means that none was chosen.
std::uint16_t MenuBar::openMenu(int index) {
  if (items_.empty() || open_) return 0;
  Group* host = owner();
  struct Level {
    const std::vector<MenuItem>* items;
    MenuBox* box;
  };
  std::vector<Level> boxes;
  // Closes the innermost boxes until `depth` are left. Each entry leaves `boxes` before its view
  // is destroyed, so the list never refers to a box that is gone.
  auto closeTo = [&](std::size_t depth) {
    while (boxes.size() > depth) {
      MenuBox* b = boxes.back().box;
      boxes.pop_back();
      if (host != nullptr) {
        host->destroy(b);
      } else {
        delete b;
      }
    }
  };
  auto openBox = [&](const std::vector<MenuItem>& items, Point where) {
    auto* box = new MenuBox(where, items, this);
    box->select(NextSelectable(items, -1, 1));
    if (host != nullptr) {
      host->insert(box);
      // A box that would reach past the right edge moves left; one that would reach past the
      // bottom gets shorter and scrolls.
      if (box->origin.x + box->size.x > host->size.x) box->origin.x = std::max(0, host->size.x - box->size.x);
      // Three rows are the least: two borders and one item. A box of 30 items at row 1 is 32 rows
      // high; in an owner of 25 rows it shrinks to 24 and shows 22 items at a time.
      if (box->origin.y + box->size.y > host->size.y) box->size.y = std::max(3, host->size.y - box->origin.y);
      // Selecting again fits the scroll position to the height the box has now.
      box->select(box->selected);
    }
    // The level points into items_, which therefore must not change while a menu is open.
    boxes.push_back({&items, box});
  };
  auto dropTitle = [&]() {
    closeTo(0);
    const MenuItem& title = items_[static_cast<std::size_t>(selected_)];
    // A title without a submenu is only highlighted; `boxes` then stays empty.
    if (title.isSubmenu()) openBox(title.submenu, origin + Point{titleColumn(selected_), 1});
  };
  open_ = true;
  selected_ = index >= 0 ? index : 0;
  if (index >= 0) dropTitle();

  std::uint16_t result = 0;
  bool done = false;
  // Chooses item `i` of the innermost box: a submenu opens, an enabled command ends the menu.
  auto choose = [&](int i) {
    if (boxes.empty() || i < 0) return;
    Level& level = boxes.back();
    level.box->select(i);
    const MenuItem& item = (*level.items)[static_cast<std::size_t>(i)];
    if (item.isSubmenu()) {
      const Rect r = level.box->getBounds();
      // The new box overlaps its parent by two columns and starts level with the item: with the
      // parent at row 1, item 4 and top 1, that is row 1 + 1 + 4 - 1 = 5. openBox adds to `boxes`,
      // so `level` must not be used after this call.
      openBox(item.submenu, Point{r.b.x - 2, r.a.y + 1 + i - level.box->top});
    } else if (ItemEnabled(item, *this)) {
      result = item.command;
      done = true;
    }
  };
  auto titleWithHotLetter = [&](std::uint8_t letter) {
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      if (HotLetter(items_[static_cast<std::size_t>(i)].text) == letter) return i;
    }
    return -1;
  };
  auto moveTitle = [&](int step) {
    const int n = static_cast<int>(items_.size());
    selected_ = ((selected_ + step) % n + n) % n;
    // While no box is open, only the highlight moves along the bar.
    if (!boxes.empty()) dropTitle();
  };

  while (!done) {
    Event e;
    getEvent(e);
    if (e.what == evNothing) {
      if (inputClosed()) break;
      continue;
    }
    if (e.what == evCommand) {
      // A status-line key, turned into its command on the way here: F10 (cmMenu) closes the
      // menus, any other (Alt+X) is carried out once they are closed.
      if (e.message.command != cmMenu) result = e.message.command;
      break;
    }
    if (e.what == evKeyDown) {
      const KeyCode key = e.keyDown.keyCode;
      const std::uint8_t alt = AltLetter(key);
      if (key == kbEsc) {
        if (boxes.empty()) break;
        // Esc goes back one level at a time and leaves the menus only from the bare titles.
        closeTo(boxes.size() - 1);
      } else if (key == kbF10) {
        break;
      } else if (key == kbLeft) {
        // In a nested box Left returns to the parent box; in the first box it moves to the title
        // before.
        if (boxes.size() > 1) {
          closeTo(boxes.size() - 1);
        } else {
          moveTitle(-1);
        }
      } else if (key == kbRight) {
        if (!boxes.empty()) {
          const Level& level = boxes.back();
          const int sel = level.box->selected;
          // Right enters a submenu when one is selected and otherwise moves to the next title.
          if (sel >= 0 && (*level.items)[static_cast<std::size_t>(sel)].isSubmenu()) {
            choose(sel);
            continue;
          }
        }
        moveTitle(1);
      } else if (key == kbUp || key == kbDown) {
        if (boxes.empty()) {
          dropTitle();
        } else {
          Level& level = boxes.back();
          level.box->select(NextSelectable(*level.items, level.box->selected, key == kbDown ? 1 : -1));
        }
      } else if (key == kbHome || key == kbEnd) {
        if (!boxes.empty()) {
          Level& level = boxes.back();
          level.box->select(key == kbHome ? NextSelectable(*level.items, -1, 1) : NextSelectable(*level.items, 0, -1));
        }
      } else if (key == kbEnter) {
        if (boxes.empty()) {
          dropTitle();
        } else {
          choose(boxes.back().box->selected);
        }
      } else if (const int title = alt != 0 ? titleWithHotLetter(alt) : -1; title >= 0) {
        selected_ = title;
        dropTitle();
      } else if (const MenuItem* item = FindKey(items_, key); item != nullptr) {
        // The shortcut of a disabled command does nothing here and the menu stays open.
        if (commandEnabled(item->command)) {
          result = item->command;
          done = true;
        }
      } else if (CharCode(key) != 0) {
        // Plain letters are matched without regard to case: against the titles while no box is
        // open, otherwise against the innermost box only.
        const std::uint8_t letter = text::UpperAscii(CharCode(key));
        if (boxes.empty()) {
          for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            if (HotLetter(items_[static_cast<std::size_t>(i)].text) == letter) {
              selected_ = i;
              dropTitle();
              break;
            }
          }
        } else {
          const auto& items = *boxes.back().items;
          for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (HotLetter(items[static_cast<std::size_t>(i)].text) == letter) {
              // A disabled item is selected by its letter but does not end the menu.
              choose(i);
              break;
            }
          }
        }
      }
    } else if (e.what & (evMouseDown | evMouseMove | evMouseUp)) {
      const Point p = e.mouse.where;
      // Where is the mouse: a box item (innermost box first), a title, or nowhere.
      int boxAt = -1;
      int itemAt = -1;
      // The innermost box comes first because it lies over part of its parent.
      for (int b = static_cast<int>(boxes.size()) - 1; b >= 0 && boxAt < 0; --b) {
        MenuBox* box = boxes[static_cast<std::size_t>(b)].box;
        if (!box->containsMouse(e)) continue;
        boxAt = b;
        // Takes off the top border and adds the scroll position: local row 3 with top 5 is item 3
        // - 1 + 5 = 7.
        const int row = box->makeLocal(p).y - 1 + box->top;
        const int shown = box->size.y - 2;
        const auto& items = *boxes[static_cast<std::size_t>(b)].items;
        if (row >= box->top && row < box->top + shown && row < static_cast<int>(items.size()) &&
            !items[static_cast<std::size_t>(row)].isSeparator()) {
          // On a border or a separator itemAt stays -1, while boxAt still tells that the mouse is
          // inside the menus.
          itemAt = row;
        }
      }
      int titleAt = -1;
      if (boxAt < 0 && containsMouse(e)) {
        const int x = makeLocal(p).x;
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
          if (x >= titleColumn(i) && x < titleColumn(i + 1)) titleAt = i;
        }
      }
      // Moving with a button held counts as pressing, so one can drag from a title to an item and
      // choose it by letting go.
      const bool pressed = e.what == evMouseDown || (e.what == evMouseMove && e.mouse.buttons != 0);
      if (pressed) {
        if (titleAt >= 0) {
          // Pressing the title whose box is already open leaves the box as it is, which also
          // avoids rebuilding it on each move of a drag.
          if (titleAt != selected_ || boxes.empty()) {
            selected_ = titleAt;
            dropTitle();
          }
        } else if (boxAt >= 0) {
          // Closes the boxes deeper than the one under the mouse, so that boxes.back() is that one
          // in the lines below.
          closeTo(static_cast<std::size_t>(boxAt) + 1);
          boxes.back().box->select(itemAt);
          if (itemAt >= 0 && (*boxes.back().items)[static_cast<std::size_t>(itemAt)].isSubmenu()) choose(itemAt);
        } else if (e.what == evMouseDown) {
          break;  // a click outside the menus closes them
        }
      } else if (e.what == evMouseUp) {
        if (boxAt >= 0 && itemAt >= 0) {
          closeTo(static_cast<std::size_t>(boxAt) + 1);
          const MenuItem& item = (*boxes.back().items)[static_cast<std::size_t>(itemAt)];
          if (!item.isSubmenu()) choose(itemAt);
        } else if (boxAt < 0 && titleAt < 0) {
          // Letting go outside the titles and boxes dismisses the menus. On a title it does not,
          // so a simple click leaves the menu open.
          break;
        }
      }
    }
  }
  closeTo(0);
  open_ = false;
  selected_ = -1;
  if (result != 0) {
    putEvent(CommandEvent(result));
  }
  return result;
}

// Sizes the box to its widest item, with a minimum of 10 columns, and adds two rows for the
// borders. A text of 4 columns with the shortcut F2 needs 4 + 6 + 2 + 2 = 14 columns.
Rect MenuBox::boundsFor(Point where, const std::vector<MenuItem>& items) {
  int w = 10;
  for (const MenuItem& item : items) {
    int l = HotTextLength(item.text) + 6;
    if (!item.shortcut.empty()) l += static_cast<int>(item.shortcut.size()) + 2;
    if (item.isSubmenu()) l += 2;
    w = std::max(w, l);
  }
  return Rect(where.x, where.y, where.x + w, where.y + static_cast<int>(items.size()) + 2);
}

MenuBox::MenuBox(Point where, const std::vector<MenuItem>& aItems, View* aParent)
    : View(boundsFor(where, aItems)), items(aItems), parent(aParent) {
  state |= sfShadow;
}

// Selects an item and scrolls just far enough to show it; -1 selects nothing. In a box 8 rows
// high, 6 items fit, so selecting item 9 from top 0 gives top = 9 - 6 + 1 = 4. The last clamp
// keeps blank rows from appearing below the items when the box has grown or the list is short.
void MenuBox::select(int item) {
  selected = item;
  const int rows = std::max(1, size.y - 2);
  if (selected >= 0 && selected < top) top = selected;
  if (selected >= top + rows) top = selected - rows + 1;
  top = std::clamp(top, 0, std::max(0, static_cast<int>(items.size()) - rows));
}

void MenuBox::draw() {
  const std::uint8_t normal = getColor(PaletteRole::MenuNormal);
  const int w = size.x;
  const int h = size.y;
  writeLine(getExtent(), ' ', normal);
  writeChar(0, 0, 0xDA, normal);
  writeChar(1, 0, 0xC4, normal, w - 2);
  writeChar(w - 1, 0, 0xBF, normal);
  writeChar(0, h - 1, 0xC0, normal);
  writeChar(1, h - 1, 0xC4, normal, w - 2);
  writeChar(w - 1, h - 1, 0xD9, normal);
  if (top > 0) writeChar(w - 3, 0, kMoreAbove, normal);
  // top + h - 2 is the index of the first item below the visible rows.
  if (top + h - 2 < static_cast<int>(items.size())) writeChar(w - 3, h - 1, kMoreBelow, normal);
  for (int i = top; i < static_cast<int>(items.size()) && i < top + h - 2; ++i) {
    const MenuItem& item = items[static_cast<std::size_t>(i)];
    const int y = i - top + 1;
    if (item.isSeparator()) {
      // The tee pieces replace the side borders in this row, so the separator joins the frame.
      writeChar(0, y, 0xC3, normal);
      writeChar(1, y, 0xC4, normal, w - 2);
      writeChar(w - 1, y, 0xB4, normal);
      continue;
    }
    writeChar(0, y, 0xB3, normal);
    writeChar(w - 1, y, 0xB3, normal);
    const bool enabled = ItemEnabled(item, *this);
    const bool sel = i == selected;
    PaletteRole text = enabled ? PaletteRole::MenuNormal : PaletteRole::MenuDisabled;
    PaletteRole hot = enabled ? PaletteRole::MenuHot : PaletteRole::MenuDisabled;
    if (sel) {
      text = enabled ? PaletteRole::MenuSelected : PaletteRole::MenuSelectedDisabled;
      hot = enabled ? PaletteRole::MenuSelectedHot : PaletteRole::MenuSelectedDisabled;
    }
    const std::uint8_t attr = getColor(text);
    // The whole row is filled first so that the highlight reaches from border to border, not just
    // under the text.
    writeChar(1, y, ' ', attr, w - 2);
    writeHotText(2, y, item.text, attr, getColor(hot));
    if (!item.shortcut.empty()) {
      // Right-aligned, with one blank column left before the border.
      writeStr(w - 2 - static_cast<int>(item.shortcut.size()), y, item.shortcut, attr);
    }
    if (item.isSubmenu()) writeChar(w - 3, y, kSubmenuMark, attr);
  }
}

}  // namespace nokturn::toolkit
