// A dialog's data record: one field per control with data, in insertion order.
#include <gtest/gtest.h>

#include <string>

#include "support/dialog_harness.h"
#include "text/code_page.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/cluster.h"
#include "toolkit/controls/input_line.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_viewer.h"
#include "toolkit/controls/static_text.h"

namespace nokturn::toolkit {
namespace {

using text::operator""_k;
using support::DialogHarness;

// Laid out as the altitude dialog: text, input line, label, buttons, radio buttons, label, then
// check boxes and a list box, which carries no data.
struct RecordDialog {
  DialogHarness h;
  Dialog* dialog = new Dialog(Rect(12, 6, 67, 20), "Viditelnost hvězd"_k.data());
  InputLine* line = new InputLine(Rect(36, 7, 40, 8), 2);
  // The literal is split because a hex escape takes as many hex digits as follow it. Written in
  // one piece, the "e" and "c" of "echny" would become part of \xa8.
  RadioButtons* radio = new RadioButtons(Rect(3, 3, 52, 6), {"v\xa8"
                                                             "echny",
                                                             "nad obzorem", "cel\xa0"});
  CheckBoxes* boxes = new CheckBoxes(Rect(3, 11, 30, 12), {"~C~ase"});
  // Eight kinds of insertion give only three fields: the input line, the radio buttons and the
  // check boxes, in that order. Static text, labels, buttons and the list box add none, so views
  // without data can stand between the others without shifting the record.
  RecordDialog() {
    dialog->insert(new StaticText(Rect(41, 7, 42, 8), "\xf8"));
    dialog->insert(line);
    dialog->insert(new Label(Rect(8, 7, 35, 8), "V\xec\x98ka:", line));
    dialog->insert(new Button(Rect(13, 9, 26, 11), "~K~onec", cmOK, bfDefault));
    dialog->insert(new Button(Rect(30, 9, 42, 11), "~Z~ru\xa8", cmCancel, bfNormal));
    dialog->insert(radio);
    dialog->insert(new Label(Rect(18, 2, 45, 3), "V\xa0pis", radio));
    dialog->insert(boxes);
    auto* list = new ListBox(Rect(32, 11, 50, 13), nullptr);
    list->newList({"a", "b"});
    dialog->insert(list);
    // Gives the focus to the radio buttons, so that Down in the tests moves their choice instead
    // of going to the input line inserted before them.
    radio->select();
  }
};

// The radio value goes in as 1 and Down makes it 2; Alt+C sets bit 0 of the check boxes. The
// record must come back as "20", 2, 1. The controls are also read while the dialog runs, to show
// that the values really reached them.
TEST(DialogRecord, FieldsComeInControlOrderAndGoBackOut) {
  RecordDialog d;
  DialogRecord data{std::string("20"), std::uint16_t{1}, std::uint16_t{0}};
  std::string shownText;
  std::uint16_t shownRadio = 0;
  d.h.term.pushKey(kbDown);  // radio: 2
  d.h.term.pushKey(kbAltC);  // check box on
  d.h.run(d.dialog, &data, [&] {
    shownText = d.line->data;
    shownRadio = d.radio->value;
    // Alt+K presses "Konec", which carries cmOK, so the values are written back.
    d.h.term.pushKey(kbAltK);
  });
  EXPECT_EQ(shownText, "20");
  // Stops the test on a wrong size, before the fields are indexed.
  ASSERT_EQ(data.size(), 3U);
  EXPECT_EQ(std::get<std::string>(data[0]), "20");
  EXPECT_EQ(std::get<std::uint16_t>(data[1]), 2);
  EXPECT_EQ(shownRadio, 2);
  EXPECT_EQ(std::get<std::uint16_t>(data[2]), 1);
}

// A field that doesn't fit still uses up its place. The number 7 meets the input line and is
// skipped, "oops" meets the radio buttons and is skipped, and the 1 still lands in the check
// boxes. Had the skipped fields not counted, the later values would have gone to the wrong
// controls.
TEST(DialogRecord, AFieldOfTheWrongKindIsSkippedAndTheRestStayInPlace) {
  RecordDialog d;
  d.dialog->setRecord({std::uint16_t{7}, std::string("oops"), std::uint16_t{1}});
  EXPECT_EQ(d.line->data, "");
  EXPECT_EQ(d.radio->value, 0);
  EXPECT_EQ(d.boxes->value, 1);
  d.dialog->setRecord({std::string("-9")});  // a short record leaves the others alone
  EXPECT_EQ(d.line->data, "-9");
  EXPECT_EQ(d.boxes->value, 1);
  // The record was set without executing the dialog, so the test has to delete it.
  delete d.dialog;
}

// The keys are those of the accepted case, so the controls do hold new values when Alt+Z presses
// the cmCancel button. The caller's record must nevertheless be the same in all three fields.
TEST(DialogRecord, CancelGivesNothingBack) {
  RecordDialog d;
  DialogRecord data{std::string("20"), std::uint16_t{1}, std::uint16_t{0}};
  d.h.term.pushKey(kbDown);
  d.h.term.pushKey(kbAltC);
  EXPECT_EQ(d.h.run(d.dialog, &data, [&] { d.h.term.pushKey(kbAltZ); }), cmCancel);
  EXPECT_EQ(data, (DialogRecord{std::string("20"), std::uint16_t{1}, std::uint16_t{0}}));
}

}  // namespace
}  // namespace nokturn::toolkit
