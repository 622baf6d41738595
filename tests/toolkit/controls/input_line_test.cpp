// The input line's editing keys, selection, limit, scrolling and mouse, through a running dialog.
#include "toolkit/controls/input_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_harness.h"
#include "text/code_page.h"
#include "toolkit/controls/button.h"

namespace nokturn::toolkit {
namespace {

using text::operator""_k;
using support::DialogHarness;

// One keystroke, or a run of typed text.
struct Stroke {
  // Non-empty `text` wins over `key`, and `shift` matters only for a key.
  KeyCode key = kbNoKey;
  bool shift = false;
  std::string text;
};
// These short names keep the table readable: K is a plain key, S a key with Shift held, T typed
// text.
Stroke K(KeyCode key) { return {key, false, {}}; }
Stroke S(KeyCode key) { return {key, true, {}}; }
Stroke T(std::string text) { return {kbNoKey, false, std::move(text)}; }

// `start` goes in through the data record, while `text` and `cursor` are read from the line after
// the keys. The cursor counts bytes from the start of the text.
struct EditCase {
  const char* what;
  std::string start;
  int maxLen;
  std::vector<Stroke> keys;
  std::string text;
  int cursor;
};

class InputLineEditing : public ::testing::TestWithParam<EditCase> {};

// Strokes are queued before the dialog runs, so they act on a line that has just received the
// focus, with its text selected and the cursor at the end. Text and cursor are read from the live
// line; then Enter accepts the dialog, so that the same text can be checked in the record.
TEST_P(InputLineEditing, KeysGiveTextAndCursor) {
  const EditCase& c = GetParam();
  DialogHarness h;
  auto* dialog = new Dialog(Rect(0, 0, 40, 8), "Edit");
  auto* line = new InputLine(Rect(2, 2, 30, 3), c.maxLen);
  dialog->insert(line);
  dialog->insert(new Button(Rect(2, 4, 12, 6), "O~K~", cmOK, bfDefault));
  for (const Stroke& s : c.keys) {
    if (s.text.empty()) {
      // The shift state travels with the key event, as the terminal would report it.
      h.term.pushKey(s.key, s.shift ? kbLeftShift : 0);
    } else {
      h.term.pushText(s.text);
    }
  }
  std::string seen;
  int cursor = -1;
  DialogRecord data{c.start};
  h.run(dialog, &data, [&] {
    seen = line->data;
    cursor = line->curPos;
    h.term.pushKey(kbEnter);
  });
  EXPECT_EQ(seen, c.text) << c.what;
  EXPECT_EQ(cursor, c.cursor) << c.what;
  ASSERT_EQ(data.size(), 1U);
  EXPECT_EQ(std::get<std::string>(data[0]), c.text) << c.what;
}

// Left on the selected "abc" drops the selection and moves the cursor from 3 to 2, so Backspace
// removes "b" and leaves it at 1. In "abcdef", Home and Right put the cursor at 1, two
// Shift+Rights select "bc", and "X" replaces them, giving "aXdef" with the cursor at 2. Ctrl+Left
// in "one two" goes from 7 to 4, and the typed "X" makes it 5.
INSTANTIATE_TEST_SUITE_P(
    Table, InputLineEditing,
    ::testing::Values(
        EditCase{"typing replaces the text selected on focus", "abc", 10, {T("x")}, "x", 1},
        EditCase{"End then typing appends", "abc", 10, {K(kbEnd), T("d")}, "abcd", 4},
        EditCase{"Home then Del", "abc", 10, {K(kbHome), K(kbDel)}, "bc", 0},
        EditCase{"Backspace at the end", "abc", 10, {K(kbEnd), K(kbBack)}, "ab", 2},
        EditCase{"Left drops the selection", "abc", 10, {K(kbLeft), K(kbBack)}, "ac", 1},
        EditCase{"Backspace at the start does nothing", "abc", 10, {K(kbHome), K(kbBack)}, "abc", 0},
        EditCase{"Shift+Right selects, typing replaces it",
                 "abcdef",
                 10,
                 {K(kbHome), K(kbRight), S(kbRight), S(kbRight), T("X")},
                 "aXdef",
                 2},
        EditCase{
            "Shift+Left from the end, then Del", "abcdef", 10, {K(kbEnd), S(kbLeft), S(kbLeft), K(kbDel)}, "abcd", 4},
        EditCase{"Shift+Home selects back to the start", "abc", 10, {K(kbEnd), S(kbHome), K(kbDel)}, "", 0},
        EditCase{"the limit stops typing", "abcde", 5, {K(kbEnd), T("fg")}, "abcde", 5},
        EditCase{"the limit cuts a longer initial text", "abcdefg", 5, {K(kbEnd)}, "abcde", 5},
        EditCase{"Ins switches to overwrite", "abc", 10, {K(kbHome), K(kbIns), T("XY")}, "XYc", 2},
        EditCase{"overwrite at the end appends", "ab", 10, {K(kbEnd), K(kbIns), T("cd")}, "abcd", 4},
        EditCase{"Ins twice is insert again", "abc", 10, {K(kbHome), K(kbIns), K(kbIns), T("X")}, "Xabc", 1},
        EditCase{"Ctrl+Y clears the line", "abc", 10, {K(kbCtrlY)}, "", 0},
        EditCase{"Ctrl+Left goes to the word start", "one two", 10, {K(kbEnd), K(kbCtrlLeft), T("X")}, "one Xtwo", 5},
        EditCase{"Ctrl+Right goes past the word", "one two", 10, {K(kbHome), K(kbCtrlRight), T("X")}, "one Xtwo", 5},
        EditCase{"Czech letters are typed as their bytes", "", 10, {T(std::string("řez"_k))}, std::string("řez"_k), 3},
        EditCase{"Right stops at the end", "ab", 10, {K(kbRight), K(kbRight), T("c")}, "abc", 3}));

// The typed text has already replaced "old" in the line when Esc comes, so this checks that
// cancelling does not copy it back.
TEST(InputLine, CancelLeavesTheDataAlone) {
  DialogHarness h;
  auto* dialog = new Dialog(Rect(0, 0, 40, 8), "Edit");
  dialog->insert(new InputLine(Rect(2, 2, 30, 3), 10));
  h.term.pushText("new");
  DialogRecord data{std::string("old")};
  EXPECT_EQ(h.run(dialog, &data, [&] { h.term.pushKey(kbEsc); }), cmCancel);
  EXPECT_EQ(std::get<std::string>(data[0]), "old");
}

// A field of 10 cells shows 8 bytes between its arrow columns.
struct ScrollHarness {
  // There is no button in this dialog, so its tests end it with Esc and look at the line itself
  // instead of the returned record.
  DialogHarness h;
  Dialog* dialog = new Dialog(Rect(0, 0, 40, 8), "Scroll");
  InputLine* line = new InputLine(Rect(2, 2, 12, 3), 30);
  ScrollHarness() { dialog->insert(line); }
  // The field's origin on the screen, asked for anew each time, as tests need it while the dialog
  // is running.
  Point at() const { return line->makeGlobal({0, 0}); }
  std::string field() const { return h.term.text(at().x, at().y, 10); }
};

// With 16 bytes and the cursor at 16, the window starts at byte 8, so the cursor column is 1 + 16
// - 8 = 9. Home brings both back to the start. Ten Rights put the cursor on byte 10, "k"; the
// window moves only as far as needed and starts at byte 3, which gives column 1 + 10 - 3 = 8.
TEST(InputLine, ScrollsWithArrowsWhenTheTextIsWider) {
  ScrollHarness s;
  std::vector<std::string> fields;
  std::vector<Point> cursors;
  DialogRecord data{std::string("abcdefghijklmnop")};
  // Takes the field and the cursor together. Subtracting the origin makes the cursor column
  // relative to the field.
  auto look = [&] {
    fields.push_back(s.field());
    cursors.push_back(s.h.term.cursor() - s.at());
  };
  s.h.term.onEmpty([&] {
    look();  // all selected, the cursor after the end
    s.h.term.pushKey(kbHome);
  });
  s.h.term.onEmpty([&] {
    look();
    // The look at the result is left to the next callback, which runs when all ten keys have been
    // handled.
    for (int i = 0; i < 10; ++i) s.h.term.pushKey(kbRight);
  });
  s.h.term.onEmpty([&] {
    look();
    s.h.term.pushKey(kbEsc);
  });
  s.h.app.executeDialog(s.dialog, &data);
  ASSERT_EQ(fields.size(), 3U);
  EXPECT_EQ(fields[0], "◄ijklmnop ");
  EXPECT_EQ(fields[1], " abcdefgh►");
  EXPECT_EQ(fields[2], "◄defghijk►");
  // Cursor columns within the field: after the end (in the arrow column, as no text follows), at
  // the start, then held on the last text cell while the text scrolls.
  EXPECT_EQ(cursors[0].x, 9);
  EXPECT_EQ(cursors[1].x, 1);
  EXPECT_EQ(cursors[2].x, 8);
}

// Three clicks on the right arrow move the window from byte 0 to byte 3 and pull the cursor along
// to 3. The click on the left arrow moves the window back to 2, where the cursor at 3 is still
// visible and so stays. "X" therefore goes in after "abc".
TEST(InputLine, ClickingTheArrowsScrollsAndKeepsTheCursorInside) {
  ScrollHarness s;
  std::vector<std::string> fields;
  std::string text;
  DialogRecord data{std::string("abcdefghijklmnop")};
  // Home also drops the selection made on focus; with it still in place, the typed "X" would
  // replace the whole text.
  s.h.term.pushKey(kbHome);
  s.h.term.onEmpty([&] {
    const Point o = s.at();
    s.h.term.pushClick({o.x + 9, o.y});
    s.h.term.pushClick({o.x + 9, o.y});
    s.h.term.pushClick({o.x + 9, o.y});
  });
  s.h.term.onEmpty([&] {
    fields.push_back(s.field());
    s.h.term.pushClick({s.at().x, s.at().y});
  });
  s.h.term.onEmpty([&] {
    fields.push_back(s.field());
    s.h.term.pushText("X");
  });
  s.h.term.onEmpty([&] {
    text = s.line->data;
    s.h.term.pushKey(kbEsc);
  });
  s.h.app.executeDialog(s.dialog, &data);
  EXPECT_EQ(fields, (std::vector<std::string>{"◄defghijk►", "◄cdefghij►"}));
  EXPECT_EQ(text, "abcXdefghijklmnop");  // the cursor was pulled along to the first shown byte
}

// "abcdefgh" is the limit: its eight bytes fill the space between the arrow columns exactly. A
// ninth would need scrolling.
TEST(InputLine, TextThatFitsShowsNoArrows) {
  for (const std::string text : {"abc", "abcdefgh"}) {
    // Each text gets a harness and a dialog of its own, as a dialog is run once only.
    ScrollHarness s;
    std::string field;
    DialogRecord data{text};
    s.h.run(s.dialog, &data, [&] {
      field = s.field();
      s.h.term.pushKey(kbEsc);
    });
    // One blank, the text and 9 minus its length in blanks always make the ten cells read: 1 + 3 +
    // 6 for "abc", 1 + 8 + 1 for "abcdefgh".
    EXPECT_EQ(field, " " + text + std::string(static_cast<std::size_t>(9) - text.size(), ' '));
  }
}

// Column 1 of the field is byte 0. A click in column 4 puts the cursor at 3, giving "abcXdef". A
// drag from column 1 to 3 selects bytes 0 and 1, so "Z" replaces "ab". After the double click the
// whole text is selected and "Q" is all that remains.
TEST(InputLine, MousePlacesTheCursorDragsSelectAndDoubleClickSelectsAll) {
  ScrollHarness s;
  DialogRecord data{std::string("abcdef")};
  std::vector<std::string> texts;
  s.h.term.onEmpty([&] {
    const Point o = s.at();
    s.h.term.pushClick({o.x + 4, o.y});  // between c and d
    s.h.term.pushText("X");
  });
  s.h.term.onEmpty([&] {
    texts.push_back(s.line->data);
    const Point o = s.at();
    s.h.term.pushDrag({o.x + 1, o.y}, {o.x + 3, o.y});  // a and b
    s.h.term.pushText("Z");
  });
  s.h.term.onEmpty([&] {
    texts.push_back(s.line->data);
    const Point o = s.at();
    // The last argument marks this press as a double click.
    s.h.term.pushMouse(evMouseDown, {o.x + 2, o.y}, mbLeftButton, true);
    s.h.term.pushMouse(evMouseUp, {o.x + 2, o.y}, 0);
    s.h.term.pushText("Q");
  });
  s.h.term.onEmpty([&] {
    texts.push_back(s.line->data);
    s.h.term.pushKey(kbEsc);
  });
  s.h.app.executeDialog(s.dialog, &data);
  EXPECT_EQ(texts, (std::vector<std::string>{"abcXdef", "ZcXdef", "Q"}));
}

// End drops the initial selection, so "!" is appended to "one". The dialog has just two controls,
// so the second Tab comes back to the first line, where "x" must replace all of "one!". The second
// line had the focus in between and must keep its text.
TEST(InputLine, FocusSelectsAllAgain) {
  DialogHarness h;
  auto* dialog = new Dialog(Rect(0, 0, 40, 8), "Two");
  auto* first = new InputLine(Rect(2, 2, 30, 3), 10);
  auto* second = new InputLine(Rect(2, 4, 30, 5), 10);
  dialog->insert(first);
  dialog->insert(second);
  DialogRecord data{std::string("one"), std::string("two")};
  h.term.pushKey(kbEnd);
  h.term.pushText("!");
  h.term.pushKey(kbTab);
  h.term.pushKey(kbTab);  // back to the first line: all of "one!" selected
  h.term.pushText("x");
  std::string a, b;
  h.run(dialog, &data, [&] {
    a = first->data;
    b = second->data;
    h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(a, "x");
  EXPECT_EQ(b, "two");
}

}  // namespace
}  // namespace nokturn::toolkit
