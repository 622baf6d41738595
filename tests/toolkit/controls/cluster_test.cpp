// Radio buttons and check boxes: drawing, keys, hot letters, mouse and their 16-bit data.
#include "toolkit/controls/cluster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_harness.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/input_line.h"

namespace nokturn::toolkit {
namespace {

using support::DialogHarness;

// Radio buttons come first, so they have the initial focus and the first field of the record. The
// radio value is the index of the chosen item, 0 to 2 here; the check box value has one bit for
// each item, bit 0 for the first. The button adds no field.
struct ClusterDialog {
  DialogHarness h;
  Dialog* dialog = new Dialog(Rect(0, 0, 50, 12), "Choose");
  RadioButtons* radio = new RadioButtons(Rect(2, 2, 30, 5), {"~N~one", "~S~ome", "~A~ll"});
  CheckBoxes* boxes = new CheckBoxes(Rect(2, 6, 30, 8), {"~C~ase sensitive", "~W~hole words only"});
  ClusterDialog() {
    dialog->insert(radio);
    dialog->insert(boxes);
    dialog->insert(new Button(Rect(32, 9, 42, 11), "O~K~", cmOK, bfDefault));
  }
  // Runs with the record {radio, boxes}, pushing `keys` first, and ends with Enter.
  DialogRecord run(std::uint16_t r, std::uint16_t b, const std::vector<KeyCode>& keys) {
    // The fields must be in insertion order. Both are std::uint16_t, the alternative Value() asks
    // for.
    DialogRecord data{r, b};
    for (KeyCode k : keys) h.term.pushKey(k);
    // Enter presses the default OK button. Ending with Esc would leave `data` as it was passed in,
    // and the key cases could not see their effect.
    h.run(dialog, &data, [&] { h.term.pushKey(kbEnter); });
    return data;
  }
};

// Both at() and std::get throw, so a missing field or one of another kind fails the test instead
// of giving a wrong number.
std::uint16_t Value(const DialogRecord& r, std::size_t i) { return std::get<std::uint16_t>(r.at(i)); }

// Radio value 1 marks the second item, and 0x0002 has only bit 1 set, which marks the second box.
// The rows are read at fixed widths of 11 and 23 cells, so the expected strings include the
// trailing blanks.
TEST(Cluster, DrawsMarksAndTexts) {
  ClusterDialog c;
  std::vector<std::string> rows;
  DialogRecord data{std::uint16_t{1}, std::uint16_t{0x0002}};
  c.h.run(c.dialog, &data, [&] {
    const Point r = c.radio->makeGlobal({0, 0});
    const Point b = c.boxes->makeGlobal({0, 0});
    for (int y = 0; y < 3; ++y) rows.push_back(c.h.term.text(r.x, r.y + y, 11));
    for (int y = 0; y < 2; ++y) rows.push_back(c.h.term.text(b.x, b.y + y, 23));
    // Only the drawing matters here, so the dialog is simply cancelled.
    c.h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(rows, (std::vector<std::string>{" ( ) None  ", " (•) Some  ", " ( ) All   ", " [ ] Case sensitive    ",
                                            " [X] Whole words only  "}));
}

// The first pair of values goes in through the record, and the second pair is what must come back
// after the keys.
struct KeyCase {
  const char* what;
  std::uint16_t radio, boxes;
  std::vector<KeyCode> keys;
  std::uint16_t radioOut, boxesOut;
};

class ClusterKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ClusterKeys, GiveTheValues) {
  const KeyCase& k = GetParam();
  ClusterDialog c;
  const DialogRecord out = c.run(k.radio, k.boxes, k.keys);
  EXPECT_EQ(Value(out, 0), k.radioOut) << k.what;
  EXPECT_EQ(Value(out, 1), k.boxesOut) << k.what;
}

// Moving changes the radio value at once: from 2, Down wraps to 0 among the three items. In the
// check boxes, moving changes nothing until Space: starting with 0x0001, Tab, Down and Space set
// bit 1 and give 0x0003. Bits that belong to no box must survive, so toggling the first box turns
// 0xFF00 into 0xFF01.
INSTANTIATE_TEST_SUITE_P(
    Table, ClusterKeys,
    ::testing::Values(KeyCase{"nothing pressed keeps both", 2, 0x0001, {}, 2, 0x0001},
                      KeyCase{"Down moves and chooses", 0, 0, {kbDown}, 1, 0},
                      KeyCase{"Up from the first wraps to the last", 0, 0, {kbUp}, 2, 0},
                      KeyCase{"Down from the last wraps to the first", 2, 0, {kbDown}, 0, 0},
                      KeyCase{"Right moves like Down", 0, 0, {kbRight, kbRight}, 2, 0},
                      KeyCase{"moving starts at the value set in", 1, 0, {kbDown}, 2, 0},
                      KeyCase{"Alt+letter chooses a radio item", 0, 0, {kbAltA}, 2, 0},
                      KeyCase{"a plain letter chooses while a cluster has the focus", 0, 0, {'s'}, 1, 0},
                      KeyCase{"Alt+letter toggles a check box from anywhere", 0, 0, {kbAltW}, 0, 0x0002},
                      KeyCase{"Alt+letter twice toggles it back", 0, 0x0002, {kbAltW, kbAltW}, 0, 0x0002},
                      KeyCase{"Tab then Space toggles the current box", 0, 0, {kbTab, ' '}, 0, 0x0001},
                      KeyCase{"Tab, Down, Space toggles the second box", 0, 0x0001, {kbTab, kbDown, ' '}, 0, 0x0003},
                      KeyCase{"moving in check boxes toggles nothing", 0, 0x0001, {kbTab, kbDown, kbDown}, 0, 0x0001},
                      KeyCase{"other bits pass through the check boxes", 0, 0xFF00, {kbAltC}, 0, 0xFF01}));

// "b" is also the hot letter of "Beta". The input line is inserted first and has the focus, so the
// letter must end up as text; taken as a hot letter, it would have made the radio value 1.
TEST(Cluster, PlainLettersGoToTheTextWhenAnInputLineHasTheFocus) {
  DialogHarness h;
  auto* dialog = new Dialog(Rect(0, 0, 50, 12), "Mixed");
  auto* line = new InputLine(Rect(2, 2, 20, 3), 10);
  auto* radio = new RadioButtons(Rect(2, 4, 30, 6), {"~A~lpha", "~B~eta"});
  dialog->insert(line);
  dialog->insert(radio);
  dialog->insert(new Button(Rect(32, 9, 42, 11), "O~K~", cmOK, bfDefault));
  // One field for the input line and one for the radio buttons, in insertion order.
  DialogRecord data{std::string(), std::uint16_t{0}};
  h.term.pushText("b");
  h.run(dialog, &data, [&] { h.term.pushKey(kbEnter); });
  EXPECT_EQ(std::get<std::string>(data[0]), "b");
  EXPECT_EQ(std::get<std::uint16_t>(data[1]), 0);
}

TEST(Cluster, MouseClickPressesTheItemUnderIt) {
  ClusterDialog c;
  DialogRecord data{std::uint16_t{0}, std::uint16_t{0}};
  // The clicks need the positions of views on the screen, so they are worked out while the dialog
  // is running.
  c.h.term.onEmpty([&] {
    const Point r = c.radio->makeGlobal({0, 0});
    const Point b = c.boxes->makeGlobal({0, 0});
    // An item's text starts in column 5, after its mark, so column 7 is the last letter of "All".
    c.h.term.pushClick({r.x + 7, r.y + 2});  // on "All"
    c.h.term.pushClick({b.x + 2, b.y + 1});  // on the second box
    // "None" ends in column 8, so column 20 is inside the view but beyond the item. If this click
    // counted, it would change the radio value from 2 back to 0.
    c.h.term.pushClick({r.x + 20, r.y});     // right of "None": no item
  });
  // Enter waits for the three clicks to be handled, then accepts the dialog so that the values
  // reach `data`.
  c.h.term.onEmpty([&] { c.h.term.pushKey(kbEnter); });
  c.h.app.executeDialog(c.dialog, &data);
  EXPECT_EQ(std::get<std::uint16_t>(data[0]), 2);
  EXPECT_EQ(std::get<std::uint16_t>(data[1]), 0x0002);
}

// The view is two rows high, so "One" and "Two" fill the first column and "Three" starts the
// second. itemAt() answers from the layout alone, without a running dialog.
TEST(Cluster, ItemsFillColumnsAsHighAsTheView) {
  DialogHarness h;
  auto* dialog = new Dialog(Rect(0, 0, 50, 8), "Columns");
  auto* radio = new RadioButtons(Rect(2, 2, 40, 4), {"~O~ne", "~T~wo", "T~h~ree"});
  dialog->insert(radio);
  EXPECT_EQ(radio->itemAt({1, 0}), 0);
  EXPECT_EQ(radio->itemAt({1, 1}), 1);
  // Five cells of mark, three of the widest text and one of gap put the start of the second column
  // at 9; the extra 1 makes column 10, inside the third item. The row below it is empty and gives
  // -1.
  EXPECT_EQ(radio->itemAt({5 + 3 + 1 + 1, 0}), 2);  // second column: after " ( ) " + "Two" + gap
  EXPECT_EQ(radio->itemAt({5 + 3 + 1 + 1, 1}), -1);
  // This dialog is never executed, so the test deletes it itself.
  delete dialog;
}

}  // namespace
}  // namespace nokturn::toolkit
