#include "editor/editor_core.h"

#include <algorithm>
#include <new>

#include "editor/editor_context.h"
#include "editor/editor_dialog.h"
#include "editor/editor_options.h"
#include "editor/printer.h"
#include "text/ascii_case.h"
#include "toolkit/base/commands.h"

namespace nokturn::editor {

namespace {
constexpr char kCR = '\r';
constexpr char kLF = '\n';

}  // namespace

EditorCore::EditorCore(EditorContext& context) : context_(context) {
  try {
    buffer_ = std::make_unique<GapBuffer>();
  } catch (const std::bad_alloc&) {
    isValid = false;
    outOfMemory();
  }
}

EditorCore::~EditorCore() {
  if (context_.clipboard == this) context_.clipboard = nullptr;
}

bool EditorCore::isClipboard() const { return this == context_.clipboard; }

std::uint16_t EditorCore::ask(EditorDialogRequest& request) const { return context_.ask(request); }

std::string EditorCore::textRange(std::size_t from, std::size_t to) const {
  if (!buffer_ || to <= from) return {};
  return buffer_->substr(from, to - from);
}

bool EditorCore::setText(std::string_view text) {
  if (!buffer_ || !buffer_->fit(text.size())) {
    outOfMemory();
    return false;
  }
  buffer_->assign(text);
  undo_ = UndoRun{};
  curPtr_ = selStart_ = selEnd_ = 0;
  curLine_ = 0;
  lineCount_ = countLines(0, length()) + 1;
  selecting = false;
  modified = false;
  changed();
  return true;
}

// Line arithmetic. A CR always ends a line, an LF only when no CR stands before it.

int EditorCore::countLines(std::size_t from, std::size_t to) const {
  int n = 0;
  for (std::size_t i = from; i < to; ++i) {
    char c = buffer_->at(i);
    if (c == kCR || (c == kLF && (i == 0 || buffer_->at(i - 1) != kCR))) ++n;
  }
  return n;
}

std::size_t EditorCore::lineStart(std::size_t pos) const {
  while (pos > 0) {
    char c = buffer_->at(pos - 1);
    if (c == kCR || c == kLF) break;
    --pos;
  }
  return pos;
}

std::size_t EditorCore::lineEnd(std::size_t pos) const {
  std::size_t n = length();
  while (pos < n) {
    char c = buffer_->at(pos);
    if (c == kCR || c == kLF) break;
    ++pos;
  }
  return pos;
}

std::size_t EditorCore::nextChar(std::size_t pos) const {
  std::size_t n = length();
  if (pos >= n) return n;
  if (buffer_->at(pos) == kCR && pos + 1 < n && buffer_->at(pos + 1) == kLF) return pos + 2;
  return pos + 1;
}

std::size_t EditorCore::prevChar(std::size_t pos) const {
  if (pos == 0) return 0;
  if (pos >= 2 && buffer_->at(pos - 1) == kLF && buffer_->at(pos - 2) == kCR) return pos - 2;
  return pos - 1;
}

std::size_t EditorCore::nextLine(std::size_t pos) const { return nextChar(lineEnd(pos)); }

std::size_t EditorCore::prevLine(std::size_t pos) const { return lineStart(prevChar(lineStart(pos))); }

std::size_t EditorCore::nextWord(std::size_t pos) const {
  std::size_t n = length();
  while (pos < n && IsWordChar(buffer_->at(pos))) pos = nextChar(pos);
  while (pos < n && !IsWordChar(buffer_->at(pos))) pos = nextChar(pos);
  return pos;
}

std::size_t EditorCore::prevWord(std::size_t pos) const {
  while (pos > 0 && !IsWordChar(buffer_->at(prevChar(pos)))) pos = prevChar(pos);
  while (pos > 0 && IsWordChar(buffer_->at(prevChar(pos)))) pos = prevChar(pos);
  return pos;
}

int EditorCore::columnOf(std::size_t pos) const {
  int col = 0;
  for (std::size_t i = lineStart(pos); i < pos; ++i) col = ColumnAfter(buffer_->at(i), col);
  return col;
}

std::size_t EditorCore::posAtColumn(std::size_t lineStartPos, int column) const {
  std::size_t end = lineEnd(lineStartPos);
  int col = 0;
  std::size_t i = lineStartPos;
  while (i < end) {
    int next = ColumnAfter(buffer_->at(i), col);
    if (next > column) break;
    col = next;
    ++i;
  }
  return i;
}

std::size_t EditorCore::lineMove(std::size_t pos, int lines) const {
  pos = lineStart(pos);
  for (; lines > 0 && nextLine(pos) != pos && lineEnd(pos) < length(); --lines) pos = nextLine(pos);
  for (; lines < 0 && pos > 0; ++lines) pos = prevLine(pos);
  return pos;
}

int EditorCore::cursorColumn() const { return columnOf(curPtr_); }

// Cursor and selection.

void EditorCore::placeCursor(std::size_t pos) {
  pos = std::min(pos, length());
  if (pos > curPtr_)
    curLine_ += countLines(curPtr_, pos);
  else if (pos < curPtr_)
    curLine_ -= countLines(pos, curPtr_);
  curPtr_ = pos;
}

void EditorCore::setSelect(std::size_t from, std::size_t to, bool cursorAtStart) {
  std::size_t n = length();
  from = std::min(from, n);
  to = std::min(to, n);
  if (from > to) std::swap(from, to);
  placeCursor(cursorAtStart ? from : to);
  selStart_ = from;
  selEnd_ = to;
  changed();
}

void EditorCore::setCursor(std::size_t pos, bool extend) {
  endRun();
  pos = std::min(pos, length());
  if (extend || selecting) {
    std::size_t anchor = curPtr_ == selStart_ ? selEnd_ : selStart_;
    setSelect(anchor, pos, pos < anchor);
  } else {
    setSelect(pos, pos);
  }
}

void EditorCore::moveCursor(Move move, bool extend) {
  std::size_t p = curPtr_;
  switch (move) {
    case Move::CharLeft:
      p = prevChar(p);
      break;
    case Move::CharRight:
      p = nextChar(p);
      break;
    case Move::WordLeft:
      p = prevWord(p);
      break;
    case Move::WordRight:
      p = nextWord(p);
      break;
    case Move::LineStart:
      p = lineStart(p);
      break;
    case Move::LineEnd:
      p = lineEnd(p);
      break;
    case Move::LineUp:
      p = posAtColumn(lineMove(p, -1), columnOf(p));
      break;
    case Move::LineDown:
      p = posAtColumn(lineMove(p, 1), columnOf(p));
      break;
    case Move::PageUp:
      p = posAtColumn(lineMove(p, -pageLines()), columnOf(p));
      break;
    case Move::PageDown:
      p = posAtColumn(lineMove(p, pageLines()), columnOf(p));
      break;
    case Move::TextStart:
      p = 0;
      break;
    case Move::TextEnd:
      p = length();
      break;
  }
  setCursor(p, extend);
}

void EditorCore::startSelection() {
  endRun();
  selecting = true;
  setSelect(curPtr_, curPtr_);
}

void EditorCore::hideSelection() {
  endRun();
  selecting = false;
  setSelect(curPtr_, curPtr_);
}

// Editing.

void EditorCore::setModified() {
  if (!isClipboard()) modified = true;
}

void EditorCore::outOfMemory() {
  EditorDialogRequest request;
  request.kind = EditorDialogKind::OutOfMemory;
  ask(request);
}

bool EditorCore::replaceRange(std::size_t pos, std::size_t count, std::string_view text, bool continueRun) {
  if (!buffer_) return false;
  std::size_t n = length();
  std::size_t newLength = n - count + text.size();
  // The undo run after this step: does it join the open run, and how much does it hold?
  bool keepUndo = canUndo && !isClipboard();
  bool joins = keepUndo && continueRun && undo_.active && undo_.open;
  std::size_t runEnd = undo_.pos + undo_.inserted;
  bool typedOn = joins && pos == runEnd;                                             // typing at the run's end
  bool erasedBack = joins && text.empty() && pos + count == runEnd && pos < runEnd;  // Backspace
  joins = typedOn || erasedBack;
  std::size_t undoSize = 0;
  if (keepUndo) {
    undoSize = count;
    if (joins) {
      undoSize = undo_.deleted.size();
      if (typedOn)
        undoSize += count;
      else if (count > undo_.inserted)
        undoSize += count - undo_.inserted;
    }
  }
  if (newLength > kMaxEditorSize) {
    outOfMemory();
    setSelect(curPtr_, curPtr_);
    return false;
  }
  // Undo data that does not fit beside the text is given up, not the edit.
  if (newLength + undoSize > kMaxEditorSize) {
    keepUndo = false;
    undoSize = 0;
  }
  if (!buffer_->fit(newLength + undoSize)) {
    outOfMemory();
    setSelect(curPtr_, curPtr_);
    return false;
  }
  std::string removed = buffer_->substr(pos, count);
  if (!keepUndo) {
    undo_ = UndoRun{};
  } else if (typedOn) {
    undo_.deleted += removed;
    undo_.inserted += text.size();
  } else if (erasedBack) {
    std::size_t fromInserted = std::min(count, undo_.inserted);
    undo_.inserted -= fromInserted;
    undo_.deleted.insert(0, removed.substr(0, count - fromInserted));
    undo_.pos = std::min(undo_.pos, pos);
  } else {
    undo_.active = true;
    undo_.pos = pos;
    undo_.inserted = text.size();
    undo_.deleted = std::move(removed);
  }
  undo_.open = keepUndo && continueRun;
  splice(pos, count, text, newLength + undoSize);
  return true;
}

void EditorCore::splice(std::size_t pos, std::size_t count, std::string_view text, std::size_t needed) {
  const std::size_t n = length();
  const std::size_t newLength = n - count + text.size();
  // The cursor and line count follow the edit.
  // A line end's count depends on the byte before it, so the byte after the edit is recounted.
  int removedLines = countLines(pos, std::min(n, pos + count + 1));
  placeCursor(pos);
  buffer_->replace(pos, count, text);
  buffer_->fit(needed);
  lineCount_ += countLines(pos, std::min(newLength, pos + text.size() + 1)) - removedLines;
  placeCursor(pos + text.size());
  selStart_ = selEnd_ = curPtr_;
  setModified();
}

void EditorCore::deleteRange(std::size_t from, std::size_t to, bool continueRun) {
  if (to <= from) return;
  replaceRange(from, to - from, {}, continueRun);
  changed();
}

bool EditorCore::insertText(std::string_view text, bool selectText) {
  endRun();
  std::size_t start = hasSelection() ? selStart_ : curPtr_;
  std::size_t count = hasSelection() ? selEnd_ - selStart_ : 0;
  bool ok = replaceRange(start, count, text, false);
  endRun();
  if (ok && selectText) {
    setSelect(start, start + text.size());
  } else {
    changed();
  }
  return ok;
}

void EditorCore::typeChar(char c) {
  std::size_t start = curPtr_;
  std::size_t count = 0;
  if (hasSelection()) {
    endRun();
    start = selStart_;
    count = selEnd_ - selStart_;
  } else if (overwrite && curPtr_ < lineEnd(curPtr_)) {
    count = 1;
  }
  replaceRange(start, count, std::string_view(&c, 1), true);
  selecting = false;
  changed();
}

void EditorCore::newLine() {
  endRun();
  std::size_t from = lineStart(curPtr_);
  std::size_t to = from;
  while (to < curPtr_ && (buffer_->at(to) == ' ' || buffer_->at(to) == '\t')) ++to;
  std::string text = "\r\n";
  if (autoIndent) text += textRange(from, to);
  insertText(text, false);
}

void EditorCore::backSpace() {
  if (hasSelection()) {
    deleteSelection();
    return;
  }
  deleteRange(prevChar(curPtr_), curPtr_, true);
}

void EditorCore::deleteChar() {
  if (hasSelection()) {
    deleteSelection();
    return;
  }
  deleteRange(curPtr_, nextChar(curPtr_), true);
}

void EditorCore::deleteWord() {
  endRun();
  deleteRange(curPtr_, nextWord(curPtr_), false);
}

void EditorCore::deleteLine() {
  endRun();
  std::size_t from = lineStart(curPtr_);
  deleteRange(from, nextLine(from), false);
}

void EditorCore::deleteToLineStart() {
  endRun();
  deleteRange(lineStart(curPtr_), curPtr_, false);
}

void EditorCore::deleteToLineEnd() {
  endRun();
  deleteRange(curPtr_, lineEnd(curPtr_), false);
}

void EditorCore::deleteSelection() {
  endRun();
  selecting = false;
  deleteRange(selStart_, selEnd_, false);
}

void EditorCore::undo() {
  if (!canUndoNow()) return;
  UndoRun run = std::move(undo_);
  undo_ = UndoRun{};
  std::size_t n = length();
  std::size_t newLength = n - run.inserted + run.deleted.size();
  if (newLength > kMaxEditorSize || !buffer_->fit(newLength)) {
    outOfMemory();
    return;
  }
  splice(run.pos, run.inserted, run.deleted, newLength);
  selecting = false;
  changed();
}

// Clipboard.

bool EditorCore::clipCopy() {
  bool ok = false;
  EditorCore* clipboard = context_.clipboard;
  if (clipboard && clipboard != this && hasSelection()) {
    ok = clipboard->insertText(selectedText(), true);
    selecting = false;
    changed();
  }
  return ok;
}

void EditorCore::clipCut() {
  if (clipCopy()) deleteSelection();
}

void EditorCore::clipPaste() {
  const EditorCore* clipboard = context_.clipboard;
  if (clipboard && clipboard != this && clipboard->hasSelection()) insertText(clipboard->selectedText(), false);
}

// Search and replace.

bool EditorCore::search(std::string_view what, std::uint16_t options) {
  std::size_t n = length();
  std::size_t m = what.size();
  if (m == 0 || m > n) return false;
  bool caseSensitive = (options & efCaseSensitive) != 0;
  bool wholeWords = (options & efWholeWordsOnly) != 0;
  char first = caseSensitive ? what[0] : text::UpperAscii(what[0]);
  for (std::size_t i = curPtr_; i + m <= n; ++i) {
    char c = buffer_->at(i);
    if ((caseSensitive ? c : text::UpperAscii(c)) != first) continue;
    std::size_t k = 1;
    for (; k < m; ++k) {
      char t = buffer_->at(i + k);
      if (caseSensitive ? t != what[k] : text::UpperAscii(t) != text::UpperAscii(what[k])) break;
    }
    if (k < m) continue;
    if (wholeWords && ((i > 0 && IsWordChar(buffer_->at(i - 1))) || (i + m < n && IsWordChar(buffer_->at(i + m)))))
      continue;
    endRun();
    selecting = false;
    setSelect(i, i + m);
    return true;
  }
  return false;
}

void EditorCore::doSearchReplace() {
  const EditorContext& shared = context_;
  std::uint16_t answer;
  do {
    answer = toolkit::cmCancel;
    if (!search(shared.findText, shared.options)) {
      if ((shared.options & (efReplaceAll | efDoReplace)) != (efReplaceAll | efDoReplace)) {
        EditorDialogRequest request;
        request.kind = EditorDialogKind::SearchFailed;
        ask(request);
      }
    } else if (shared.options & efDoReplace) {
      answer = toolkit::cmYes;
      if (shared.options & efPromptOnReplace) {
        EditorDialogRequest request;
        request.kind = EditorDialogKind::ReplacePrompt;
        request.cursor = cursorOnScreen();
        answer = ask(request);
      }
      if (answer == toolkit::cmYes && !insertText(shared.replaceText, false)) answer = toolkit::cmCancel;
    }
  } while (answer != toolkit::cmCancel && (shared.options & efReplaceAll) != 0);
}

void EditorCore::find() {
  EditorDialogRequest request;
  request.kind = EditorDialogKind::Find;
  request.findText = context_.findText;
  request.options = context_.options;
  if (ask(request) == toolkit::cmCancel) return;
  context_.findText = request.findText.substr(0, kMaxSearchText);
  context_.options = static_cast<std::uint16_t>(request.options & ~efDoReplace);
  doSearchReplace();
}

void EditorCore::replace() {
  EditorDialogRequest request;
  request.kind = EditorDialogKind::Replace;
  request.findText = context_.findText;
  request.replaceText = context_.replaceText;
  request.options = context_.options;
  if (ask(request) == toolkit::cmCancel) return;
  context_.findText = request.findText.substr(0, kMaxSearchText);
  context_.replaceText = request.replaceText.substr(0, kMaxSearchText);
  context_.options = static_cast<std::uint16_t>(request.options | efDoReplace);
  doSearchReplace();
}

void EditorCore::searchAgain() { doSearchReplace(); }

// Printing.

void EditorCore::print(PrintPort& port) {
  endRun();
  selecting = false;
  setSelect(0, 0);
  std::size_t n = length();
  bool going = true;
  for (std::size_t i = 0; i < n && going; ++i) {
    placeCursor(nextChar(curPtr_));
    char c = buffer_->at(i);
    going = port.send(std::string_view(&c, 1));
  }
  if (going && port.send("\r\n\r\n\r\n")) port.finish();
  setSelect(n, n);
}

}  // namespace nokturn::editor
