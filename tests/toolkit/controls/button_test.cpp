// Buttons and labels: default button, focus taking the default, hot letters, mouse, disabled
// commands, drawing.
#include "toolkit/controls/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_harness.h"
#include "toolkit/controls/cluster.h"
#include "toolkit/controls/input_line.h"
#include "toolkit/controls/label.h"

namespace nokturn::toolkit {
namespace {

using support::DialogHarness;

// Input line, radio buttons, then "~Y~es" (default), "~N~o" and "Cancel".
struct ButtonDialog {
  // The harness is declared before the dialog pointer, so it is constructed before any of the
  // views.
  DialogHarness h;
  Dialog* dialog = new Dialog(Rect(0, 0, 60, 12), "Buttons");
  InputLine* line = new InputLine(Rect(10, 2, 30, 3), 20);
  RadioButtons* radio = new RadioButtons(Rect(10, 4, 30, 6), {"~A~lpha", "~B~eta"});
  Button* yes = new Button(Rect(2, 8, 12, 10), "~Y~es", cmYes, bfDefault);
  Button* no = new Button(Rect(14, 8, 24, 10), "~N~o", cmNo, bfNormal);
  Button* cancel = new Button(Rect(26, 8, 36, 10), "Cancel", cmCancel, bfNormal);
  // Insertion order is what the tests rely on: it sets the Tab order, gives the input line the
  // first focus, and makes the "Text" label number 0 and the "Kind" label number 1 when labels are
  // looked up by type. Each label is given the control it focuses.
  ButtonDialog() {
    dialog->insert(line);
    dialog->insert(new Label(Rect(2, 2, 9, 3), "~T~ext", line));
    dialog->insert(radio);
    dialog->insert(new Label(Rect(2, 4, 9, 5), "~K~ind", radio));
    dialog->insert(yes);
    dialog->insert(no);
    dialog->insert(cancel);
  }
  // Pushes the keys, then Esc when the dialog is still open; returns the ending command.
  std::uint16_t press(const std::vector<KeyCode>& keys, DialogRecord* data = nullptr) {
    // The keys are queued before the dialog starts, so the event loop takes them in order once it
    // runs.
    for (KeyCode k : keys) h.term.pushKey(k);
    // Esc is pushed only once the queue has run dry. Keys that already ended the dialog therefore
    // decide the result, while an empty key list ends with cmCancel.
    return h.run(dialog, data, [&] { h.term.pushKey(kbEsc); });
  }
};

// `ends` is the command executeDialog comes back with, which tells which button was pressed.
struct PressCase {
  const char* what;
  std::vector<KeyCode> keys;
  std::uint16_t ends;
};

class ButtonPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ButtonPress, EndsTheDialogWith) {
  const PressCase& c = GetParam();
  ButtonDialog d;
  EXPECT_EQ(d.press(c.keys), c.ends) << c.what;
}

// The focus starts in the input line, so three Tabs pass the radio buttons and "Yes" and reach
// "No". Enter then gives cmNo although "Yes" was built with bfDefault. A fifth Tab returns to the
// input line, where 'x' is typed as text and Enter goes to "Yes" again. The letter 'n' shows both
// sides: text in the input line, a button press after one Tab to the radio buttons.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonPress,
    ::testing::Values(
        PressCase{"Enter in the input line presses the default button", {'a', kbEnter}, cmYes},
        PressCase{"Esc cancels", {}, cmCancel}, PressCase{"Alt+hot letter presses from the input line", {kbAltN}, cmNo},
        PressCase{"a plain hot letter is typed while the input line has the focus", {'n', kbEnter}, cmYes},
        PressCase{"a plain hot letter presses while a cluster has the focus", {kbTab, 'n'}, cmNo},
        PressCase{"a focused button takes the default: Enter presses it", {kbTab, kbTab, kbTab, kbEnter}, cmNo},
        PressCase{"Space presses the focused button", {kbTab, kbTab, kbTab, ' '}, cmNo},
        PressCase{"the default comes back when the focus leaves",
                  {kbTab, kbTab, kbTab, kbTab, kbEnter},
                  cmCancel},  // Tab to Cancel, which now takes Enter
        PressCase{"Shift+Tab goes backwards from the input line to Cancel", {kbShiftTab, kbEnter}, cmCancel},
        PressCase{
            "Tab order wraps round to the input line", {kbTab, kbTab, kbTab, kbTab, kbTab, 'x', kbEnter}, cmYes}));

// Six looks at the focus cover five controls, so the last one must find the input line again.
// Labels must not appear in the list, although they are inserted between the controls.
TEST(Button, TabOrderIsInsertionOrder) {
  ButtonDialog d;
  std::vector<View*> order;
  for (int i = 0; i < 5; ++i) {
    // Each callback waits for an empty queue, so the Tab pushed by the one before has been handled
    // by then. Recording before pushing makes the first entry the initial focus.
    d.h.term.onEmpty([&] {
      order.push_back(d.dialog->current());
      d.h.term.pushKey(kbTab);
    });
  }
  d.h.term.onEmpty([&] {
    order.push_back(d.dialog->current());
    d.h.term.pushKey(kbEsc);
  });
  d.h.app.executeDialog(d.dialog, nullptr);
  // Only pointer values are compared here; the views are not used once the dialog has ended.
  EXPECT_EQ(order, (std::vector<View*>{d.line, d.radio, d.yes, d.no, d.cancel, d.line}));
}

TEST(Button, ALabelFocusesItsControlByHotLetterOrClickAndIsLit) {
  ButtonDialog d;
  View* afterAlt = nullptr;
  View* afterClick = nullptr;
  // Both flags start at the opposite of what is expected, so the test fails if the callback does
  // not run.
  bool textLit = true, kindLit = false;
  Label* text = support::ViewsOf<Label>(*d.dialog)[0];
  Label* kind = support::ViewsOf<Label>(*d.dialog)[1];
  d.h.term.pushKey(kbAltK);
  d.h.term.onEmpty([&] {
    afterAlt = d.dialog->current();
    textLit = text->lit();
    kindLit = kind->lit();
    // Mouse events take screen coordinates, so the point inside the label is converted first.
    const Point p = text->makeGlobal({2, 0});
    d.h.term.pushClick(p);
  });
  d.h.term.onEmpty([&] {
    afterClick = d.dialog->current();
    d.h.term.pushKey(kbEsc);
  });
  d.h.app.executeDialog(d.dialog, nullptr);
  EXPECT_EQ(afterAlt, d.radio);
  EXPECT_FALSE(textLit);
  EXPECT_TRUE(kindLit);
  EXPECT_EQ(afterClick, d.line);
}

// Column 1 of a label holds its hot letter, which could have a colour of its own, so the samples
// are taken from column 2. The colours are read while the dialog runs and compared with the
// palette afterwards.
TEST(Button, LitLabelUsesTheSelectedColour) {
  ButtonDialog d;
  std::uint8_t lit = 0, dark = 0;
  d.h.run(d.dialog, nullptr, [&] {
    // The input line has the focus: "Text" is lit, "Kind" is not (their second letters).
    const Point e = support::ViewsOf<Label>(*d.dialog)[0]->makeGlobal({2, 0});
    const Point i = support::ViewsOf<Label>(*d.dialog)[1]->makeGlobal({2, 0});
    lit = d.h.term.attrAt(e.x, e.y);
    dark = d.h.term.attrAt(i.x, i.y);
    d.h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(lit, d.h.app.attribute(PaletteRole::LabelSelected));
  EXPECT_EQ(dark, d.h.app.attribute(PaletteRole::LabelNormal));
}

TEST(Button, MouseClickPressesAndReleasingOutsideDoesNot) {
  ButtonDialog d;
  std::uint16_t ended = 0;
  d.h.term.onEmpty([&] {
    // "No" covers dialog columns 14 to 23 and the press lands on 17. Moving 20 to the right gives
    // 37, which is beyond "Cancel" too, so the release is over no button at all.
    const Point n = d.no->makeGlobal({3, 0});
    d.h.term.pushMouse(evMouseDown, n);
    d.h.term.pushMouse(evMouseMove, {n.x + 20, n.y});
    // The final 0 is the button state: nothing is held any more at the release.
    d.h.term.pushMouse(evMouseUp, {n.x + 20, n.y}, 0);
  });
  bool openAfterDrag = false;
  d.h.term.onEmpty([&] {
    // If the drag had pressed the button, the dialog would have closed and this callback could not
    // set the flag. The full click that follows shows that the button still works after the
    // abandoned press.
    openAfterDrag = d.h.running() == d.dialog;
    d.h.term.pushClick(d.no->makeGlobal({3, 0}));
  });
  ended = d.h.app.executeDialog(d.dialog, nullptr);
  EXPECT_TRUE(openAfterDrag);
  EXPECT_EQ(ended, cmNo);
}

// Alt+N is sent twice, once while cmNo is disabled and once after it is enabled. Only the second
// may end the dialog. Had the first one worked, the dialog would have closed before the colour was
// sampled and `dimmed` would still be 0.
TEST(Button, DisabledCommandMakesTheButtonDeadUntilEnabled) {
  DialogHarness h;
  // The command is disabled before the button exists, so the button has to start out disabled.
  h.app.disableCommand(cmNo);
  auto* dialog = new Dialog(Rect(0, 0, 40, 8), "Dead");
  auto* no = new Button(Rect(2, 4, 12, 6), "~N~o", cmNo, bfNormal);
  dialog->insert(new InputLine(Rect(2, 2, 20, 3), 5));
  dialog->insert(no);
  std::uint8_t dimmed = 0;
  h.term.pushKey(kbAltN);  // dead
  h.term.onEmpty([&] {
    const Point p = no->makeGlobal({3, 0});
    // The colour must be read before the command is enabled, as the button is redrawn in its
    // normal colour later.
    dimmed = h.term.attrAt(p.x, p.y);
    h.app.enableCommand(cmNo);  // the next idle pass tells the buttons
  });
  // This is a callback of its own so that an idle pass comes between enabling the command and the
  // key. Pushed together with enableCommand, the key could reach a button that is still disabled.
  h.term.onEmpty([&] { h.term.pushKey(kbAltN); });
  const std::uint16_t ended = h.app.executeDialog(dialog, nullptr);
  EXPECT_EQ(dimmed, h.app.attribute(PaletteRole::ButtonDisabled));
  EXPECT_EQ(ended, cmNo);
}

// The button is 10 cells wide and 2 high. Its shadow takes the last column and the lower row from
// column 1 on, leaving nine cells for the title: three blanks, "OK", four blanks.
TEST(Button, DrawsTheTitleCentredOverItsShadow) {
  DialogHarness h;
  auto* dialog = new Dialog(Rect(0, 0, 40, 8), "Draw");
  auto* ok = new Button(Rect(16, 4, 26, 6), "O~K~", cmOK, bfDefault);
  dialog->insert(new InputLine(Rect(2, 2, 20, 3), 5));
  dialog->insert(ok);
  std::string top, bottom;
  std::uint8_t hot = 0;
  h.run(dialog, nullptr, [&] {
    const Point o = ok->makeGlobal({0, 0});
    top = h.term.text(o.x, o.y, 10);
    bottom = h.term.text(o.x, o.y + 1, 10);
    // "O" stands in column 3, so the hot letter "K" is in column 4.
    hot = h.term.attrAt(o.x + 4, o.y);
    h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(top, "   OK    ▄");
  EXPECT_EQ(bottom, " ▀▀▀▀▀▀▀▀▀");
  EXPECT_EQ(hot, h.app.attribute(PaletteRole::ButtonHot));
}

}  // namespace
}  // namespace nokturn::toolkit
