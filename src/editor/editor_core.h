// EditorCore: one editor's text and everything done to it, without a screen. The text lives in a
// GapBuffer; line ends are CR LF (a lone CR or LF also ends a line); a tab is one byte shown up to
// the next column that is a multiple of 8. The core keeps the cursor, the selection (from
// selStart to selEnd; the cursor stands at one of its ends), insert or overwrite mode,
// auto-indent, one level of undo, the modified flag and the validity flag. Text and pending undo
// data together stay within kMaxEditorSize; an insertion that would make the text longer, or that
// finds no memory, shows the out-of-memory message, empties the selection and changes nothing.
//
// The editor view derives from it and overrides the hooks: pageLines() for page up and down,
// cursorOnScreen() for the replace question, and changed() to scroll and redraw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/gap_buffer.h"
#include "toolkit/base/geometry.h"

namespace nokturn::editor {

struct EditorDialogRequest;
class PrintPort;
struct EditorContext;

inline constexpr int kTabWidth = 8;

// The display column after the byte `c` shown at `column`: a tab reaches the next multiple of
// kTabWidth, any other byte takes one column.
constexpr int ColumnAfter(char c, int column) { return c == '\t' ? (column / kTabWidth + 1) * kTabWidth : column + 1; }

enum class Move {
  CharLeft,
  CharRight,
  WordLeft,
  WordRight,
  LineStart,
  LineEnd,
  LineUp,
  LineDown,
  PageUp,
  PageDown,
  TextStart,
  TextEnd,
};

class EditorCore {
 public:
  // The editor shares the clipboard, the search options and texts and the editor dialog of
  // `context`, which must outlive it.
  explicit EditorCore(EditorContext& context);
  virtual ~EditorCore();
  EditorCore(const EditorCore&) = delete;
  EditorCore& operator=(const EditorCore&) = delete;

  EditorContext& context() const { return context_; }
  bool isClipboard() const;

  // The text.
  std::size_t length() const { return buffer_ ? buffer_->length() : 0; }
  char charAt(std::size_t pos) const { return buffer_->at(pos); }
  std::string text() const { return textRange(0, length()); }
  std::string textRange(std::size_t from, std::size_t to) const;
  const GapBuffer* buffer() const { return buffer_.get(); }
  // Replaces the whole text (cursor at the start, nothing to undo, not modified). False, with the
  // out-of-memory message, when it does not fit.
  bool setText(std::string_view text);

  // Cursor and selection.
  std::size_t cursorPos() const { return curPtr_; }
  std::size_t selStart() const { return selStart_; }
  std::size_t selEnd() const { return selEnd_; }
  bool hasSelection() const { return selStart_ != selEnd_; }
  std::string selectedText() const { return textRange(selStart_, selEnd_); }
  // Selects from..to with the cursor at `to`'s end (cursorAtStart: at from).
  void setSelect(std::size_t from, std::size_t to, bool cursorAtStart = false);
  // Puts the cursor at pos; with extend the selection grows from its other end (or the old cursor).
  void setCursor(std::size_t pos, bool extend);
  void moveCursor(Move move, bool extend);
  // Cursor line and column from 0; the column counts tabs to the next multiple of 8.
  int cursorLine() const { return curLine_; }
  int cursorColumn() const;
  int lineCount() const { return lineCount_; }  // line ends + 1

  // Line arithmetic over the text.
  std::size_t lineStart(std::size_t pos) const;
  std::size_t lineEnd(std::size_t pos) const;   // position of the line's end (CR or LF) or the text end
  std::size_t nextLine(std::size_t pos) const;  // start of the next line (or the text end)
  std::size_t prevLine(std::size_t pos) const;  // start of the line before pos's line
  std::size_t nextChar(std::size_t pos) const;  // CR LF counts as one character
  std::size_t prevChar(std::size_t pos) const;
  std::size_t nextWord(std::size_t pos) const;
  std::size_t prevWord(std::size_t pos) const;
  // Display column of pos within its line, and the position at a display column of the line at
  // lineStartPos (the line end when the line is shorter).
  int columnOf(std::size_t pos) const;
  std::size_t posAtColumn(std::size_t lineStartPos, int column) const;
  // Start of the line `lines` lines down (negative: up) from pos's line, clamped to the text.
  std::size_t lineMove(std::size_t pos, int lines) const;
  int countLines(std::size_t from, std::size_t to) const;  // line ends in [from, to)

  // Editing. Every operation ends the run of typing that one undo takes back, except typing,
  // Backspace and Delete themselves.
  void typeChar(char c);  // replaces the selection; in overwrite mode the character under the cursor
  void newLine();         // CR LF, with auto-indent also the current line's leading blanks and tabs
  void backSpace();       // the selection, or the character before the cursor
  void deleteChar();      // the selection, or the character at the cursor
  void deleteWord();      // to the start of the next word
  void deleteLine();      // the whole line with its line end
  void deleteToLineStart();
  void deleteToLineEnd();
  void deleteSelection();  // cmClear
  // Inserts text at the cursor in place of the selection; with selectText the text becomes the
  // new selection. False (out-of-memory message, selection emptied, text unchanged) when it
  // does not fit.
  bool insertText(std::string_view text, bool selectText);

  // Modes.
  void toggleInsert() { overwrite = !overwrite; }
  void toggleAutoIndent() { autoIndent = !autoIndent; }
  void startSelection();  // cursor movements extend the selection from here
  void hideSelection();   // the selection becomes empty and movements stop extending it

  // Undo: one level, the last run of insertions and deletions.
  bool canUndoNow() const { return canUndo && undo_.active; }
  void undo();

  // Clipboard.
  bool clipCopy();   // selection into the clipboard as its new selection; ends selecting
  void clipCut();    // clipCopy, then delete the selection
  void clipPaste();  // the clipboard's selection in place of this selection

  // Search and replace with the context's texts and options.
  // One forward search from the cursor; a match becomes the selection, the cursor at its end.
  bool search(std::string_view what, std::uint16_t options);
  void find();         // the find dialog, then search
  void replace();      // the replace dialog, then search and replace
  void searchAgain();  // repeats the last find or replace
  void doSearchReplace();

  // Print: the cursor goes to the start and travels one character per byte sent; after the
  // text come three CR LF. A job the port cancels sends nothing more; the cursor then goes to
  // the end of the text all the same.
  void print(PrintPort& port);

  // Flags. insert mode at first; undo on except for the clipboard.
  bool modified = false;
  bool overwrite = false;
  bool autoIndent = false;
  bool canUndo = true;
  bool isValid = true;
  bool selecting = false;  // Ctrl+K B: movements extend the selection

 protected:
  // Lines moved by page up and page down.
  virtual int pageLines() const { return 1; }
  // Where the cursor is on the screen (for placing the replace question).
  virtual toolkit::Point cursorOnScreen() const { return {}; }
  // Called after every change of the text, the cursor or the selection.
  virtual void changed() {}
  // Asks out of memory through the editor dialog.
  void outOfMemory();
  std::uint16_t ask(EditorDialogRequest& request) const;
  void setModified();

 private:
  // Replaces [pos, pos + count) by text. continueRun: a typing/Backspace/Delete step that may
  // join the current undo run. False when the result does not fit.
  bool replaceRange(std::size_t pos, std::size_t count, std::string_view text, bool continueRun);
  void deleteRange(std::size_t from, std::size_t to, bool continueRun);
  // Replaces [pos, pos + count) by text, which the capacity already holds, then fits the buffer
  // to `needed` bytes; the cursor ends after the text, the selection empty, the text modified.
  void splice(std::size_t pos, std::size_t count, std::string_view text, std::size_t needed);
  void placeCursor(std::size_t pos);  // keeps curLine_ in step
  void endRun() { undo_.open = false; }

  struct UndoRun {
    bool active = false;       // something to undo
    bool open = false;         // the next typing step may join it
    std::size_t pos = 0;       // where the run starts
    std::size_t inserted = 0;  // bytes now at pos that the run put there
    std::string deleted;       // bytes the run took away from pos
  };

  std::unique_ptr<GapBuffer> buffer_;
  std::size_t curPtr_ = 0;
  std::size_t selStart_ = 0;
  std::size_t selEnd_ = 0;
  int curLine_ = 0;
  int lineCount_ = 1;
  UndoRun undo_;
  EditorContext& context_;
};

}  // namespace nokturn::editor
