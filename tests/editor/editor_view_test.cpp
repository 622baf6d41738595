// The editor windows through the memory terminal: keys as real key events, the screen, the
// mouse, the indicator and the frame views, command enabling, save and print commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_context.h"
#include "editor/editor_options.h"
#include "editor/editor_window.h"
#include "editor/indicator.h"
#include "editor_fixtures.h"
#include "support/files.h"
#include "toolkit/terminal/memory_terminal.h"
#include "toolkit/views/program.h"

namespace nokturn::editor {
namespace {

namespace fs = std::filesystem;
using namespace toolkit;
using support::ReadFile;
using testing::Load;
using testing::Marked;
using testing::ScriptedDialog;

// One key press for the tables below; without a shift state the key is pressed alone.
struct Key {
  KeyCode code;
  std::uint16_t shift = 0;
};

// An 80 by 25 application with one editor window over rows 1 to 23 (a 78 by 21 text area) and a
// hidden clipboard window.
struct EditorScreen : ::testing::Test {
  // The order of these members matters: they are destroyed from last to first, so the application
  // goes before the terminal and the context that it and its windows refer to.
  EditorContext context;
  MemoryTerminal term;
  Program app{term};
  EditorWindow* clip = nullptr;
  EditorWindow* win = nullptr;

  void SetUp() override {
    Rect all = app.desktop()->getExtent();
    clip = new EditorWindow(all, "", 0, context);
    // Hidden before it is inserted, so that it does not show on the screen.
    clip->hide();
    // insertWindow returns the window it was given, or null when the window is refused, so this
    // also proves the window was accepted.
    ASSERT_EQ(app.insertWindow(clip), clip);
    // From here on cut, copy and paste go through this editor, which is why the tests read and
    // load its text directly.
    context.clipboard = clip->editor;
    clip->editor->canUndo = false;
    // Inserted last, so this window is the active one and receives the keys.
    win = new EditorWindow(all, "", 1, context);
    ASSERT_EQ(app.insertWindow(win), win);
  }
  FileEditor& ed() { return *win->editor; }
  // The keys are queued first and handled in one run of the application, so a two-key command such
  // as Ctrl+Q Y arrives as it would from a keyboard.
  void press(const std::vector<Key>& keys) {
    for (const Key& k : keys) term.pushKey(k.code, k.shift);
    app.run();
  }
  void typeText(const std::string& text) {
    term.pushText(text);
    app.run();
  }
};

TEST_F(EditorScreen, EveryKeyOfTheTablesThroughKeyEvents) {
  struct Case {
    const char* name;
    std::string before;
    std::vector<Key> keys;
    std::string after;
  };
  const std::string twoPages = [] {
    std::string t;
    for (int i = 0; i < 45; ++i) t += "l" + std::to_string(i) + "\r\n";
    return t;
  }();
  // Texts are marked as Load and Marked have it: a bar for the cursor, brackets for the selection.
  // Where a command has two keys, both are listed with the same result, so a key missing from one
  // table shows up by name.
  const Case cases[] = {
      {"Left", "ab|c", {{kbLeft}}, "a|bc"},
      {"Ctrl+S", "ab|c", {{kbCtrlS}}, "a|bc"},
      {"Right", "a|\r\nb", {{kbRight}}, "a\r\n|b"},
      {"Ctrl+D", "a|bc", {{kbCtrlD}}, "ab|c"},
      {"Ctrl+Left", "ab cd|", {{kbCtrlLeft}}, "ab |cd"},
      {"Ctrl+A", "ab cd|", {{kbCtrlA}}, "ab |cd"},
      {"Ctrl+Right", "|ab cd", {{kbCtrlRight}}, "ab |cd"},
      {"Ctrl+F", "|ab cd", {{kbCtrlF}}, "ab |cd"},
      {"Home", "x\r\nab|c", {{kbHome}}, "x\r\n|abc"},
      {"End", "a|bc\r\nx", {{kbEnd}}, "abc|\r\nx"},
      {"Up", "abc\r\nx|y", {{kbUp}}, "a|bc\r\nxy"},
      {"Ctrl+E", "abc\r\nx|y", {{kbCtrlE}}, "a|bc\r\nxy"},
      {"Down", "a|bc\r\nxy", {{kbDown}}, "abc\r\nx|y"},
      {"Ctrl+X", "a|bc\r\nxy", {{kbCtrlX}}, "abc\r\nx|y"},
      {"PgDn moves a page less one line",
       "|" + twoPages,
       {{kbPgDn}},
       twoPages.substr(0, 20 * 5 - 10) + "|" + twoPages.substr(20 * 5 - 10)},
      {"Ctrl+C", "|" + twoPages, {{kbCtrlC}}, twoPages.substr(0, 90) + "|" + twoPages.substr(90)},
      {"PgUp", twoPages.substr(0, 90) + "|" + twoPages.substr(90), {{kbPgUp}}, "|" + twoPages},
      {"Ctrl+R", twoPages.substr(0, 90) + "|" + twoPages.substr(90), {{kbCtrlR}}, "|" + twoPages},
      {"Ctrl+PgUp", "ab\r\nc|d", {{kbCtrlPgUp}}, "|ab\r\ncd"},
      {"Ctrl+PgDn", "a|b\r\ncd", {{kbCtrlPgDn}}, "ab\r\ncd|"},
      {"Enter", "ab|c", {{kbEnter}}, "ab\r\n|c"},
      {"Ctrl+O then Enter indents", "  ab|", {{kbCtrlO}, {kbEnter}}, "  ab\r\n  |"},
      {"Backspace", "ab|c", {{kbBack}}, "a|c"},
      {"Ctrl+H", "ab|c", {{kbCtrlH}}, "a|c"},
      {"Del", "a|bc", {{kbDel}}, "a|c"},
      {"Ctrl+G", "a|\r\nb", {{kbCtrlG}}, "a|b"},
      {"Ctrl+T", "|ab  cd", {{kbCtrlT}}, "|cd"},
      {"Ctrl+Y", "a\r\nb|c\r\nd", {{kbCtrlY}}, "a\r\n|d"},
      {"Ins then typing overwrites", "a|bc", {{kbIns}, {'x'}}, "ax|c"},
      {"Ctrl+V then typing overwrites", "a|bc", {{kbCtrlV}, {'x'}}, "ax|c"},
      {"typing and a tab", "a|b", {{'x'}, {kbTab}}, "ax\t|b"},
      {"a Czech letter", "|", {{0x00A0}}, "\xA0|"},
      {"Ctrl+U undoes", "ab|", {{'x'}, {'y'}, {kbCtrlU}}, "ab|"},
      {"Ctrl+Q A nothing to replace", "|a", {{kbCtrlQ}, {'A'}}, "|a"},
      {"Ctrl+Q C", "a|b\r\ncd", {{kbCtrlQ}, {'C'}}, "ab\r\ncd|"},
      {"Ctrl+Q D", "a|bc", {{kbCtrlQ}, {'D'}}, "abc|"},
      {"Ctrl+Q H", "ab|c", {{kbCtrlQ}, {'H'}}, "|c"},
      {"Ctrl+Q R", "ab\r\nc|d", {{kbCtrlQ}, {'R'}}, "|ab\r\ncd"},
      {"Ctrl+Q S", "ab|c", {{kbCtrlQ}, {'S'}}, "|abc"},
      {"Ctrl+Q Y", "a|bc\r\nd", {{kbCtrlQ}, {'Y'}}, "a|\r\nd"},
      {"Ctrl+Q y (small letter)", "a|bc\r\nd", {{kbCtrlQ}, {'y'}}, "a|\r\nd"},
      {"Ctrl+Q Ctrl+Y (control letter)", "a|bc\r\nd", {{kbCtrlQ}, {kbCtrlY}}, "a|\r\nd"},
      {"Ctrl+Q then a key not in its table", "a|b", {{kbCtrlQ}, {'x'}}, "ax|b"},
      {"Ctrl+Q then Left", "ab|", {{kbCtrlQ}, {kbLeft}}, "a|b"},
      {"Ctrl+K B then moves", "|abc", {{kbCtrlK}, {'B'}, {kbRight}, {kbRight}}, "[ab|]c"},
      {"Ctrl+K H", "[ab|]c", {{kbCtrlK}, {'h'}}, "ab|c"},
      {"Ctrl+K K copies, Ctrl+K C pastes", "[ab|]c", {{kbCtrlK}, {'K'}, {kbEnd}, {kbCtrlK}, {'C'}}, "abcab|"},
      {"Ctrl+K Y cuts", "[ab|]c", {{kbCtrlK}, {kbCtrlY}}, "|c"},
      {"Ctrl+Ins copies, Shift+Ins pastes", "[ab|]c", {{kbCtrlIns}, {kbEnd}, {kbShiftIns}}, "abcab|"},
      {"Shift+Del cuts", "[ab|]c", {{kbShiftDel}, {kbEnd}, {kbShiftIns}}, "cab|"},
      {"Ctrl+Del clears", "a[bc|]d", {{kbCtrlDel}}, "a|d"},
      {"Shift+Right extends", "a|bcd", {{kbRight, kbLeftShift}, {kbRight, kbRightShift}}, "a[bc|]d"},
      {"Shift+End extends", "a|bc\r\nd", {{kbEnd, kbLeftShift}}, "a[bc|]\r\nd"},
      {"Shift+Up extends", "abc\r\nd|e", {{kbUp, kbLeftShift}}, "a[|bc\r\nd]e"},
      {"Esc is left alone", "a|b", {{kbEsc}}, "a|b"},
      {"Alt+X is not typed", "a|b", {{kbAltX}}, "a|b"},
  };
  for (const Case& c : cases) {
    Load(ed(), c.before);
    // The cases share one editor, and Ins, Ctrl+V and Ctrl+O flip these modes. Without the reset a
    // case would depend on the ones before it.
    ed().overwrite = false;
    ed().autoIndent = false;
    // The clipboard is emptied too, so a paste can bring in just what its own case copied.
    Load(*clip->editor, "");
    press(c.keys);
    EXPECT_EQ(Marked(ed()), c.after) << c.name;
  }
}

TEST_F(EditorScreen, FindReplaceAndSearchAgainKeysAskTheDialog) {
  ScriptedDialog dialog{context};
  dialog.find = "b";
  dialog.replacement = "X";
  dialog.options = 0;
  Load(ed(), "|ab ab ab");
  // One answer for one question. When the queue is empty the dialog answers cmCancel, so an
  // unexpected question does not pass for a confirmed one.
  dialog.answers = {cmOK};
  press({{kbCtrlQ}, {'f'}});
  EXPECT_EQ(Marked(ed()), "a[b|] ab ab");
  // Searching again repeats the last search from the cursor without a question, which is why no
  // answer is queued and the count below stays at 2.
  press({{kbCtrlL}});
  EXPECT_EQ(Marked(ed()), "ab a[b|] ab");
  dialog.answers = {cmOK};
  // The search starts after the selected second b, so the third is found and replaced and the
  // first two stay as they are.
  press({{kbCtrlQ}, {kbCtrlA}});
  EXPECT_EQ(Marked(ed()), "ab ab aX|");
  ASSERT_EQ(dialog.asked.size(), 2u);
  EXPECT_EQ(dialog.asked[0].kind, EditorDialogKind::Find);
  EXPECT_EQ(dialog.asked[1].kind, EditorDialogKind::Replace);
}

TEST_F(EditorScreen, DrawsTabsSelectionAndTheRestOfTheLine) {
  // Three short lines with a selection that begins at the start of the second and ends inside the
  // third, so one screen shows an unselected, a fully selected and a partly selected line.
  Load(ed(), "a\tb\r\n[cd\r\ne|]f");
  app.drawScreen();
  const std::uint8_t normal = PaletteAttribute(PaletteKind::Colour, PaletteRole::EditorNormal);
  const std::uint8_t selected = PaletteAttribute(PaletteKind::Colour, PaletteRole::EditorSelected);
  // The text area begins at column 1, row 2 of the screen. The tab runs to the next multiple of
  // eight, so b stands in text column 8, after an a and seven blanks.
  EXPECT_EQ(term.text(1, 2, 12), "a       b   ");
  EXPECT_EQ(term.text(1, 3, 3), "cd ");
  EXPECT_EQ(term.text(1, 4, 3), "ef ");
  EXPECT_EQ(term.attrAt(1, 2), normal);
  EXPECT_EQ(term.attrAt(1, 3), selected);
  EXPECT_EQ(term.attrAt(40, 3), selected);  // the selected line end fills the row
  EXPECT_EQ(term.attrAt(1, 4), selected);
  EXPECT_EQ(term.attrAt(2, 4), normal);
  EXPECT_EQ(term.attrAt(40, 4), normal);
  EXPECT_EQ(term.cursor(), (Point{2, 4}));
}

TEST_F(EditorScreen, TheViewFollowsTheCursorDownAndRight) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += std::string(100, 'x') + "|";
  Load(ed(), text);
  app.drawScreen();
  EXPECT_EQ(ed().delta, (Point{100 - 77, 30 - 20}));
  EXPECT_EQ(term.text(1, 2, 8), "        ");  // "line 10" scrolled out to the left
  // The bars must report the same offset as the view.
  EXPECT_EQ(win->vScrollBar->value, 10);
  EXPECT_EQ(win->hScrollBar->value, 23);
  press({{kbCtrlPgUp}});
  EXPECT_EQ(ed().delta, (Point{0, 0}));
  EXPECT_EQ(term.text(1, 2, 6), "line 0");
}

TEST_F(EditorScreen, TheScrollBarsScrollTheView) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "line " + std::to_string(i) + "\r\n";
  Load(ed(), "|" + text);
  // Moving the bar moves the view but not the cursor, which may be left outside the visible part.
  win->vScrollBar->setValue(7);
  app.drawScreen();
  EXPECT_EQ(term.text(1, 2, 6), "line 7");
  EXPECT_EQ(ed().cursorPos(), 0u);
}

TEST_F(EditorScreen, TheIndicatorShowsLineColumnAndModified) {
  std::string text;
  for (int i = 0; i < 11; ++i) text += "\r\n";
  Load(ed(), text + "abcdef|");
  app.drawScreen();
  // The indicator sits at (2, H-1) of the window: columns 2 to 15 of the screen's row 23, the
  // colon in its eighth cell.
  EXPECT_EQ(term.text(2, 23, 14), "════ 12:7 ════");
  typeText("x");
  EXPECT_EQ(term.text(2, 23, 14), "☼═══ 12:8 ════");
  // Loading a new text clears the modified mark as well as the position.
  Load(ed(), "|");
  app.drawScreen();
  EXPECT_EQ(term.text(2, 23, 14), "═════ 1:1 ════");
  // While the window is dragged the indicator is drawn with the single line of the frame.
  win->setState(sfDragging, true);
  app.drawScreen();
  EXPECT_EQ(term.text(2, 23, 14), "───── 1:1 ────");
}

TEST_F(EditorScreen, FrameViewsAndTitlesOnlyOnTheActiveWindow) {
  app.drawScreen();
  EXPECT_TRUE(win->hScrollBar->getState(sfVisible));
  EXPECT_TRUE(win->vScrollBar->getState(sfVisible));
  EXPECT_TRUE(win->indicator->getState(sfVisible));
  EXPECT_EQ(term.row(1).find("Clipboard"), std::string::npos);
  EXPECT_EQ(win->getTitle(), "");
  EXPECT_EQ(clip->getTitle(), "Clipboard");
  // The second window becomes the active one, so the bars and the indicator of the first have to
  // go. It does not reach down to row 23, where the bare frame line is checked.
  auto* other = new EditorWindow(Rect(10, 5, 50, 15), "", 2, context);
  app.insertWindow(other);
  app.drawScreen();
  EXPECT_FALSE(win->hScrollBar->getState(sfVisible));
  EXPECT_FALSE(win->vScrollBar->getState(sfVisible));
  EXPECT_FALSE(win->indicator->getState(sfVisible));
  EXPECT_EQ(term.text(2, 23, 14), "──────────────");
  // The new window's bars and indicator sit where they belong.
  EXPECT_EQ(other->hScrollBar->getBounds(), Rect(18, 9, 38, 10));
  EXPECT_EQ(other->vScrollBar->getBounds(), Rect(39, 1, 40, 9));
  EXPECT_EQ(other->indicator->getBounds(), Rect(2, 9, 16, 10));
  // They follow the window's size, and the editor fills its interior.
  other->locate(Rect(10, 5, 70, 20));
  // Bounds are relative to the window. It grows from 40 by 10 to 60 by 15, so the end of the
  // horizontal bar moves from 38 to 58 and its row from 9 to 14, while the left end stays at 18,
  // clear of the indicator.
  EXPECT_EQ(other->hScrollBar->getBounds(), Rect(18, 14, 58, 15));
  EXPECT_EQ(other->vScrollBar->getBounds(), Rect(59, 1, 60, 14));
  EXPECT_EQ(other->indicator->getBounds(), Rect(2, 14, 16, 15));
  EXPECT_EQ(other->editor->getBounds(), Rect(1, 1, 59, 14));
}

TEST_F(EditorScreen, TheMouseClicksDragsAndSelectsLines) {
  Load(ed(), "abc\r\ndefgh\r\nij|");
  term.pushClick({3, 3});  // row 3 is text line 1, column 3 is text column 2
  app.run();
  EXPECT_EQ(Marked(ed()), "abc\r\nde|fgh\r\nij");
  term.pushDrag({2, 2}, {4, 3});
  app.run();
  EXPECT_EQ(Marked(ed()), "a[bc\r\ndef|]gh\r\nij");
  // With the last argument true the press takes the whole line and its line end, so the cursor
  // lands at the start of the next line.
  term.pushMouse(evMouseDown, {2, 3}, mbLeftButton, true);
  term.pushMouse(evMouseUp, {2, 3}, 0);
  app.run();
  EXPECT_EQ(Marked(ed()), "abc\r\n[defgh\r\n|]ij");
  // A click to the right of a line's end is also cut back, so the cursor goes after ij.
  term.pushClick({40, 20});  // below the text: the last line
  app.run();
  EXPECT_EQ(Marked(ed()), "abc\r\ndefgh\r\nij|");
}

TEST_F(EditorScreen, DraggingPastTheBottomScrollsAndSelectsOn) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "line " + std::to_string(i) + "\r\n";
  Load(ed(), "|" + text);
  // The press is on the first character, which fixes one end of the selection at 0.
  term.pushMouse(evMouseDown, {1, 2});
  for (int i = 0; i < 5; ++i) term.pushMouse(evMouseMove, {3, 23});  // on the frame below the text
  term.pushMouse(evMouseUp, {3, 23}, 0);
  app.run();
  // Every event outside the view scrolls a line; the selection reaches the last row shown.
  EXPECT_GE(ed().delta.y, 5);
  EXPECT_EQ(ed().selStart(), 0u);
  EXPECT_EQ(ed().cursorLine(), ed().delta.y + 20);
}

TEST_F(EditorScreen, CommandsFollowTheFocusedEditor) {
  auto enabled = [this](std::uint16_t c) { return app.commandEnabled(c); };
  Load(ed(), "ab|");
  // A plain cursor move, with nothing selected, nothing copied and nothing edited, so the commands
  // that need one of these must be off.
  press({{kbLeft}});
  EXPECT_FALSE(enabled(cmUndo));
  EXPECT_FALSE(enabled(cmCut));
  EXPECT_FALSE(enabled(cmCopy));
  EXPECT_FALSE(enabled(cmPaste));
  EXPECT_FALSE(enabled(cmClear));
  for (std::uint16_t c : {cmFind, cmReplace, cmSearchAgain, cmSave, cmSaveAs}) EXPECT_TRUE(enabled(c)) << c;
  // This selects b, which is enough for cut, copy and clear; paste has to wait until something has
  // been copied.
  press({{kbRight, kbLeftShift}});
  EXPECT_TRUE(enabled(cmCut));
  EXPECT_TRUE(enabled(cmCopy));
  EXPECT_TRUE(enabled(cmClear));
  EXPECT_FALSE(enabled(cmPaste));
  press({{kbCtrlIns}});
  EXPECT_TRUE(enabled(cmPaste));
  // Typing over the selection is the first edit through the keyboard, and it turns undo on.
  press({{'x'}});
  EXPECT_TRUE(enabled(cmUndo));
  // The clipboard editor itself never offers cut, copy or paste.
  clip->editor->updateCommands();
  EXPECT_FALSE(enabled(cmCut));
  EXPECT_FALSE(enabled(cmCopy));
  EXPECT_FALSE(enabled(cmPaste));
  // Clear is the exception: it works on the clipboard's own text without going through the
  // clipboard.
  EXPECT_TRUE(enabled(cmClear));
  // Losing the focus disables them all, but leaves the print command alone.
  app.enableCommand(cmEditorPrint);
  ed().setState(sfFocused, false);
  for (std::uint16_t c : {cmUndo, cmCut, cmCopy, cmPaste, cmClear, cmFind, cmReplace, cmSearchAgain, cmSave, cmSaveAs})
    EXPECT_FALSE(enabled(c)) << c;
  // The print command was switched on by the application, and an editor that loses the focus must
  // not switch it off.
  EXPECT_TRUE(enabled(cmEditorPrint));
}

TEST_F(EditorScreen, CommandsSentToTheDesktopReachTheEditor) {
  // The chunk is loaded as a selection, the state in which the cut further down also leaves its
  // text in the clipboard.
  Load(*clip->editor, "[chunk|]");
  Load(ed(), "text |");
  // The command is sent to the desktop, not to the editor, so it has to find its way down to the
  // active window.
  message(app.desktop(), evCommand, cmPaste);
  EXPECT_EQ(Marked(ed()), "text chunk|");
  ed().setSelect(0, 4);
  message(app.desktop(), evCommand, cmCut);
  EXPECT_EQ(clip->editor->selectedText(), "text");
  // One undo takes back the cut and no more; the pasted chunk stays.
  message(app.desktop(), evCommand, cmUndo);
  EXPECT_EQ(ed().text(), "text chunk");
}

TEST_F(EditorScreen, ClosingNeverAsksAndTheClipboardOnlyHides) {
  ScriptedDialog dialog{context};
  typeText("unsaved");
  ASSERT_TRUE(ed().modified);
  EXPECT_TRUE(win->valid(cmQuit));
  EXPECT_TRUE(win->valid(cmClose));
  win->close();
  // Only the pointer values are compared; after close() the window must not be used through win
  // any more.
  EXPECT_EQ(app.desktop()->firstThat([&](View* v) { return v == win; }), nullptr);
  clip->close();
  // The clipboard window has to stay on the desktop, since context.clipboard still points to its
  // editor.
  EXPECT_NE(app.desktop()->firstThat([&](View* v) { return v == clip; }), nullptr);
  EXPECT_FALSE(clip->getState(sfVisible));
  EXPECT_TRUE(dialog.asked.empty());
}

struct EditorFiles : EditorScreen {
  fs::path dir;
  void SetUp() override {
    // The screen is built first and the directory after it; TearDown goes the other way. The
    // printer variable belongs to the process, so it is unset there, or later tests would inherit
    // a path that is gone.
    EditorScreen::SetUp();
    dir = support::FreshTestDirectory();
  }
  void TearDown() override {
    fs::remove_all(dir);
    ::unsetenv("NOKTURN_PRINTER");
    EditorScreen::TearDown();
  }
};

TEST_F(EditorFiles, AWindowLoadsItsFileAndAnUnreadableOneIsDiscarded) {
  ScriptedDialog dialog{context};
  support::WriteFile(dir / "a.txt", "one\r\ntwo");
  auto* w = new EditorWindow(Rect(0, 0, 40, 10), (dir / "a.txt").string(), 2, context);
  ASSERT_EQ(app.insertWindow(w), w);
  // A loaded file starts with the cursor at the top and without the modified mark.
  EXPECT_EQ(Marked(*w->editor), "|one\r\ntwo");
  EXPECT_EQ(w->editor->fileName, (dir / "a.txt").string());
  EXPECT_FALSE(w->editor->modified);
  EXPECT_EQ(w->getTitle(), "");
  // A window whose file cannot be read is refused, so the caller gets null and must not count on
  // the pointer it passed in.
  EXPECT_EQ(app.insertWindow(new EditorWindow(Rect(0, 0, 40, 10), (dir / "none.txt").string(), 3, context)), nullptr);
  EXPECT_EQ(dialog.count(EditorDialogKind::ReadError), 1);
}

TEST_F(EditorFiles, SaveOfAnUntitledWindowAsksForANameThenSaves) {
  ScriptedDialog dialog{context};
  // The first save is cancelled and the second confirmed. Cancelling has to leave the text
  // modified and without a name, so that the next save asks again.
  dialog.answers = {cmCancel, cmOK};
  dialog.saveAsName = (dir / "NOC.TXT").string();
  typeText("report");
  message(app.desktop(), evCommand, cmSave);
  EXPECT_TRUE(ed().modified);
  EXPECT_TRUE(ed().fileName.empty());
  message(app.desktop(), evCommand, cmSave);
  EXPECT_EQ(ReadFile(dir / "NOC.TXT"), "report");
  EXPECT_EQ(ed().fileName, (dir / "NOC.TXT").string());
  EXPECT_FALSE(ed().modified);
  typeText("!");
  // The backup then holds "report", the text of the save before. Three saves and two questions in
  // all.
  message(app.desktop(), evCommand, cmSave);  // named now: no question
  EXPECT_EQ(ReadFile(dir / "NOC.TXT"), "report!");
  EXPECT_EQ(ReadFile(dir / "NOC.BAK"), "report");
  EXPECT_EQ(dialog.count(EditorDialogKind::SaveAs), 2);
}

TEST_F(EditorFiles, PrintSendsTheTextToTheNamedPrinter) {
  ::setenv("NOKTURN_PRINTER", (dir / "lp").c_str(), 1);
  Load(ed(), "a\r\n|b");
  message(app.desktop(), evCommand, cmEditorPrint);
  // What is sent is the text followed by three line ends; the first of them finishes the line "b".
  EXPECT_EQ(ReadFile(dir / "lp"), "a\r\nb\r\n\r\n\r\n");
  // Printing leaves the text as it was, but the cursor ends up after the last character with
  // nothing selected.
  EXPECT_EQ(Marked(ed()), "a\r\nb|");
}

}  // namespace
}  // namespace nokturn::editor
