// Dialogs: ending commands, Esc and Enter, Tab order, the data record in and out.
#include <gtest/gtest.h>

#include "support/view_harness.h"

namespace nokturn::toolkit {
namespace {

using support::StandardKeys;
using support::TestApp;

// A control with one field of data; typing a letter replaces its text.
class Field : public View {
 public:
  // Being selectable makes the field a stop for Tab and a candidate for the first focus.
  Field(const Rect& r, DialogField initial) : View(r), value(std::move(initial)) { options |= ofSelectable; }
  void getData(DialogRecord& record) const override { record.push_back(value); }
  // Takes its slot only if it exists and holds the same alternative of the variant. The position
  // moves on in either case, so that the controls after this one still read their own slots.
  void setData(const DialogRecord& record, std::size_t& at) override {
    if (at < record.size() && record[at].index() == value.index()) value = record[at];
    ++at;
  }
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    // Only character codes from 'a' upwards are taken, and only with the focus. Tab, Enter and Esc
    // lie below that and stay in the event for the dialog.
    if (event.what == evKeyDown && CharCode(event.keyDown.keyCode) >= 'a' && (state & sfFocused)) {
      value = std::string(1, static_cast<char>(CharCode(event.keyDown.keyCode)));
      clearEvent(event);
    }
  }
  DialogField value;
};

// Answers the broadcast cmDefault as a default button does: with its command.
class DefaultAnswer : public View {
 public:
  explicit DefaultAnswer(const Rect& r) : View(r) {}
  // Clears the broadcast and puts cmOK back as a new event. The modal loop then fetches it like
  // any other command, so the dialog ends by its normal path, with valid() asked first.
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmDefault) {
      clearEvent(event);
      Event c;
      c.what = evCommand;
      c.message.command = cmOK;
      putEvent(c);
    }
  }
};

class Refusing : public Dialog {
 public:
  using Dialog::Dialog;
  // Only cmOK is refused outright. Esc can still end the dialog, without which the test could not
  // finish by a key.
  bool valid(std::uint16_t command) override { return command != cmOK && Dialog::valid(command); }
};

struct DialogFixture : ::testing::Test {
  MemoryTerminal term;
  TestApp app{term, {}, StandardKeys()};
  // Slot 0 is unused; 1 to 3 follow the order of insertion.
  Field* f[4] = {};

  // The order of the insert calls fixes both the Tab order and the order of the slots in the data
  // record. The pointers in f belong to the dialog and are valid only while it lives. Tests that
  // call executeDialog leave the dialog to it; those that drive the dialog directly delete it
  // themselves.
  Dialog* make(Dialog* d) {
    f[1] = new Field(Rect(2, 2, 12, 3), std::string("one"));
    f[2] = new Field(Rect(2, 4, 12, 5), std::uint16_t{2});
    auto* label = new View(Rect(2, 5, 12, 6));  // not selectable: Tab passes it
    f[3] = new Field(Rect(2, 6, 12, 7), std::string("three"));
    d->insert(f[1]);
    d->insert(f[2]);
    d->insert(label);
    d->insert(f[3]);
    d->insert(new DefaultAnswer(Rect(2, 7, 12, 8)));
    return d;
  }
  Dialog* make() { return make(new Dialog(Rect(0, 0, 40, 10), "Dialog")); }
};

// The record first fills the controls, then 'q' replaces "in" in the first field. Enter becomes
// the broadcast cmDefault, the answering view turns that into cmOK, and the controls are read back
// into the record. The number 7 makes the round trip unchanged.
TEST_F(DialogFixture, EnterPressesTheDefaultAndTheDataComesBack) {
  DialogRecord data{std::string("in"), std::uint16_t{7}, std::string("x")};
  term.pushKey('q');  // into the first field
  term.pushKey(kbEnter);
  EXPECT_EQ(app.executeDialog(make(), &data), cmOK);
  EXPECT_EQ(data, (DialogRecord{std::string("q"), std::uint16_t{7}, std::string("x")}));
  // The dialog ended by its own command and not because the terminal had no more input.
  EXPECT_FALSE(term.inputRanOut());
}

TEST_F(DialogFixture, EscCancelsAndLeavesTheDataAlone) {
  DialogRecord data{std::string("in"), std::uint16_t{7}, std::string("x")};
  term.pushKey('q');
  term.pushKey(kbEsc);
  EXPECT_EQ(app.executeDialog(make(), &data), cmCancel);
  // The 'q' changed only the control; the record is written back on cmOK, not on cmCancel.
  EXPECT_EQ(data, (DialogRecord{std::string("in"), std::uint16_t{7}, std::string("x")}));
}

TEST_F(DialogFixture, CloseIconCancels) {
  Dialog* d = make();
  // The dialog has no owner yet, so makeGlobal knows nothing of the desktop's place on the screen.
  // Its origin is added by hand: (3, 0) becomes (3, 1).
  const Point icon = d->makeGlobal({3, 0});
  term.pushClick(icon + app.desktop()->origin);
  EXPECT_EQ(app.executeDialog(d, nullptr), cmCancel);
  // Needed besides the result, because running out of input ends a dialog with cmCancel too.
  EXPECT_FALSE(term.inputRanOut());
}

TEST_F(DialogFixture, TabGoesThroughTheSelectableControlsInInsertionOrder) {
  Dialog* d = make();
  std::vector<View*> seen;
  // Hands the key straight to the dialog without an application loop. Each press builds a new
  // event, since the handler may clear the one it gets.
  auto press = [&](KeyCode k) {
    Event e;
    e.what = evKeyDown;
    e.keyDown.keyCode = k;
    d->handleEvent(e);
    seen.push_back(d->current());
  };
  EXPECT_EQ(d->current(), f[1]);
  press(kbTab);
  press(kbTab);
  press(kbTab);
  press(kbShiftTab);
  press(kbShiftTab);
  // Tab wraps from the third field to the first and Shift+Tab wraps back. The plain view and the
  // default answerer are not selectable and never become current.
  EXPECT_EQ(seen, (std::vector<View*>{f[2], f[3], f[1], f[3], f[2]}));
  // This dialog was never inserted or executed, so the test still owns it.
  delete d;
}

TEST_F(DialogFixture, FieldOfTheWrongTypeIsSkippedAndTheRestStillArrive) {
  Dialog* d = make();
  // Slot 1 holds a number where the field holds a string, so "one" stays. Slots 2 and 3 match and
  // arrive as 5 and "new".
  d->setRecord({std::uint16_t{1}, std::uint16_t{5}, std::string("new")});
  EXPECT_EQ(f[1]->value, DialogField(std::string("one")));
  EXPECT_EQ(f[2]->value, DialogField(std::uint16_t{5}));
  EXPECT_EQ(f[3]->value, DialogField(std::string("new")));
  d->setRecord({});  // too short: nothing changes
  EXPECT_EQ(f[3]->value, DialogField(std::string("new")));
  delete d;
}

TEST_F(DialogFixture, RefusedOkKeepsTheDialogRunning) {
  term.pushKey(kbEnter);  // cmOK: refused
  bool stillRunning = false;
  // Runs when the queue is empty, which happens only if the refused cmOK left the loop going. The
  // Esc pushed here then gives the cmCancel checked below.
  term.onEmpty([&] {
    stillRunning = true;
    term.pushKey(kbEsc);
  });
  EXPECT_EQ(app.executeDialog(make(new Refusing(Rect(0, 0, 40, 10), "")), nullptr), cmCancel);
  EXPECT_TRUE(stillRunning);
}

TEST_F(DialogFixture, RunsOverThePassiveWindowAndGivesTheFocusBack) {
  Window* w = app.insertWindow(new Window(Rect(0, 0, 60, 20), "", 1));
  Dialog* d = make();
  d->centre();  // no owner yet: stays
  d->centreIn(app.desktop()->getExtent());
  // The desktop is 80 by 23 and the dialog 40 by 10: (80 - 40) / 2 = 20 and (23 - 10) / 2 = 6,
  // rounded down.
  EXPECT_EQ(d->getBounds(), Rect(20, 6, 60, 16));
  // Checked while the dialog is modal. Nothing is pushed, so the input then runs out and ends it.
  // Screen row 7 is desktop row 6 plus the menu bar.
  term.onEmpty([&] {
    EXPECT_FALSE(w->getState(sfActive));
    EXPECT_EQ(term.text(20, 7, 1), "╔");
  });
  app.executeDialog(d, nullptr);
  EXPECT_TRUE(w->getState(sfActive));
  EXPECT_EQ(app.desktop()->topWindow(), w);
}

}  // namespace
}  // namespace nokturn::toolkit
