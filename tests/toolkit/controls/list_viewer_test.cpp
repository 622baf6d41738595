// The list box: focus hook at start, keys, scroll bar, mouse and the item-selected notice.
#include "toolkit/controls/list_viewer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/dialog_harness.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/scroll_bar.h"

namespace nokturn::toolkit {
namespace {

using support::DialogHarness;

// Keeps the text of its focused entry after every event it handles, as a chooser would.
class RememberingListBox : public ListBox {
 public:
  // Only a reference to `memory` is kept, so the string must outlive the list box.
  RememberingListBox(const Rect& r, ScrollBar* bar, std::string& memory) : ListBox(r, bar), memory_(memory) {}
  void handleEvent(Event& event) override {
    ListBox::handleEvent(event);
    // The base class has to handle the event first, so that `focused` is already the new entry. An
    // empty list has no entry to read and leaves the string as it was.
    if (range > 0) memory_ = getText(focused);
  }

 private:
  std::string& memory_;
};

// Counts the cmListItemSelected broadcasts that reach the dialog.
class SelectionCounter : public View {
 public:
  // The view has no area and only listens. Without evBroadcast in its mask it would not be sent
  // the notices it counts, and it leaves them uncleared for other views.
  explicit SelectionCounter(int& count) : View(Rect(0, 0, 0, 0)), count_(count) { eventMask = evBroadcast; }
  void handleEvent(Event& event) override {
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) ++count_;
  }

 private:
  int& count_;
};

std::vector<std::string> Items(int n) {
  std::vector<std::string> items;
  for (int i = 0; i < n; ++i) items.push_back("item " + std::to_string(i));
  return items;
}

// Laid out as the star chooser: buttons, scroll bar, list box, label; the list has the focus.
struct ListDialog {
  DialogHarness h;
  // `memory` is declared before `list`, so the string already exists when the list box takes a
  // reference to it.
  std::string memory = "before";
  int selections = 0;
  Dialog* dialog = new Dialog(Rect(0, 0, 36, 15), "List");
  ScrollBar* bar = new ScrollBar(Rect(17, 3, 18, 13));
  RememberingListBox* list = new RememberingListBox(Rect(5, 3, 17, 13), bar, memory);
  // The buttons are inserted before the list, so the list has to be selected explicitly to start
  // with the focus. The list is filled before it is inserted, and the counter goes into the same
  // dialog to receive its broadcasts.
  explicit ListDialog(int n) {
    dialog->insert(new Button(Rect(22, 8, 32, 10), "~K~onec", cmOK, bfDefault));
    dialog->insert(new Button(Rect(22, 11, 32, 13), "~Z~ru\xa8", cmCancel, bfNormal));
    dialog->insert(bar);
    list->newList(Items(n));
    dialog->insert(list);
    dialog->insert(new Label(Rect(4, 2, 20, 3), "Vyber:", list));
    dialog->insert(new SelectionCounter(selections));
    list->select();
  }
};

// No key has been pushed when the first callback looks, so "item 0" can only come from events the
// list receives as the dialog starts. The string held "before" until then.
TEST(ListBox, FocusHookHoldsTheFirstEntryAsSoonAsTheDialogRuns) {
  ListDialog d(5);
  std::string atStart, afterDown;
  d.h.term.onEmpty([&] {
    atStart = d.memory;
    d.h.term.pushKey(kbDown);
  });
  d.h.term.onEmpty([&] {
    afterDown = d.memory;
    d.h.term.pushKey(kbEnter);  // not taken by the list: the default button
  });
  EXPECT_EQ(d.h.app.executeDialog(d.dialog, nullptr), cmOK);
  EXPECT_EQ(atStart, "item 0");
  EXPECT_EQ(afterDown, "item 1");
}

// The list is 12 cells wide, which is why the expected row is padded to 12. Down must not move to
// an entry that doesn't exist, and `memory` keeps its first value because the range stays 0.
TEST(ListBox, EmptyListShowsEmptyAndFocusesNothing) {
  ListDialog d(0);
  std::string shown;
  d.h.term.pushKey(kbDown);
  d.h.run(d.dialog, nullptr, [&] {
    const Point p = d.list->makeGlobal({0, 0});
    shown = d.h.term.text(p.x, p.y, 12);
    d.h.term.pushKey(kbEnter);
  });
  EXPECT_EQ(shown, " <empty>    ");
  EXPECT_EQ(d.memory, "before");
}

// `focused` and `topItem` are item indices counted from 0; `topItem` is the one in the first row.
struct MoveCase {
  const char* what;
  std::vector<KeyCode> keys;
  int focused;
  int topItem;
};

class ListBoxKeys : public ::testing::TestWithParam<MoveCase> {};

// The scroll bar follows the focused item, not the top one, so its value is compared with
// `focused`. The first row is read from the screen as well, to check that the drawing agrees with
// `topItem`.
TEST_P(ListBoxKeys, MoveTheFocusAndScroll) {
  const MoveCase& c = GetParam();
  ListDialog d(25);  // 10 rows shown
  for (KeyCode k : c.keys) d.h.term.pushKey(k);
  int focused = -1, top = -1, barValue = -1;
  std::string firstRow;
  d.h.run(d.dialog, nullptr, [&] {
    focused = d.list->focused;
    top = d.list->topItem;
    barValue = d.bar->value;
    const Point p = d.list->makeGlobal({0, 0});
    firstRow = d.h.term.text(p.x, p.y, 9);
    d.h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(focused, c.focused) << c.what;
  EXPECT_EQ(top, c.topItem) << c.what;
  EXPECT_EQ(barValue, c.focused) << c.what;
  // Nine cells are read but the numbers differ in length, so trailing blanks are cut off: top item
  // 10 gives " item 10".
  EXPECT_EQ(firstRow.substr(0, firstRow.find_last_not_of(' ') + 1), " item " + std::to_string(c.topItem)) << c.what;
}

// With ten rows, the top item is the focused one minus 9 whenever the list scrolls down: item 10
// gives 1 and item 24 gives 15. Two PgDn reach item 20 with 11 on top; PgUp then goes to 10, which
// is above that row and becomes the top itself. A further PgDn from 20 stops at 24, the last of
// the 25 entries.
INSTANTIATE_TEST_SUITE_P(
    Table, ListBoxKeys,
    ::testing::Values(MoveCase{"nothing: the first entry", {}, 0, 0},
                      MoveCase{"Down three times", {kbDown, kbDown, kbDown}, 3, 0},
                      MoveCase{"Up at the top stays", {kbUp}, 0, 0},
                      MoveCase{"Down past the last row scrolls by one", std::vector<KeyCode>(10, kbDown), 10, 1},
                      MoveCase{"PgDn moves a page", {kbPgDn}, 10, 1},
                      MoveCase{"PgDn twice then PgUp", {kbPgDn, kbPgDn, kbPgUp}, 10, 10},
                      MoveCase{"End goes to the last entry", {kbEnd}, 24, 15},
                      MoveCase{"Ctrl+PgDn too", {kbCtrlPgDn}, 24, 15},
                      MoveCase{"PgDn stops at the last entry", {kbPgDn, kbPgDn, kbPgDn, kbPgDn}, 24, 15},
                      MoveCase{"Home goes back to the first", {kbEnd, kbHome}, 0, 0},
                      MoveCase{"Ctrl+PgUp too", {kbEnd, kbCtrlPgUp}, 0, 0}));

// Nothing has scrolled, so row 4 is item 4 and row 6 is item 6. A single click only moves the
// focus and sends no notice. The double click and the Space that follows send one each, which
// makes 2.
TEST(ListBox, MouseFocusesAndDoubleClickOrSpaceSelects) {
  ListDialog d(25);
  int afterClick = -1, afterDouble = -1, selectionsAfterClick = -1;
  d.h.term.onEmpty([&] { d.h.term.pushClick(d.list->makeGlobal({3, 4})); });
  d.h.term.onEmpty([&] {
    afterClick = d.list->focused;
    selectionsAfterClick = d.selections;
    const Point p = d.list->makeGlobal({3, 6});
    d.h.term.pushMouse(evMouseDown, p, mbLeftButton, true);
    d.h.term.pushMouse(evMouseUp, p, 0);
  });
  d.h.term.onEmpty([&] {
    afterDouble = d.list->focused;
    d.h.term.pushText(" ");
    d.h.term.pushKey(kbEsc);
  });
  d.h.app.executeDialog(d.dialog, nullptr);
  EXPECT_EQ(afterClick, 4);
  EXPECT_EQ(selectionsAfterClick, 0);
  EXPECT_EQ(afterDouble, 6);
  EXPECT_EQ(d.selections, 2);
}

TEST(ListBox, ScrollBarMovesTheFocus) {
  ListDialog d(25);
  int focused = -1;
  d.h.term.onEmpty([&] {
    // The last cell of the bar is its down arrow. Each click moves the bar's value by one, and the
    // list follows to item 2.
    const Point down = d.bar->makeGlobal({0, d.bar->height() - 1});
    d.h.term.pushClick(down);
    d.h.term.pushClick(down);
  });
  d.h.term.onEmpty([&] {
    focused = d.list->focused;
    d.h.term.pushKey(kbEsc);
  });
  d.h.app.executeDialog(d.dialog, nullptr);
  EXPECT_EQ(focused, 2);
}

// Typed search over items that begin with the typed text.
struct SearchDialog : ListDialog {
  // The base starts with an empty list, and the real items are set once the list is already in the
  // dialog. Setting typedMatch is what turns the typed search on.
  SearchDialog() : ListDialog(0) {
    list->newList({"alpha", "beta", "bet el", "gamma", "kappa"});
    list->typedMatch = [](const std::string& text, std::string_view typed) { return text.starts_with(typed); };
  }
};

std::vector<KeyCode> Typed(std::string_view text) {
  std::vector<KeyCode> keys;
  // Going through unsigned char keeps bytes from 0x80 up from becoming negative before they are
  // made into key codes.
  for (const char c : text) keys.push_back(static_cast<KeyCode>(static_cast<unsigned char>(c)));
  return keys;
}

// Takes the first sequence by value and appends to that copy, so the table can join typed text and
// special keys.
std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// After "bet " the search reaches "bet el", item 2. Two Backspaces turn "bet e" into "bet", which
// "beta" matches first, so the focus returns to item 1. In "bxe" the "x" is dropped and "be" still
// finds "beta". After "g", Up moves from 3 to 2 and clears the letters, so "a" finds "alpha"; a
// kept "g" would have made it "ga" and found "gamma".
TEST(ListBox, TypedLettersFocusTheFirstItemTheyBegin) {
  const struct {
    const char* what;
    std::vector<KeyCode> keys;
    int focused;
    int selections;
  } cases[] = {
      {"one letter", Typed("b"), 1, 0},
      {"letters gather, a blank among them", Typed("bet "), 2, 0},
      {"Space before any letter selects", Typed(" "), 0, 1},
      {"a letter that no item continues with is dropped", Typed("bxe"), 1, 0},
      {"Backspace takes letters back", Typed("bet e") + std::vector<KeyCode>{kbBack, kbBack}, 1, 0},
      {"Backspace after the last letter stays", Typed("g") + std::vector<KeyCode>{kbBack}, 3, 0},
      {"a key that moves starts again", Typed("g") + std::vector<KeyCode>{kbUp} + Typed("a"), 0, 0},
      {"a button's letter stays in the list", Typed("k"), 4, 0},
  };
  for (const auto& c : cases) {
    SearchDialog d;
    for (const KeyCode k : c.keys) d.h.term.pushKey(k);
    int focused = -1;
    d.h.term.onEmpty([&] {
      focused = d.list->focused;
      d.h.term.pushKey(kbEsc);
    });
    // cmCancel shows that the list took the letters itself: "k" reaching the "Konec" button would
    // have ended the dialog with cmOK.
    EXPECT_EQ(d.h.app.executeDialog(d.dialog, nullptr), cmCancel) << c.what;
    EXPECT_EQ(focused, c.focused) << c.what;
    EXPECT_EQ(d.memory, std::vector<std::string>({"alpha", "beta", "bet el", "gamma", "kappa"})[c.focused]) << c.what;
    EXPECT_EQ(d.selections, c.selections) << c.what;
  }
}

// After "g", the typed "a" tells the two outcomes apart: a fresh search finds "alpha" at 0, while
// a kept "g" would give "ga" and stay on "gamma" at 3.
TEST(ListBox, AClickOrTheFocusLeavingStartsTheTypedLettersAgain) {
  const std::vector<std::function<void(SearchDialog&)>> betweenLetters = {
      [](SearchDialog& d) {
        d.h.term.pushClick(d.list->makeGlobal({3, 1}));
      },
      [](SearchDialog& d) {
        // Moves the focus to another control and straight back, so that losing it is the only
        // thing that can clear the letters.
        d.dialog->selectNext(true);
        d.list->select();
      },
  };
  for (const auto& between : betweenLetters) {
    SearchDialog d;
    int focused = -1;
    d.h.term.pushText("g");
    d.h.term.onEmpty([&] { between(d); });
    // The letter has a callback of its own, so the click or focus change is complete before it
    // arrives.
    d.h.term.onEmpty([&] { d.h.term.pushText("a"); });
    d.h.term.onEmpty([&] {
      focused = d.list->focused;
      d.h.term.pushKey(kbEsc);
    });
    d.h.app.executeDialog(d.dialog, nullptr);
    // The distance from the start of the vector gives the index of the failing case.
    EXPECT_EQ(focused, 0) << "case " << (&between - betweenLetters.data());
  }
}

// typedMatch is not set here, so the list leaves "k" alone and it works as the hot letter of
// "Konec". No Esc is queued; the letter itself has to end the dialog.
TEST(ListBox, WithoutASearchTypedLettersPressTheButtons) {
  ListDialog d(5);
  d.h.term.pushText("k");
  EXPECT_EQ(d.h.app.executeDialog(d.dialog, nullptr), cmOK);
}

TEST(ListBox, NewListFocusesTheFirstEntryAgain) {
  // The bar and the string are declared before the list that refers to them, so they are destroyed
  // after it. No dialog is needed, as the list's own calls are enough.
  ScrollBar bar(Rect(10, 0, 11, 5));
  std::string memory;
  RememberingListBox list(Rect(0, 0, 10, 5), &bar, memory);
  list.newList(Items(8));
  // Only five rows are shown, so focusing item 6 also scrolls the list. That makes the later check
  // of `topItem` meaningful.
  list.focusItemNum(6);
  list.newList(Items(3));
  EXPECT_EQ(list.focused, 0);
  EXPECT_EQ(list.topItem, 0);
  EXPECT_EQ(list.range, 3);
  // The bar's range runs over item indices, so three entries give a maximum of 2. Index 3 is just
  // past the end and reads as an empty string.
  EXPECT_EQ(bar.maxValue, 2);
  EXPECT_EQ(list.getText(3), "");
}

}  // namespace
}  // namespace nokturn::toolkit
