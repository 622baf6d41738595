/*
 * Shows a scrolling list of texts and keeps the focused item, the top row and an optional scroll
 * bar in step. Keys, clicks, typed searches and scroll bar broadcasts all lead to focusItemNum(),
 * which limits the index and passes it to focusItem() to scroll and update the bar. The bar's
 * change broadcast comes back to handleEvent(), where an equal value ends the loop. Item texts are
 * fetched through getText() when needed; ListBox supplies them from its own vector.
 */
#include "toolkit/controls/list_viewer.h"

#include <algorithm>

#include "toolkit/views/group.h"

namespace nokturn::toolkit {

ListViewer::ListViewer(const Rect& bounds, ScrollBar* scrollBar) : View(bounds), vScrollBar(scrollBar) {
  options = static_cast<std::uint16_t>(options | ofSelectable | ofFirstClick);
  eventMask = static_cast<std::uint16_t>(eventMask | evBroadcast);
  if (vScrollBar != nullptr) vScrollBar->setParams(0, 0, 0, std::max(size.y - 1, 1), 1);
}

void ListViewer::draw() {
  const bool active = (state & sfSelected) && (state & sfActive);
  const std::uint8_t normal = getColor(PaletteRole::ListNormal);
  // Without the focus or in an inactive window, the focused item falls back to the colour of
  // selected items.
  const std::uint8_t focusAttr = getColor(active ? PaletteRole::ListFocused : PaletteRole::ListSelected);
  const std::uint8_t selected = getColor(PaletteRole::ListSelected);
  for (int y = 0; y < size.y; ++y) {
    const int item = topItem + y;
    std::uint8_t attr = normal;
    if (item < range) {
      if (item == focused) {
        attr = focusAttr;
      } else if (isSelected(item)) {
        attr = selected;
      }
    }
    writeLine(Rect(0, y, size.x, y + 1), ' ', attr);
    if (item < range) {
      writeStr(1, y, getText(item), attr);  // clipped at the right edge
    } else if (range == 0 && y == 0) {
      writeStr(1, y, "<empty>", normal);
    }
  }
  setCursor(1, focused - topItem);
}

// Scrolls just far enough to show the item: with five rows and topItem 0, item 7 makes topItem 3.
// The index is not checked here. focused is set before the bar, so a broadcast sent by setValue
// already finds the two equal.
void ListViewer::focusItem(int item) {
  focused = item;
  if (item < topItem) {
    topItem = item;
  } else if (size.y > 0 && item >= topItem + size.y) {
    topItem = item - size.y + 1;
  }
  if (vScrollBar != nullptr && vScrollBar->value != item) vScrollBar->setValue(item);
}

void ListViewer::focusItemNum(int item) {
  if (range <= 0) return;
  item = std::clamp(item, 0, range - 1);
  if (item != focused) focusItem(item);
}

void ListViewer::selectItem(int) { message(owner(), evBroadcast, cmListItemSelected, this); }

// Clamps the focus and top row to the new length before the bar gets them: focus 9 in a list cut
// to 4 items becomes 3. A negative length counts as empty. Typed text is dropped because it
// belonged to the old items.
void ListViewer::setRange(int newRange) {
  typed_.clear();
  range = std::max(newRange, 0);
  if (focused >= range) focused = std::max(range - 1, 0);
  topItem = std::clamp(topItem, 0, std::max(range - 1, 0));
  if (focused < topItem) topItem = focused;
  if (vScrollBar != nullptr) {
    vScrollBar->setParams(focused, 0, std::max(range - 1, 0), std::max(size.y - 1, 1), 1);
  }
}

void ListViewer::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  if (vScrollBar != nullptr) vScrollBar->setStep(std::max(size.y - 1, 1), 1);
  // A shorter view may leave the focus below its last row: shrinking to 4 rows with focus 8 and
  // topItem 0 makes topItem 5.
  if (size.y > 0 && focused >= topItem + size.y) topItem = focused - size.y + 1;
}

// The result may lie past the last item in a short list; focusItemNum() limits it.
int ListViewer::itemAtRow(int y) const { return topItem + std::clamp(y, 0, std::max(size.y - 1, 0)); }

// Returns whether the key was used. With a prefix match over alpha, beta and bravo, b focuses
// beta, r moves to bravo, x changes nothing but is still used up, and Backspace returns to beta.
bool ListViewer::searchTyped(const KeyEvent& key) {
  if (key.keyCode == kbBack || key.keyCode == kbCtrlH) {
    if (typed_.empty()) return false;
    typed_.pop_back();
  } else {
    const std::uint8_t ch = key.charCode();
    // A typed character has no scan code; keys such as Enter, Tab and Ctrl+letters have one.
    if (key.scanCode() != 0 || ch < ' ' || (ch == ' ' && typed_.empty())) return false;
    const std::string longer = typed_ + static_cast<char>(ch);
    // The longer text is kept only if some item matches it, so typed_ never grows into a text
    // without a match.
    for (int item = 0; item < range; ++item) {
      if (typedMatch(getText(item), longer)) {
        typed_ = longer;
        break;
      }
    }
  }
  for (int item = 0; item < range && !typed_.empty(); ++item) {
    if (typedMatch(getText(item), typed_)) {
      focusItemNum(item);
      break;
    }
  }
  return true;
}

void ListViewer::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evKeyDown && typedMatch) {
    if (searchTyped(event.keyDown)) {
      clearEvent(event);
      return;
    }
    // A key the search did not take ends it, so the next letter starts afresh.
    typed_.clear();
  }
  if (event.what == evMouseDown) {
    typed_.clear();
    if (range > 0) {
      const bool twice = event.mouse.doubleClick;
      focusItemNum(itemAtRow(makeLocal(event.mouse.where).y));
      if (twice) {
        selectItem(focused);
      } else {
        while (mouseEvent(event, evMouseMove | evMouseAuto)) {
          const Point p = makeLocal(event.mouse.where);
          if (p.y < 0) {
            // Above or below the view, the focus moves one item per mouse event and focusItem()
            // scrolls along.
            focusItemNum(focused - 1);
          } else if (p.y >= size.y) {
            focusItemNum(focused + 1);
          } else {
            focusItemNum(itemAtRow(p.y));
          }
        }
      }
    }
    clearEvent(event);
  } else if (event.what == evKeyDown) {
    const int page = std::max(size.y, 1);
    int to = focused;
    switch (event.keyDown.keyCode) {
      case kbUp:
        to = focused - 1;
        break;
      case kbDown:
        to = focused + 1;
        break;
      case kbPgUp:
        to = focused - page;
        break;
      case kbPgDn:
        to = focused + page;
        break;
      case kbHome:
      case kbCtrlPgUp:
        to = 0;
        break;
      case kbEnd:
      case kbCtrlPgDn:
        to = range - 1;
        break;
      default:
        if (event.keyDown.charCode() == ' ') {
          if (range > 0) selectItem(focused);
          clearEvent(event);
        }
        return;
    }
    // Targets may be out of range, such as -1 for End in an empty list; focusItemNum() clamps them
    // or, with no items, does nothing.
    focusItemNum(to);
    clearEvent(event);
  } else if (event.what == evBroadcast) {
    if (event.message.command == cmReleasedFocus && event.message.infoPtr == this) typed_.clear();
    if (vScrollBar == nullptr || event.message.infoPtr != vScrollBar) return;
    if (event.message.command == cmScrollBarChanged) {
      // A bar value that differs from the focus means the bar was moved by something other than
      // this list, which ends a typed search. The list's own moves keep the typed text.
      if (vScrollBar->value != focused) typed_.clear();
      focusItemNum(vScrollBar->value);
    } else if (event.message.command == cmScrollBarClicked && (options & ofSelectable)) {
      focus();
    }
  }
}

ListBox::ListBox(const Rect& bounds, ScrollBar* scrollBar) : ListViewer(bounds, scrollBar) {}

std::string ListBox::getText(int item) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<std::size_t>(item)];
}

void ListBox::newList(std::vector<std::string> items) {
  items_ = std::move(items);
  focused = 0;
  topItem = 0;
  setRange(static_cast<int>(items_.size()));
  // focusItemNum(0) would do nothing here, as focused is already 0, so focusItem() is called
  // directly.
  if (range > 0) focusItem(0);
}

}  // namespace nokturn::toolkit
