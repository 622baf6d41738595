// The find and replace dialogs and the standard editor dialog, run in an application over the
// memory terminal.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_context.h"
#include "editor/editor_options.h"
#include "editor/editor_window.h"
#include "editor/standard_dialogs.h"
#include "editor_fixtures.h"
#include "support/dialog_harness.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/cluster.h"
#include "toolkit/controls/history.h"
#include "toolkit/controls/input_line.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/static_text.h"
#include "toolkit/dialogs/message_box.h"

namespace nokturn::editor {
namespace {

using namespace toolkit;

// The editors' context, a base before the harness so that it outlives the windows the
// harness's application destroys.
struct WithEditorContext {
  EditorContext context;
};

// Runs the real dialogs with scripted keys. StandardEditorDialog returns when its dialog closes,
// so a test registers onEmpty callbacks beforehand; they run while the dialog waits for input, and
// there they read the screen and push the next keys.
struct DialogScreen : ::testing::Test, WithEditorContext, support::DialogHarness {
  void SetUp() override {
    app.desktop();
    // Editor commands that ask through the context open the real dialogs in this application, so a
    // test can reach them by keys as well as by a direct call.
    context.dialog = [this](EditorDialogRequest& request) { return StandardEditorDialog(app, request); };
  }
  // The running dialog's focused control: its kind, and its bounds in the dialog.
  std::string focused() {
    // With no dialog or no focused control v is null, each cast gives null, and the answer is
    // "other".
    View* v = running() ? running()->current() : nullptr;
    // The row tells apart the two input lines of the replace dialog, which stand at rows 3 and 6.
    if (dynamic_cast<InputLine*>(v)) return "input " + std::to_string(v->origin.y);
    if (dynamic_cast<CheckBoxes*>(v)) return "checks";
    if (auto* b = dynamic_cast<Button*>(v)) return b->command == cmOK ? "OK" : "Cancel";
    return "other";
  }
};

TEST_F(DialogScreen, TheFindDialogsLayoutAndTabOrder) {
  EditorDialogRequest request;
  request.kind = EditorDialogKind::Find;
  std::vector<std::string> order;
  term.onEmpty([&] {
    // 38 by 12, centred in the 80 by 23 desktop below the menu bar: (21, 6) on the screen.
    Dialog* d = running();
    // Inside a callback ASSERT leaves just the lambda; the dialog goes on and the step below still
    // closes it.
    ASSERT_NE(d, nullptr);
    // Bounds are relative to the desktop: (80 - 38) / 2 = 21 and (23 - 12) / 2 = 5, rounded down,
    // with the far corner at 21 + 38 = 59 and 5 + 12 = 17.
    EXPECT_EQ(d->getBounds(), Rect(21, 5, 59, 17));
    EXPECT_EQ(d->getTitle(), "Find");
    EXPECT_EQ(term.text(21 + 2, 6 + 2, 13), " Text to find");
    EXPECT_EQ(term.text(21 + 3, 6 + 5, 19), " [ ] Case sensitive");
    EXPECT_EQ(term.text(21 + 3, 6 + 6, 21), " [ ] Whole words only");
    // The caption is searched for within the button's ten cells, so its exact centring is left
    // open.
    EXPECT_NE(term.text(21 + 14, 6 + 9, 10).find("OK"), std::string::npos);
    EXPECT_NE(term.text(21 + 26, 6 + 9, 10).find("Cancel"), std::string::npos);
  });
  // Notes the focus, pushes one Tab and registers itself again, so each Tab has been handled
  // before the next look. The fifth look finds the focus back on the input line and pushes Esc. It
  // is a std::function because it has to refer to itself, and it must live until the dialog
  // returns.
  std::function<void()> step = [&] {
    order.push_back(focused());
    if (order.size() == 5) {
      term.pushKey(kbEsc);
      return;
    }
    term.pushKey(kbTab);
    term.onEmpty(step);
  };
  term.onEmpty(step);
  EXPECT_EQ(StandardEditorDialog(app, request), cmCancel);
  EXPECT_EQ(order, (std::vector<std::string>{"input 3", "checks", "OK", "Cancel", "input 3"}));
}

TEST_F(DialogScreen, TheFindDialogsControlsInInsertionOrder) {
  struct Expect {
    const char* kind;
    Rect bounds;
  };
  auto kinds = [](Dialog* d) {
    std::vector<std::pair<std::string, Rect>> out;
    for (View* v : d->subviews()) {
      // Views of other kinds, such as a frame, get an empty name and are left out of the
      // comparison.
      std::string k = dynamic_cast<InputLine*>(v)    ? "input"
                      : dynamic_cast<Label*>(v)      ? "label"
                      : dynamic_cast<History*>(v)    ? "history"
                      : dynamic_cast<CheckBoxes*>(v) ? "checks"
                      : dynamic_cast<Button*>(v)     ? "button"
                                                     : "";
      if (!k.empty()) out.emplace_back(k, v->getBounds());
    }
    return out;
  };
  // These dialogs are never inserted into the application, so the test owns and deletes them.
  std::unique_ptr<Dialog> find(MakeFindDialog());
  // The far corner is exclusive: checks from row 5 to 7 are two rows, one for each box. The
  // replace dialog's run from 8 to 12, for four boxes.
  EXPECT_EQ(kinds(find.get()), (std::vector<std::pair<std::string, Rect>>{
                                   {"input", {3, 3, 32, 4}},
                                   {"label", {2, 2, 15, 3}},
                                   {"history", {32, 3, 35, 4}},
                                   {"checks", {3, 5, 35, 7}},
                                   {"button", {14, 9, 24, 11}},
                                   {"button", {26, 9, 36, 11}},
                               }));
  std::unique_ptr<Dialog> replace(MakeReplaceDialog());
  EXPECT_EQ(replace->getTitle(), "Replace");
  EXPECT_EQ(replace->size, (Point{40, 16}));
  EXPECT_EQ(kinds(replace.get()), (std::vector<std::pair<std::string, Rect>>{
                                      {"input", {3, 3, 34, 4}},
                                      {"label", {2, 2, 15, 3}},
                                      {"history", {34, 3, 37, 4}},
                                      {"input", {3, 6, 34, 7}},
                                      {"label", {2, 5, 12, 6}},
                                      {"history", {34, 6, 37, 7}},
                                      {"checks", {3, 8, 37, 12}},
                                      {"button", {17, 13, 27, 15}},
                                      {"button", {28, 13, 38, 15}},
                                  }));
}

TEST_F(DialogScreen, TheReplaceDialogSetsItsFlagsAndPassesTheOthersThrough) {
  EditorDialogRequest request;
  request.kind = EditorDialogKind::Replace;
  request.findText = "old";
  request.replaceText = "new";
  // The first two bits have no box in this dialog and must come back unchanged. The prompt bit
  // starts set, so that the test can also switch a box off.
  request.options = 0x4000 | efBackupFiles | efPromptOnReplace;
  std::vector<std::string> order;
  std::string shown;
  term.onEmpty([&] {
    // Taken before the keys are handled, so it shows the boxes as the request set them.
    shown = term.screenText();
    term.pushText("a");  // replaces the selected "old"
    term.pushKey(kbTab);
    term.pushText("b");
    term.pushKey(kbTab);
    term.pushText(" ");  // case sensitive on
    // Two steps down pass over "Whole words only", which therefore stays off.
    term.pushKey(kbDown);
    term.pushKey(kbDown);
    term.pushText(" ");  // prompt on replace off
    term.pushKey(kbDown);
    term.pushText(" ");  // replace all on
    term.pushKey(kbEnter);
  });
  EXPECT_EQ(StandardEditorDialog(app, request), cmOK);
  EXPECT_NE(shown.find("Text to find"), std::string::npos);
  EXPECT_NE(shown.find("New text"), std::string::npos);
  EXPECT_NE(shown.find("[X] Prompt on replace"), std::string::npos);
  EXPECT_NE(shown.find("[ ] Replace all"), std::string::npos);
  EXPECT_EQ(request.findText, "a");
  EXPECT_EQ(request.replaceText, "b");
  // Case sensitive and replace all were added, the prompt bit was removed, and the two bits
  // without a box are still there.
  EXPECT_EQ(request.options, 0x4000 | efBackupFiles | efCaseSensitive | efReplaceAll);
}

TEST_F(DialogScreen, TheTextToFindHasAHistory) {
  EditorDialogRequest first;
  first.kind = EditorDialogKind::Find;
  term.onEmpty([&] {
    term.pushText("alpha");
    term.pushKey(kbEnter);
  });
  ASSERT_EQ(StandardEditorDialog(app, first), cmOK);
  // A new request with no text to find, so "alpha" can come from nowhere but the history that the
  // first dialog filled when it was accepted.
  EditorDialogRequest second;
  second.kind = EditorDialogKind::Find;
  std::string dropped;
  term.onEmpty([&] {
    term.pushKey(kbDown);
    // Down opens the history list, which waits for keys itself; the nested callback therefore runs
    // with the list on the screen.
    term.onEmpty([&] {
      dropped = term.screenText();
      term.pushKey(kbEnter);  // takes "alpha" from the list
      // The first Enter just closes the list; this one accepts the dialog.
      term.pushKey(kbEnter);
    });
  });
  ASSERT_EQ(StandardEditorDialog(app, second), cmOK);
  EXPECT_NE(dropped.find("alpha"), std::string::npos);
  EXPECT_EQ(second.findText, "alpha");
}

TEST_F(DialogScreen, TheReplaceQuestionMovesDownWhenTheCursorIsUnderIt) {
  // The box is 7 rows high and normally takes rows 1 to 7. Row 4 would be hidden by it, so the box
  // moves to rows 14 to 20; row 20 is clear of the upper place, so there it stays.
  for (int row : {4, 20}) {
    EditorDialogRequest request;
    request.kind = EditorDialogKind::ReplacePrompt;
    request.cursor = {10, row};
    // The row stays -1 if the callback never runs, so the check below cannot pass by accident.
    Point at{-1, -1};
    Rect box;
    term.onEmpty([&] {
      at = term.find("Replace this occurence?");
      box = running() ? running()->getBounds() : Rect();
      term.pushKey(kbEsc);
    });
    EXPECT_EQ(StandardEditorDialog(app, request), cmCancel);
    EXPECT_NE(at.y, -1) << row;
    EXPECT_EQ(box, row == 4 ? Rect(20, 14, 60, 21) : Rect(20, 1, 60, 8)) << row;
  }
}

TEST_F(DialogScreen, FindThroughTheEditorKeysAndTheFailureMessage) {
  // The window is not deleted here, because the application destroys the windows inserted into it.
  auto* win = new EditorWindow(app.desktop()->getExtent(), "", 1, context);
  ASSERT_EQ(app.insertWindow(win), win);
  testing::Load(*win->editor, "|one two one");
  std::string failed;
  term.pushKey(kbCtrlQ);
  term.pushKey('f');
  term.onEmpty([&] {
    // The first search selects the first "one" and the first Ctrl-L the second. The next Ctrl-L
    // finds nothing further and brings up the message, which the inner callback reads and closes.
    term.pushText("one");
    term.pushKey(kbEnter);
    term.pushKey(kbCtrlL);
    term.pushKey(kbCtrlL);
    term.onEmpty([&] {
      failed = term.screenText();
      term.pushKey(kbEnter);
    });
  });
  app.run();
  EXPECT_NE(failed.find("Search string not found."), std::string::npos);
  // The failed search leaves the last match selected, with the cursor at its end.
  EXPECT_EQ(testing::Marked(*win->editor), "one two [one|]");
  EXPECT_EQ(context.findText, "one");
}

// The file messages: the toolkit's words, the system's reason on a row of its own, and a name
// too long for the box shortened from the left, so that the reason is still seen.
TEST(FileErrorText, SaysWhyAndFitsTheBox) {
  struct Case {
    EditorDialogKind kind;
    std::string fileName;
    int error;
    std::string text;
  };
  const std::string deep = "/home/pozorovatel/data/pozorovani/2026/prosinec/druha-polovina/noc/NOC.TXT";
  // The part after the last slash is too long on its own, so the cut falls inside the name: 3
  // dots, 62 letters and the 4 characters of ".TXT" make 69. The deep path above is cut at a slash
  // instead.
  const std::string longName = "/x/" + std::string(150, 'n') + ".TXT";
  // An error of 0 means no reason is known, and the message then has no second row. Otherwise "\r"
  // starts the row that holds the reason.
  const Case cases[] = {
      {EditorDialogKind::CreateError, "/x/NOC.TXT", 0, "Error creating file /x/NOC.TXT."},
      {EditorDialogKind::CreateError, "/x/NOC.TXT", EROFS, "Error creating file /x/NOC.TXT.\rRead-only file system."},
      {EditorDialogKind::CreateError, "/x/NOC.TXT", EACCES, "Error creating file /x/NOC.TXT.\rPermission denied."},
      {EditorDialogKind::WriteError, "/x/NOC.TXT", ENOSPC, "Error writing file /x/NOC.TXT.\rNo space left on device."},
      {EditorDialogKind::ReadError, "/x/NOC.TXT", 0, "Error reading file /x/NOC.TXT."},
      {EditorDialogKind::CreateError, deep, EACCES,
       "Error creating file .../data/pozorovani/2026/prosinec/druha-polovina/noc/NOC.TXT.\rPermission denied."},
      {EditorDialogKind::WriteError, longName, ENOSPC,
       "Error writing file ..." + std::string(62, 'n') + ".TXT.\rNo space left on device."},
  };
  for (const Case& c : cases) {
    const std::string text = FileErrorText(c.kind, c.fileName, c.error);
    EXPECT_EQ(text, c.text) << c.fileName << " " << c.error;
    // Wrapping to the box's text width gives the rows the message needs; one row too many would
    // push the reason out of sight.
    const std::vector<TextRow> rows = WrapStaticText(text, kMessageTextWidth);
    EXPECT_LE(rows.size(), static_cast<std::size_t>(kMessageTextRows)) << text;
  }
}

TEST_F(DialogScreen, MessagesInTheirBoxes) {
  struct Case {
    EditorDialogKind kind;
    std::string shown;
    int error = 0;
  };
  // The last case looks for the reason alone, since it stands on its own row and cannot be matched
  // together with the first part of the message.
  const Case cases[] = {
      {EditorDialogKind::OutOfMemory, "Není dostatek paměti"},
      {EditorDialogKind::ReadError, "Error reading file /x/NOC.TXT."},
      {EditorDialogKind::WriteError, "Error writing file /x/NOC.TXT."},
      {EditorDialogKind::CreateError, "Error creating file /x/NOC.TXT."},
      {EditorDialogKind::WriteError, "No space left on device.", ENOSPC},
  };
  for (const Case& c : cases) {
    EditorDialogRequest request;
    request.kind = c.kind;
    request.fileName = "/x/NOC.TXT";
    request.error = c.error;
    std::string shown;
    term.onEmpty([&] {
      shown = term.screenText();
      term.pushKey(kbEnter);
    });
    StandardEditorDialog(app, request);
    EXPECT_NE(shown.find(c.shown), std::string::npos) << c.shown;
    // The out of memory text does not contain this word, so in that case it has to come from
    // another part of the box.
    EXPECT_NE(shown.find("Error"), std::string::npos) << c.shown;
  }
}

}  // namespace
}  // namespace nokturn::editor
