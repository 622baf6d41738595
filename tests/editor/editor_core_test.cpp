/*
 * Exercises the editor's text operations without a screen: moves, edits, undo, capacity, clipboard
 * and printing. Most cases are rows of a table that write a text with its cursor as | and its
 * selection in brackets; RunTable loads the row into a fresh editor, applies one operation and
 * compares the marked result. Capacity, clipboard and print cases instead build an EditorContext
 * by hand and attach a scripted dialog, a second editor as clipboard or a recording print port to
 * watch what the editor does to its surroundings. The context is declared before the editors that
 * take it, so it outlives them.
 */
#include "editor/editor_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/editor_context.h"
#include "editor/editor_options.h"
#include "editor/printer.h"
#include "editor_fixtures.h"
#include "text/code_page.h"

namespace nokturn::editor {
namespace {

using text::operator""_k;
using testing::Load;
using testing::Marked;
using testing::ScriptedDialog;

// Pages of two lines, so that page moves show in small texts.
class TwoLinePages : public EditorCore {
 public:
  using EditorCore::EditorCore;

 protected:
  int pageLines() const override { return 2; }
};

// One table row. The marker sits on the side of the selection where the cursor is, so "a[|b]c" and
// "a[b|]c" are different states and a row pins down the selection's direction too.
struct Case {
  const char* name;
  std::string before;
  std::function<void(EditorCore&)> op;
  std::string after;
};

// Each row gets its own context and editor, so modes toggled by one operation cannot leak into the
// next. Besides the marked text, the line numbers the editor reports are compared with a count
// over its bytes: "ab\r\n|" must give lineCount 2 and cursorLine 1. An edit that gets the text
// right but leaves those numbers wrong therefore still fails.
void RunTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EditorContext context;
    TwoLinePages e{context};
    Load(e, c.before);
    c.op(e);
    EXPECT_EQ(Marked(e), c.after) << c.name << " on \"" << c.before << "\"";
    EXPECT_EQ(e.lineCount(), e.countLines(0, e.length()) + 1) << c.name;
    EXPECT_EQ(e.cursorLine(), e.countLines(0, e.cursorPos())) << c.name;
  }
}

// Captures by value, because the returned function is stored in a Case and runs after this call
// has ended.
auto Go(Move m, bool extend = false) {
  return [m, extend](EditorCore& e) { e.moveCursor(m, extend); };
}

TEST(EditorMoves, EachMoveFromATextAndCursor) {
  constexpr std::string_view smallE = "ě"_k;
  // A std::string, since the rows join it to plain literals with +, which a string_view does not
  // offer there.
  const std::string ecaron(smallE);
  // Vertical moves keep the screen column, not the byte offset, with a tab reaching to column 8.
  // From "abcdefgh|i" (column 8) down to "\tz" the cursor lands behind the tab, from "\tab|c"
  // (column 10) it lands at offset 10 of the plain line, and from column 3, which falls inside the
  // tab, it stays before it. CR LF counts as one step for a character move.
  RunTable({
      {"char left", "ab|c", Go(Move::CharLeft), "a|bc"},
      {"char left over CR LF", "a\r\n|b", Go(Move::CharLeft), "a|\r\nb"},
      {"char left at start", "|ab", Go(Move::CharLeft), "|ab"},
      {"char right over CR LF", "a|\r\nb", Go(Move::CharRight), "a\r\n|b"},
      {"char right at end", "ab|", Go(Move::CharRight), "ab|"},
      {"word right", "|foo, bar", Go(Move::WordRight), "foo, |bar"},
      {"word right: Czech letters end words", "|hv" + ecaron + "zda x", Go(Move::WordRight), "hv" + ecaron + "|zda x"},
      {"word left from inside", "foo, ba|r", Go(Move::WordLeft), "foo, |bar"},
      {"word left from a word start", "foo, |bar", Go(Move::WordLeft), "|foo, bar"},
      {"word right over a line end", "ab|\r\ncd", Go(Move::WordRight), "ab\r\n|cd"},
      {"line start", "ab\r\ncd|e\r\nf", Go(Move::LineStart), "ab\r\n|cde\r\nf"},
      {"line end", "ab\r\ncd|e\r\nf", Go(Move::LineEnd), "ab\r\ncde|\r\nf"},
      {"line up keeps the column", "abcd\r\nxy|z", Go(Move::LineUp), "ab|cd\r\nxyz"},
      {"line up to a shorter line", "ab\r\nxyz|", Go(Move::LineUp), "ab|\r\nxyz"},
      {"line up on the first line", "a|b", Go(Move::LineUp), "a|b"},
      {"line down into a tab", "abcdefgh|i\r\n\tz", Go(Move::LineDown), "abcdefghi\r\n\t|z"},
      {"line down from past a tab", "\tab|c\r\nabcdefghijk", Go(Move::LineDown), "\tabc\r\nabcdefghij|k"},
      {"line down inside a tab stays before it", "abc|d\r\n\tx", Go(Move::LineDown), "abcd\r\n|\tx"},
      {"line down on the last line", "ab\r\nc|d", Go(Move::LineDown), "ab\r\nc|d"},
      {"line down onto an empty last line", "a|b\r\n", Go(Move::LineDown), "ab\r\n|"},
      {"page down", "a|1\r\nb2\r\nc3\r\nd4", Go(Move::PageDown), "a1\r\nb2\r\nc|3\r\nd4"},
      {"page up", "a1\r\nb2\r\nc|3\r\nd4", Go(Move::PageUp), "a|1\r\nb2\r\nc3\r\nd4"},
      {"page down near the end", "a1\r\nb|2", Go(Move::PageDown), "a1\r\nb|2"},
      {"text start", "ab\r\ncd|", Go(Move::TextStart), "|ab\r\ncd"},
      {"text end", "a|b\r\ncd", Go(Move::TextEnd), "ab\r\ncd|"},
      {"lone LF lines", "ab\ncd|", Go(Move::LineUp), "ab|\ncd"},
      {"a move drops the selection", "a[bc|]d", Go(Move::CharRight), "abcd|"},
  });
}

TEST(EditorMoves, ShiftExtendsTheSelectionFromItsOtherEnd) {
  RunTable({
      {"right", "ab|cd", Go(Move::CharRight, true), "ab[c|]d"},
      {"left", "ab|cd", Go(Move::CharLeft, true), "a[|b]cd"},
      {"on from the cursor's end", "a[bc|]d", Go(Move::CharRight, true), "a[bcd|]"},
      {"back over the anchor", "a[b|]cd",
       [](EditorCore& e) {
         // The anchor stays at offset 1. The first step brings the cursor from 2 to 1, where the
         // selection is empty, and the second to 0, so "a" is selected with the cursor at its left
         // end.
         e.moveCursor(Move::CharLeft, true);
         e.moveCursor(Move::CharLeft, true);
       },
       "[|a]bcd"},
      {"line down", "a|b\r\ncd", Go(Move::LineDown, true), "a[b\r\nc|]d"},
      {"Ctrl+K B then plain moves", "a|bcd",
       [](EditorCore& e) {
         // After startSelection, moves without the extend flag extend as well: the anchor is 1 and
         // two steps right select "bc".
         e.startSelection();
         e.moveCursor(Move::CharRight, false);
         e.moveCursor(Move::CharRight, false);
       },
       "a[bc|]d"},
      {"Ctrl+K H hides it", "a[bc|]d", [](EditorCore& e) { e.hideSelection(); }, "abc|d"},
  });
}

// Feeds the bytes one at a time, as keystrokes arrive, so undo sees a run of separate insertions
// and not one block.
auto Type(const std::string& s) {
  return [s](EditorCore& e) {
    for (char c : s) e.typeChar(c);
  };
}

TEST(EditorEditing, EachEditFromATextAndCursor) {
  // A new editor starts in insert mode, so a single toggle switches to overwriting.
  auto overwrite = [](const std::string& s) {
    return [s](EditorCore& e) {
      e.toggleInsert();
      for (char c : s) e.typeChar(c);
    };
  };
  // Auto-indent is off in a new editor; the toggle must come before the new line it is to affect.
  auto indent = [](EditorCore& e) {
    e.toggleAutoIndent();
    e.newLine();
  };
  // Overwriting never eats a line end: at "ab|\r\n" the character is inserted. Auto-indent copies
  // only the blanks left of the cursor, so " |  x" carries one blank over and the two after the
  // cursor move down with the x. In the last row, removing the x brings a CR and an LF together
  // into one line end, so the line numbers must change although neither of those bytes was
  // deleted.
  RunTable({
      {"typing", "a|b", Type("xy"), "axy|b"},
      {"typing a tab", "a|b", Type("\t"), "a\t|b"},
      {"typing replaces the selection", "[ab|]c", Type("x"), "x|c"},
      {"overwrite", "a|bcd", overwrite("xy"), "axy|d"},
      {"overwrite at the line end inserts", "ab|\r\nc", overwrite("x"), "abx|\r\nc"},
      {"overwrite at the text end inserts", "ab|", overwrite("x"), "abx|"},
      {"overwrite with a selection replaces it", "[ab|]cd", overwrite("x"), "x|cd"},
      {"new line", "ab|c", [](EditorCore& e) { e.newLine(); }, "ab\r\n|c"},
      {"new line with auto-indent", " \tab|c", indent, " \tab\r\n \t|c"},
      {"auto-indent only up to the cursor", " |  x", indent, " \r\n |  x"},
      {"new line replaces the selection", "a[bc|]d", [](EditorCore& e) { e.newLine(); }, "a\r\n|d"},
      {"backspace", "ab|c", [](EditorCore& e) { e.backSpace(); }, "a|c"},
      {"backspace over CR LF", "a\r\n|b", [](EditorCore& e) { e.backSpace(); }, "a|b"},
      {"backspace at the start", "|ab", [](EditorCore& e) { e.backSpace(); }, "|ab"},
      {"backspace deletes the selection", "a[bc|]d", [](EditorCore& e) { e.backSpace(); }, "a|d"},
      {"delete", "a|bc", [](EditorCore& e) { e.deleteChar(); }, "a|c"},
      {"delete a line end", "a|\r\nb", [](EditorCore& e) { e.deleteChar(); }, "a|b"},
      {"delete at the end", "ab|", [](EditorCore& e) { e.deleteChar(); }, "ab|"},
      {"delete the selection", "a[|bc]d", [](EditorCore& e) { e.deleteChar(); }, "a|d"},
      {"delete word", "|foo  bar", [](EditorCore& e) { e.deleteWord(); }, "|bar"},
      {"delete word inside blanks", "foo | bar", [](EditorCore& e) { e.deleteWord(); }, "foo |bar"},
      {"delete line", "ab\r\nc|d\r\nef", [](EditorCore& e) { e.deleteLine(); }, "ab\r\n|ef"},
      {"delete the last line", "ab\r\nc|d", [](EditorCore& e) { e.deleteLine(); }, "ab\r\n|"},
      {"delete to line start", "ab\r\ncd|e", [](EditorCore& e) { e.deleteToLineStart(); }, "ab\r\n|e"},
      {"delete to line end", "ab|cd\r\ne", [](EditorCore& e) { e.deleteToLineEnd(); }, "ab|\r\ne"},
      {"clear", "a[bc|]d", [](EditorCore& e) { e.deleteSelection(); }, "a|d"},
      {"insert as the new selection", "a[x|]b", [](EditorCore& e) { e.insertText("XY", true); }, "a[XY|]b"},
      {"insert at the cursor", "a|b", [](EditorCore& e) { e.insertText("X\r\nY", false); }, "aX\r\nY|b"},
      {"deleting between CR and LF joins them", "a\r|x\nb", [](EditorCore& e) { e.deleteChar(); }, "a\r|\nb"},
  });
}

TEST(EditorEditing, ModifiedByEveryChangeButNotByMoves) {
  EditorContext context;
  EditorCore e{context};
  Load(e, "ab|c");
  e.moveCursor(Move::CharLeft, false);
  EXPECT_FALSE(e.modified);
  e.typeChar('x');
  EXPECT_TRUE(e.modified);
  // Cleared by hand so that only the undo can set it again: taking an edit back counts as a change
  // and does not return the text to unmodified.
  e.modified = false;
  e.undo();
  EXPECT_TRUE(e.modified);
}

TEST(EditorUndo, TakesBackTheLastRunOfTypingAndDeleting) {
  RunTable({
      {"typing", "ab|",
       [](EditorCore& e) {
         Type("xyz")(e);
         e.undo();
       },
       "ab|"},
      {"typing and backspacing past the run's start", "abc|",
       [](EditorCore& e) {
         // The first backspace removes the typed x, the next two remove c and b, which were there
         // before the run. Undo has to bring back "bc" and must not bring back x.
         e.typeChar('x');
         e.backSpace();
         e.backSpace();
         e.backSpace();
         e.undo();
       },
       "abc|"},
      {"deletes forward", "a|bcd",
       [](EditorCore& e) {
         // b and c are deleted from the same spot; undo restores both in their order and leaves
         // the cursor behind them.
         e.deleteChar();
         e.deleteChar();
         e.undo();
       },
       "abc|d"},
      {"a move ends the run", "ab|",
       [](EditorCore& e) {
         // The move closes the first run, so the y starts a new one. "aby|x" goes back to "ab|x",
         // and the x stays.
         e.typeChar('x');
         e.moveCursor(Move::CharLeft, false);
         e.typeChar('y');
         e.undo();
       },
       "ab|x"},
      {"overwrite", "a|bcd",
       [](EditorCore& e) {
         e.toggleInsert();
         Type("xy")(e);
         e.undo();
       },
       "abc|d"},
      {"typing over a selection", "a[bc|]d",
       [](EditorCore& e) {
         // The removal of "bc" and both typed characters form one step. The restored text comes
         // back unselected, with the cursor after it.
         Type("xy")(e);
         e.undo();
       },
       "abc|d"},
      {"delete line", "ab\r\nc|d\r\nef",
       [](EditorCore& e) {
         e.deleteLine();
         e.undo();
       },
       "ab\r\ncd\r\n|ef"},
      {"one level only", "|",
       [](EditorCore& e) {
         // Two insertText calls do not merge as typed characters do: the first undo takes back
         // only "b", and the second finds nothing left to undo.
         e.insertText("a", false);
         e.insertText("b", false);
         e.undo();
         e.undo();
       },
       "a|"},
  });
}

TEST(EditorUndo, NothingToUndoAtFirstAndAfterwards) {
  EditorContext context;
  EditorCore e{context};
  Load(e, "ab|");
  EXPECT_FALSE(e.canUndoNow());
  e.typeChar('x');
  EXPECT_TRUE(e.canUndoNow());
  e.undo();
  EXPECT_FALSE(e.canUndoNow());
  // Switching canUndo off keeps later edits from being recorded at all.
  e.canUndo = false;
  e.typeChar('y');
  EXPECT_FALSE(e.canUndoNow());
}

TEST(EditorCapacity, GrowsAndShrinksInStepsUpToTheLimit) {
  EditorContext context;
  EditorCore e{context};
  EXPECT_EQ(e.buffer()->capacity(), 4096u);
  e.insertText(std::string(4097, 'a'), false);
  // Undo goes off before the deletion, so the 4090 removed bytes need not be held for it. The 7
  // bytes that remain fit the 4096 step; together with the removed ones they would come to 4097.
  e.canUndo = false;
  EXPECT_EQ(e.buffer()->capacity(), 8192u);
  e.setSelect(0, 4090);
  e.deleteSelection();
  EXPECT_EQ(e.buffer()->capacity(), 4096u);
  e.setText(std::string(kMaxEditorSize, 'b'));
  EXPECT_EQ(e.buffer()->capacity(), kMaxEditorSize);
}

TEST(EditorCapacity, AnInsertionOverTheLimitChangesNothing) {
  EditorContext context;
  ScriptedDialog dialog{context};
  EditorCore e{context};
  std::string full(kMaxEditorSize - 2, 'x');
  ASSERT_TRUE(e.setText(full + "ab"));
  // Replacing one selected byte with two would make the text kMaxEditorSize + 1 long. The refusal
  // has to come before the selected byte is deleted, or the "a" would be lost; the selection
  // itself is dropped all the same.
  e.setSelect(kMaxEditorSize - 2, kMaxEditorSize - 1);  // "a" selected
  EXPECT_FALSE(e.insertText("12", false));
  EXPECT_EQ(dialog.count(EditorDialogKind::OutOfMemory), 1);
  EXPECT_EQ(e.text(), full + "ab");
  EXPECT_FALSE(e.hasSelection());
  EXPECT_FALSE(e.modified);
  e.typeChar('z');  // one more byte than the limit
  EXPECT_EQ(dialog.count(EditorDialogKind::OutOfMemory), 2);
  EXPECT_EQ(e.length(), kMaxEditorSize);
  // The limit applies to the length after the replacement, so a full text still accepts one byte
  // typed over one selected byte.
  e.setSelect(0, 1);
  e.typeChar('z');  // same length: fits
  EXPECT_EQ(e.text().substr(0, 2), "zx");
}

TEST(EditorCapacity, UndoDataThatDoesNotFitIsGivenUpNotTheEdit) {
  EditorContext context;
  ScriptedDialog dialog{context};
  EditorCore e{context};
  ASSERT_TRUE(e.setText(std::string(65000, 'x')));
  // The edit leaves 65000 - 60000 + 600 = 5600 bytes, but keeping the 60000 removed ones for undo
  // would bring the total to 65600. The edit goes through without a dialog, and only the chance to
  // undo it is lost.
  e.setSelect(0, 60000);
  EXPECT_TRUE(e.insertText(std::string(600, 'y'), false));
  EXPECT_EQ(e.length(), 5600u);
  EXPECT_FALSE(e.canUndoNow());
  EXPECT_EQ(dialog.count(EditorDialogKind::OutOfMemory), 0);
}

TEST(EditorClipboard, CopyCutAndPasteGoThroughTheClipboardsSelection) {
  EditorContext context;
  EditorCore clip{context};
  clip.canUndo = false;
  // The clipboard is an ordinary editor reached through the context. It is declared before the
  // editors that use it, so the pointer stays valid for their lifetime.
  context.clipboard = &clip;
  EditorCore e{context};
  Load(clip, "keep [old|]");
  Load(e, "a[bc|]d");
  // Copying replaces the clipboard's selection and leaves the new text selected, so "old" gives
  // way to "bc" while "keep " stays. Pasting then takes just that selection, not the whole
  // clipboard text.
  EXPECT_TRUE(e.clipCopy());
  EXPECT_EQ(Marked(clip), "keep [bc|]");
  EXPECT_EQ(Marked(e), "a[bc|]d");
  e.clipCut();
  EXPECT_EQ(Marked(e), "a|d");
  EditorCore other{context};
  Load(other, "x[y|]z");
  other.clipPaste();
  EXPECT_EQ(Marked(other), "xbc|z");
  // Copies and cuts have rewritten the clipboard's text, yet it is not marked as modified.
  EXPECT_FALSE(clip.modified);
  EXPECT_FALSE(clip.canUndoNow());
  // Without a selection nothing is copied; the clipboard never copies into itself.
  Load(e, "ab|");
  EXPECT_FALSE(e.clipCopy());
  EXPECT_FALSE(clip.clipCopy());
  EXPECT_EQ(clip.selectedText(), "bc");
}

TEST(EditorClipboard, ChunksInsertedAsTheSelectionArePastedOneAfterAnother) {
  EditorContext context;
  EditorCore clip{context};
  clip.canUndo = false;
  context.clipboard = &clip;
  EditorCore report{context};
  Load(clip, "[before|]");
  for (std::string chunk : {"one\r\n", "two\r\n", ""}) {
    // Each chunk replaces the one before it because that one is still selected, while the report's
    // cursor moves past each paste. The empty last chunk removes "two\r\n" from the clipboard and
    // adds nothing to the report.
    clip.insertText(chunk, true);
    report.clipPaste();
  }
  EXPECT_EQ(report.text(), "one\r\ntwo\r\n");
  EXPECT_EQ(clip.text(), "");
  EXPECT_FALSE(clip.hasSelection());
}

// A print port that keeps what it is sent and notes the editor's cursor at each accepted call. It
// holds the editor by reference, so the editor must outlive it.
struct Print : PrintPort {
  explicit Print(const EditorCore& e, std::size_t cancelAfter = SIZE_MAX) : editor(e), limit(cancelAfter) {}
  bool send(std::string_view b) override {
    // The limit is checked before the block is added, so a block that starts below it is taken
    // whole. With limit 3 and single bytes, the fourth call is the first refused.
    if (sent.size() >= limit) return false;
    sent += b;
    cursors.push_back(editor.cursorPos());
    return true;
  }
  bool finish() override { return finished = true; }
  const EditorCore& editor;
  std::size_t limit;
  std::string sent;
  std::vector<std::size_t> cursors;
  bool finished = false;
};

TEST(EditorPrint, SendsTheBytesThenThreeLineEndsWhileTheCursorTravels) {
  EditorContext context;
  EditorCore e{context};
  Load(e, "a\r\n|b\t");
  // Printing starts at the beginning of the text although the cursor was loaded at offset 3. Each
  // of the five text bytes is sent by itself after the cursor has moved, and the closing line ends
  // go as one block, which makes six recorded positions for eleven bytes.
  Print port(e);
  e.print(port);
  EXPECT_EQ(port.sent, "a\r\nb\t\r\n\r\n\r\n");
  // The cursor moves one character per byte, so after the CR it is already past the LF.
  EXPECT_EQ(port.cursors, (std::vector<std::size_t>{1, 3, 4, 5, 5, 5}));
  EXPECT_TRUE(port.finished);
  EXPECT_EQ(Marked(e), "a\r\nb\t|");
}

TEST(EditorPrint, AnEmptyTextSendsOnlyTheLineEnds) {
  EditorContext context;
  EditorCore e{context};
  Print port(e);
  e.print(port);
  EXPECT_EQ(port.sent, "\r\n\r\n\r\n");
}

TEST(EditorPrint, AfterCancelNothingMoreIsSentAndTheCursorEndsAtTheEnd) {
  EditorContext context;
  EditorCore e{context};
  Load(e, "[ab|]cdef");
  // The port takes a, b and c and refuses d. The closing line ends are then left out and finish is
  // not called, but the cursor still goes to the end and the selection is dropped.
  Print port(e, 3);
  e.print(port);
  EXPECT_EQ(port.sent, "abc");
  EXPECT_FALSE(port.finished);
  EXPECT_EQ(Marked(e), "abcdef|");
}

}  // namespace
}  // namespace nokturn::editor
