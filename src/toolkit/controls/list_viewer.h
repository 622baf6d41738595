// ListViewer: a one-column list of `range` items drawn one per row, with an optional vertical
// scroll bar that follows the focused item and moves it. Up, Down, PgUp, PgDn, Home, End,
// Ctrl+PgUp and Ctrl+PgDn move the focus; a click focuses the item under the mouse (dragging
// follows it); a double click or Space selects it, which broadcasts cmListItemSelected (infoPtr:
// the list) to the owner. Enter is left to the dialog, so it presses the default button.
//
// Typed search, for a list that sets typedMatch: characters typed into it gather into a search
// text, and the focus goes to the first item whose text typedMatch accepts for that text. A
// character that no item continues with is dropped; Backspace takes the last one back; a blank
// joins a search begun (before that, Space selects as always). Any other key, a click, the scroll
// bar or the focus leaving the list starts a new search. Without typedMatch, typed characters
// pass on (to the dialog's buttons, say).
//
// focusItem() is the hook a derived list extends: every change of the focused item goes through
// it. A list that remembers its focused entry should also look after every event it handles, since
// the focus notice (cmReceivedFocus) reaches it through handleEvent as soon as its dialog runs.
//
// ListBox: a ListViewer over its own vector of texts. newList() gives it a list and focuses the
// first entry. It carries no dialog data; read `focused` and getText() for the choice.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/views/view.h"

namespace nokturn::toolkit {

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, ScrollBar* vScrollBar);

  void draw() override;
  void handleEvent(Event& event) override;
  void changeBounds(const Rect& bounds) override;

  virtual std::string getText(int item) const = 0;
  virtual bool isSelected(int item) const { return item == focused; }
  // Makes `item` the focused one and scrolls it into view.
  virtual void focusItem(int item);
  virtual void selectItem(int item);
  // focusItem() for an item clamped into the range; nothing when the range is empty or the item
  // is focused already.
  void focusItemNum(int item);
  void setRange(int newRange);

  ScrollBar* vScrollBar;
  int range = 0;
  int focused = 0;
  int topItem = 0;
  std::function<bool(const std::string& itemText, std::string_view typed)> typedMatch;

 private:
  int itemAtRow(int y) const;
  // Whether the key belongs to the typed search.
  bool searchTyped(const KeyEvent& key);

  std::string typed_;
};

class ListBox : public ListViewer {
 public:
  ListBox(const Rect& bounds, ScrollBar* vScrollBar);

  std::string getText(int item) const override;
  // Replaces the list; the first entry (if any) gets the focus.
  void newList(std::vector<std::string> items);
  const std::vector<std::string>& list() const { return items_; }

 private:
  std::vector<std::string> items_;
};

}  // namespace nokturn::toolkit
