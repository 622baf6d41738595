// Message boxes, the input box and the critical-error prompt: layout, titles, buttons, results.
#include "toolkit/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_harness.h"
#include "text/code_page.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/input_line.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/static_text.h"

namespace nokturn::toolkit {
namespace {

using text::operator""_k;
using support::DialogHarness;
using support::ViewsOf;

// What a test keeps of a box after it has closed. Titles and rectangles are copies; the two view
// pointers are there to be compared with each other and must not be followed once the box has
// ended.
struct Shown {
  Rect bounds;
  std::string title;
  std::vector<std::string> buttons;
  std::vector<Rect> buttonRects;
  std::vector<Rect> textRects;
  View* focused = nullptr;
  View* firstButton = nullptr;
};

// Has to be called while the box is running. Buttons come in insertion order, so titles and
// rectangles with the same index belong together.
Shown Look(Dialog& d) {
  Shown s;
  s.bounds = d.getBounds();
  s.title = d.title;
  for (Button* b : ViewsOf<Button>(d)) {
    s.buttons.push_back(b->title);
    s.buttonRects.push_back(b->getBounds());
  }
  for (StaticText* t : ViewsOf<StaticText>(d)) s.textRects.push_back(t->getBounds());
  s.focused = d.current();
  if (!ViewsOf<Button>(d).empty()) s.firstButton = ViewsOf<Button>(d).front();
  return s;
}

// Flags are a kind, which sets the title, joined with a set of buttons. Rectangles count from the
// box's own corner, not from the screen's.
struct BoxCase {
  const char* what;
  std::uint16_t flags;
  std::string title;
  std::vector<std::string> buttons;
  std::vector<Rect> rects;  // in the box
};

class MessageBoxLayout : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxLayout, TitleButtonsAndRectangles) {
  const BoxCase& c = GetParam();
  DialogHarness h;
  Shown s;
  // MessageBox returns only when the box is closed, so the look at it and the key that ends it are
  // queued beforehand.
  h.term.onEmpty([&] {
    s = Look(*h.running());
    h.term.pushKey(kbEsc);
  });
  // Esc gives cmCancel even where the box has no Cancel button.
  EXPECT_EQ(MessageBox(h.app, "\r\x03Text", c.flags), cmCancel);
  EXPECT_EQ(s.bounds, Rect(20, 7, 60, 16)) << c.what;  // 40 by 9 in the middle of 80 by 23
  EXPECT_EQ(s.title, c.title) << c.what;
  EXPECT_EQ(s.buttons, c.buttons) << c.what;
  EXPECT_EQ(s.buttonRects, c.rects) << c.what;
  EXPECT_EQ(s.textRects, std::vector<Rect>{Rect(3, 2, 38, 6)}) << c.what;
  EXPECT_EQ(s.focused, s.firstButton) << c.what;
}

// Buttons are 10 cells wide and 12 apart, set from the right: the last ends at 38, two cells short
// of the box's width of 40, and earlier ones start at 16 and 4. They begin three rows above the
// bottom edge, 9 - 3 = 6, which is also where the text rectangle ends.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxLayout,
    ::testing::Values(BoxCase{"error with OK", mfError | mfOKButton, "Error", {"O~K~"}, {Rect(28, 6, 38, 8)}},
                      BoxCase{"warning", mfWarning | mfOKButton, "Warning", {"O~K~"}, {Rect(28, 6, 38, 8)}},
                      BoxCase{"information", mfInformation | mfOKButton, "Information", {"O~K~"}, {Rect(28, 6, 38, 8)}},
                      BoxCase{"confirmation with OK and Cancel",
                              mfConfirmation | mfOKCancel,
                              "Confirm",
                              {"O~K~", "Cancel"},
                              {Rect(16, 6, 26, 8), Rect(28, 6, 38, 8)}},
                      BoxCase{"information with Yes, No and Cancel",
                              mfInformation | mfYesNoCancel,
                              "Information",
                              {"~Y~es", "~N~o", "Cancel"},
                              {Rect(4, 6, 14, 8), Rect(16, 6, 26, 8), Rect(28, 6, 38, 8)}}));

struct AnswerCase {
  const char* what;
  std::uint16_t flags;
  std::vector<KeyCode> keys;
  std::uint16_t answer;
};

class MessageBoxAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MessageBoxAnswer, ReturnsTheButtonsCommand) {
  const AnswerCase& c = GetParam();
  DialogHarness h;
  for (KeyCode k : c.keys) h.term.pushKey(k);
  EXPECT_EQ(MessageBox(h.app, "Question?", c.flags), c.answer) << c.what;
  // Shows that the listed keys themselves ended the box, not the end of the input.
  EXPECT_FALSE(h.term.inputRanOut()) << c.what;
}

// Focus starts on the first button, so two Tabs go from Yes over No to Cancel. A plain letter
// works as a hot key here, where no input line takes it as text.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxAnswer,
    ::testing::Values(AnswerCase{"Enter on OK", mfError | mfOKButton, {kbEnter}, cmOK},
                      AnswerCase{"Enter presses the first button", mfInformation | mfYesNoCancel, {kbEnter}, cmYes},
                      AnswerCase{"the plain letter n", mfInformation | mfYesNoCancel, {'n'}, cmNo},
                      AnswerCase{"Alt+Y", mfInformation | mfYesNoCancel, {kbAltY}, cmYes},
                      AnswerCase{
                          "Tab to Cancel, Enter", mfInformation | mfYesNoCancel, {kbTab, kbTab, kbEnter}, cmCancel},
                      AnswerCase{"Esc", mfInformation | mfYesNoCancel, {kbEsc}, cmCancel}));

TEST(MessageBox, TextStandsCentredOnTheSecondRow) {
  DialogHarness h;
  std::string row1, row2;
  h.term.onEmpty([&] {
    // Screen position of the text's first row: the box starts at column 20 and its text 3 further
    // in; for the row, 1 is the menu bar, 7 the top of the box and 2 the text's offset in it. The
    // width is 38 - 3 = 35.
    row1 = h.term.text(23, 1 + 7 + 2, 35);
    row2 = h.term.text(23, 1 + 7 + 3, 35);
    h.term.pushKey(kbEnter);
  });
  MessageBox(h.app, "\r\x03Není dostatek paměti"_k, mfError | mfOKButton);
  EXPECT_EQ(row1, std::string(35, ' '));
  // The text has 20 characters: (35 - 20) / 2 = 7 blanks before it, and the remaining 8 after it.
  // The terminal gives text back as UTF-8, so the expected row is a plain literal without _k.
  EXPECT_EQ(row2, "       Není dostatek paměti        ");
}

// A file's name too long for one row is broken after a "/", not inside a name.
TEST(MessageBox, ALongPathBreaksAfterASlash) {
  DialogHarness h;
  std::vector<std::string> rows;
  h.term.onEmpty([&] {
    for (int y = 0; y < 4; ++y) rows.push_back(h.term.text(23, 1 + 7 + 2 + y, 35));
    h.term.pushKey(kbEnter);
  });
  // The path with its full stop has 38 characters, more than a row of 35. It first moves to a row
  // of its own, though its beginning would fit behind "file", and is then broken after its last
  // slash, at 28. Byte 13 starts the fourth row, the last one the text rectangle has.
  MessageBox(h.app, "Error creating file /home/pozorovatel/data/2026/katal.dat.\rNo space left on device.",
             mfError | mfOKButton);
  EXPECT_EQ(rows,
            (std::vector<std::string>{"Error creating file                ", "/home/pozorovatel/data/2026/       ",
                                      "katal.dat.                         ", "No space left on device.           "}));
}

// The layout follows the height of the rectangle: in a box 7 rows high the buttons begin at 7 - 3
// = 4, and the text keeps rows 2 and 3.
TEST(MessageBox, GivenRectangleIsUsed) {
  DialogHarness h;
  Shown s;
  h.term.onEmpty([&] {
    s = Look(*h.running());
    h.term.pushKey(kbEsc);
  });
  MessageBoxRect(h.app, Rect(20, 1, 60, 8), "Replace this occurence?", mfInformation | mfYesNoCancel);
  EXPECT_EQ(s.bounds, Rect(20, 1, 60, 8));
  EXPECT_EQ(s.buttonRects, (std::vector<Rect>{Rect(4, 4, 14, 6), Rect(16, 4, 26, 6), Rect(28, 4, 38, 6)}));
  EXPECT_EQ(s.textRects, std::vector<Rect>{Rect(3, 2, 38, 4)});
}

// A prompt of 21 characters, as the date prompts have.
const std::string kPrompt = "~F~irst night of range:";

TEST(InputBox, LayoutFollowsTheLabelLength) {
  DialogHarness h;
  const int n = HotTextLength(kPrompt);
  // The tildes that mark the hot key do not count: 23 characters are stored, 21 shown. The
  // rectangles below are worked out from n, so the test stops here if it is wrong.
  ASSERT_EQ(n, 21);
  std::vector<std::string> order;
  std::vector<Rect> rects;
  Dialog* box = nullptr;
  std::string title, labelText, shown;
  int limit = 0;
  h.term.onEmpty([&] {
    box = h.running();
    title = box->title;
    for (View* v : box->subviews()) {
      // The frame is a subview like the others and would otherwise appear in the order.
      if (v == box->frame) continue;
      order.push_back(dynamic_cast<InputLine*>(v) ? "input"
                      : dynamic_cast<Label*>(v)   ? "label"
                      : dynamic_cast<Button*>(v)  ? "button"
                                                  : "other");
      rects.push_back(v->getBounds());
    }
    labelText = ViewsOf<Label>(*box).at(0)->text();
    limit = ViewsOf<InputLine>(*box).at(0)->maxLen;
    // The line starts at column 20 + 21 + 4 = 45 of the screen. Its 12 cells hold the date's 10
    // characters with a blank on either side.
    shown = h.term.text(20 + n + 4, 1 + 8 + 2, 12);
    h.term.pushKey(kbEsc);
  });
  std::string text = "22.12.2026";
  InputBoxRect(h.app, Rect(20, 8, 60, 16), "Změna data"_k, kPrompt, text, 10);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "label", "button", "button"}));
  // The label is one cell wider than its text, from 2 to 24, and the line begins one cell after
  // it, at 25.
  EXPECT_EQ(rects,
            (std::vector<Rect>{Rect(n + 4, 2, 37, 3), Rect(2, 2, n + 3, 3), Rect(16, 4, 26, 6), Rect(28, 4, 38, 6)}));
  EXPECT_EQ(title, std::string("Změna data"_k));
  EXPECT_EQ(labelText, kPrompt);
  EXPECT_EQ(limit, 10);
  EXPECT_EQ(shown, " 22.12.2026 ");
}

TEST(InputBox, FocusStartsOnTheLineAndOkIsTheDefault) {
  DialogHarness h;
  // Each flag starts at the value that fails the test, so a callback that never runs cannot let it
  // pass.
  bool lineFocused = false, okDefault = false, cancelDefault = true;
  h.term.onEmpty([&] {
    Dialog* box = h.running();
    lineFocused = box->current() == ViewsOf<InputLine>(*box).at(0);
    okDefault = ViewsOf<Button>(*box).at(0)->isDefault() && ViewsOf<Button>(*box).at(0)->title == "O~K~";
    // Also true when the second button is not Cancel, so the check below covers both its title and
    // its state.
    cancelDefault = ViewsOf<Button>(*box).at(1)->isDefault() || ViewsOf<Button>(*box).at(1)->title != "Cancel";
    h.term.pushKey(kbEsc);
  });
  std::string text;
  InputBoxRect(h.app, Rect(20, 8, 60, 16), "T", kPrompt, text, 10);
  EXPECT_TRUE(lineFocused);
  EXPECT_TRUE(okDefault);
  EXPECT_FALSE(cancelDefault);
}

struct InputCase {
  const char* what;
  std::string typed;
  std::vector<KeyCode> keys;
  std::uint16_t ends;
  std::string text;
};

class InputBoxData : public ::testing::TestWithParam<InputCase> {};

// The text passed in is both the starting value and the place for the result, and only cmOK may
// change it.
TEST_P(InputBoxData, WritesBackUnlessCancelled) {
  const InputCase& c = GetParam();
  DialogHarness h;
  h.term.pushText(c.typed);
  for (KeyCode k : c.keys) h.term.pushKey(k);
  std::string text = "22.12.2026";
  EXPECT_EQ(InputBox(h.app, "T", kPrompt, text, 10), c.ends) << c.what;
  EXPECT_EQ(text, c.text) << c.what;
}

// The first typed character replaces the old date, which starts out selected. The limit of 10
// drops the eleventh character, so "01.01.20000" ends as "01.01.2000". From the line, one Tab
// reaches OK and the second Cancel.
INSTANTIATE_TEST_SUITE_P(
    Table, InputBoxData,
    ::testing::Values(InputCase{"typed text replaces the selected one", "5.3.1996", {kbEnter}, cmOK, "5.3.1996"},
                      InputCase{"Alt+K presses OK", "1.1.2000", {kbAltK}, cmOK, "1.1.2000"},
                      InputCase{"the limit holds", "01.01.20000", {kbEnter}, cmOK, "01.01.2000"},
                      InputCase{"Esc keeps the old text", "5.3.1996", {kbEsc}, cmCancel, "22.12.2026"},
                      InputCase{
                          "the Cancel button keeps it", "5.3.1996", {kbTab, kbTab, kbEnter}, cmCancel, "22.12.2026"}));

TEST(InputBox, WithoutARectangleItIsCentred) {
  DialogHarness h;
  Rect bounds;
  h.term.onEmpty([&] {
    bounds = h.running()->getBounds();
    h.term.pushKey(kbEsc);
  });
  std::string text;
  InputBox(h.app, "T", kPrompt, text, 10);
  // 60 by 8 in the middle of 80 by 23: (80 - 60) / 2 = 10, and (23 - 8) / 2 = 7.5 is cut to 7.
  EXPECT_EQ(bounds, Rect(10, 7, 70, 15));
}

// The prompt answers with a bool, true for Retry. Enter counts as Retry because that is the first
// button, and Esc as Cancel.
TEST(CriticalErrorPrompt, OffersRetryAndCancel) {
  struct Case {
    KeyCode key;
    bool retry;
  };
  for (const Case c : {Case{kbEnter, true}, Case{kbAltR, true}, Case{kbEsc, false}}) {
    // A fresh terminal and application for each key, so no input or callback is left over from the
    // round before.
    DialogHarness h;
    Shown s;
    std::string row;
    h.term.onEmpty([&] {
      s = Look(*h.running());
      row = h.term.text(23, 1 + 7 + 3, 35);
      h.term.pushKey(c.key);
    });
    EXPECT_EQ(CriticalErrorPrompt(h.app, "Printer not ready"), c.retry) << c.key;
    EXPECT_EQ(s.title, "Error");
    EXPECT_EQ(s.buttons, (std::vector<std::string>{"~R~etry", "Cancel"}));
    // The message is centred on the second text row: (35 - 17) / 2 = 9 blanks on each side.
    EXPECT_EQ(row, "         Printer not ready         ");
  }
}

}  // namespace
}  // namespace nokturn::toolkit
