// History lists: the store, recording on an accepted dialog, and the drop-down.
#include "toolkit/controls/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_harness.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/history_list.h"
#include "toolkit/controls/input_line.h"

namespace nokturn::toolkit {
namespace {

using support::DialogHarness;

// Reads a whole list through the public calls; index 0 is the newest text.
std::vector<std::string> List(std::uint8_t id) {
  std::vector<std::string> out;
  for (int i = 0; i < HistoryCount(id); ++i) out.push_back(HistoryStr(id, i));
  return out;
}

// The store is shared by the whole program, not owned by a dialog. Clearing it on both sides keeps
// the tests independent of their order and leaves nothing for tests outside this fixture.
class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearHistory(); }
  void TearDown() override { ClearHistory(); }
};

// Adding "one" again moves it in front of "two" instead of storing it twice, and the empty text is
// not kept. Lists with different ids don't mix, an unused id has count 0, and an index past either
// end gives an empty string.
TEST_F(HistoryTest, StoreKeepsNewestFirstWithoutDuplicatesOrEmptyTexts) {
  HistoryAdd(10, "one");
  HistoryAdd(10, "two");
  HistoryAdd(10, "");
  HistoryAdd(11, "other list");
  HistoryAdd(10, "one");
  EXPECT_EQ(List(10), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(List(11), (std::vector<std::string>{"other list"}));
  EXPECT_EQ(HistoryCount(12), 0);
  EXPECT_EQ(HistoryStr(10, 2), "");
  EXPECT_EQ(HistoryStr(10, -1), "");
}

TEST_F(HistoryTest, StoreForgetsTheOldestBeyondTheLimit) {
  // The loop includes kHistoryLimit, so it adds one text more than fits. "t0" drops out, which
  // leaves "t1" as the oldest at the last index.
  for (int i = 0; i <= kHistoryLimit; ++i) HistoryAdd(1, "t" + std::to_string(i));
  EXPECT_EQ(HistoryCount(1), kHistoryLimit);
  EXPECT_EQ(HistoryStr(1, 0), "t" + std::to_string(kHistoryLimit));
  EXPECT_EQ(HistoryStr(1, kHistoryLimit - 1), "t1");
}

// A find-like dialog: input line with history list 10, "O~K~" (default) and "Cancel".
struct FindDialog {
  DialogHarness h;
  Dialog* dialog = new Dialog(Rect(0, 0, 38, 12), "Find");
  InputLine* line = new InputLine(Rect(3, 3, 32, 4), 80);
  // The arrow is three cells wide and starts where the input line ends. It is tied to that line
  // and to list 10, the id the tests look up.
  History* history = new History(Rect(32, 3, 35, 4), line, 10);
  FindDialog() {
    dialog->insert(line);
    dialog->insert(history);
    dialog->insert(new Button(Rect(14, 9, 24, 11), "O~K~", cmOK, bfDefault));
    dialog->insert(new Button(Rect(26, 9, 36, 11), "Cancel", cmCancel, bfNormal));
  }
};

// `recorded` tells whether the typed text must be in the list once the dialog has ended with
// `ends`.
struct RecordCase {
  const char* what;
  std::vector<KeyCode> keysAfterTyping;
  std::uint16_t ends;
  bool recorded;
};

// HistoryTest already derives from testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class HistoryRecording : public HistoryTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(HistoryRecording, OnlyAnAcceptedDialogRecords) {
  const RecordCase& c = GetParam();
  FindDialog d;
  d.h.term.pushText("hvezda");
  for (KeyCode k : c.keysAfterTyping) d.h.term.pushKey(k);
  EXPECT_EQ(d.h.app.executeDialog(d.dialog, nullptr), c.ends) << c.what;
  EXPECT_EQ(List(10), c.recorded ? std::vector<std::string>{"hvezda"} : std::vector<std::string>{}) << c.what;
}

// Two Tabs go from the input line through OK to Cancel, so the arrow is not a Tab stop. Space then
// presses Cancel, which must record no more than Esc does.
INSTANTIATE_TEST_SUITE_P(Table, HistoryRecording,
                         ::testing::Values(RecordCase{"Enter presses OK", {kbEnter}, cmOK, true},
                                           RecordCase{"Esc", {kbEsc}, cmCancel, false},
                                           RecordCase{"the Cancel button", {kbTab, kbTab, ' '}, cmCancel, false}));

// The list opens with "second" on top, Down moves to "first" and Enter puts it into the line.
// Accepting the dialog then records "first" again, which moves it to the front of the store.
// "typed" is replaced before that and never recorded.
TEST_F(HistoryTest, DropDownShowsEarlierTextsNewestFirstAndPutsTheChoiceIntoTheLine) {
  HistoryAdd(10, "first");
  HistoryAdd(10, "second");
  FindDialog d;
  std::vector<std::string> rows;
  std::string chosen;
  DialogRecord data{std::string("typed")};
  // The input line has the focus, so Down opens its history list.
  d.h.term.pushKey(kbDown);
  // This runs while the list is open, so Down and Enter go to the list and not to the dialog.
  d.h.term.onEmpty([&] {
    const Point p = d.line->makeGlobal({0, 0});  // the list starts on the line's own row
    rows.push_back(d.h.term.text(p.x, p.y, 7));
    rows.push_back(d.h.term.text(p.x, p.y + 1, 7));
    d.h.term.pushKey(kbDown);
    d.h.term.pushKey(kbEnter);
  });
  // By now the list has closed and the dialog has the input again, so this Enter presses OK.
  d.h.term.onEmpty([&] {
    chosen = d.line->data;
    d.h.term.pushKey(kbEnter);
  });
  EXPECT_EQ(d.h.app.executeDialog(d.dialog, &data), cmOK);
  EXPECT_EQ(rows, (std::vector<std::string>{" second", " first "}));
  EXPECT_EQ(chosen, "first");
  EXPECT_EQ(std::get<std::string>(data[0]), "first");
  EXPECT_EQ(List(10), (std::vector<std::string>{"first", "second"}));
}

// Esc is needed twice: the first closes just the drop-down, the second the dialog. The line is
// read in between, when the list is gone but the dialog is still there.
TEST_F(HistoryTest, ArrowClickOpensTheListAndEscLeavesTheLineAlone) {
  HistoryAdd(10, "earlier");
  FindDialog d;
  bool open = false;
  std::string arrow;
  std::string text;
  DialogRecord data{std::string("mine")};
  d.h.term.onEmpty([&] {
    const Point a = d.history->makeGlobal({0, 0});
    arrow = d.h.term.text(a.x, a.y, 3);
    d.h.term.pushClick({a.x + 1, a.y});
  });
  d.h.term.onEmpty([&] {
    // The drop-down runs as a modal view of its own, so the innermost one is no longer the dialog
    // while it is open.
    open = d.h.app.innermostModal() != d.dialog;
    d.h.term.pushKey(kbEsc);
  });
  d.h.term.onEmpty([&] {
    text = d.line->data;
    d.h.term.pushKey(kbEsc);
  });
  d.h.app.executeDialog(d.dialog, &data);
  EXPECT_EQ(arrow, "▐↓▌");
  EXPECT_TRUE(open);
  EXPECT_EQ(text, "mine");
}

TEST_F(HistoryTest, DownDoesNothingWhenAnotherControlHasTheFocus) {
  HistoryAdd(10, "earlier");
  FindDialog d;
  // Starts as true, so the test passes only if the callback runs and finds no list.
  bool open = true;
  // Moves the focus to the OK button, so the following Down does not reach the input line. The
  // list has an entry, so an empty history can't be why nothing opens.
  d.h.term.pushKey(kbTab);
  d.h.term.pushKey(kbDown);
  d.h.run(d.dialog, nullptr, [&] {
    open = d.h.app.innermostModal() != d.dialog;
    d.h.term.pushKey(kbEsc);
  });
  EXPECT_FALSE(open);
}

}  // namespace
}  // namespace nokturn::toolkit
