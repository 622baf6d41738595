/*
 * Turns keys, mouse events, commands and scroll bar changes into calls on the EditorCore, and
 * paints the part of its text that `delta` brings into view. handleKey looks a key up to get an
 * Action, which doAction carries out as a cursor move, an edit or a command through doCommand; a
 * key without an action is typed if it is a character. After a change trackCursor moves `delta`
 * just far enough to show the cursor, and scrollTo limits it and passes it to the scroll bars.
 * handleEvent takes the bars' broadcasts back into `delta`, except while `updating_` is set.
 */
#include "editor/editor_view.h"

#include <algorithm>
#include <array>
#include <optional>

#include "editor/editor_context.h"
#include "editor/indicator.h"
#include "text/ascii_case.h"
#include "toolkit/base/commands.h"
#include "toolkit/views/program.h"

namespace nokturn::editor {

using namespace toolkit;

// The header declares this enum with its underlying type alone, so values can be added here
// without touching it. A new value needs a case in MoveOf or doAction; without one doAction
// returns false and the key counts as unhandled.
enum class Editor::Action : std::uint8_t {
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
  NewLine,
  BackSpace,
  DelChar,
  DelWord,
  DelLine,
  DelStart,
  DelEnd,
  InsMode,
  IndentMode,
  StartSelect,
  HideSelect,
  PrefixQ,
  PrefixK,
  Undo,
  SearchAgain,
  Paste,
  Cut,
  Copy,
  Clear,
  Replace,
  Find,
};

namespace {

using Action = Editor::Action;

struct KeyAction {
  KeyCode key;
  Action action;
};

// Several keys may share an action, but a key should stand here once, because the first match
// wins.
constexpr std::array kKeys{
    KeyAction{kbLeft, Action::CharLeft},       KeyAction{kbCtrlS, Action::CharLeft},
    KeyAction{kbRight, Action::CharRight},     KeyAction{kbCtrlD, Action::CharRight},
    KeyAction{kbCtrlLeft, Action::WordLeft},   KeyAction{kbCtrlA, Action::WordLeft},
    KeyAction{kbCtrlRight, Action::WordRight}, KeyAction{kbCtrlF, Action::WordRight},
    KeyAction{kbHome, Action::LineStart},      KeyAction{kbEnd, Action::LineEnd},
    KeyAction{kbUp, Action::LineUp},           KeyAction{kbCtrlE, Action::LineUp},
    KeyAction{kbDown, Action::LineDown},       KeyAction{kbCtrlX, Action::LineDown},
    KeyAction{kbPgUp, Action::PageUp},         KeyAction{kbCtrlR, Action::PageUp},
    KeyAction{kbPgDn, Action::PageDown},       KeyAction{kbCtrlC, Action::PageDown},
    KeyAction{kbCtrlPgUp, Action::TextStart},  KeyAction{kbCtrlPgDn, Action::TextEnd},
    KeyAction{kbEnter, Action::NewLine},       KeyAction{kbBack, Action::BackSpace},
    KeyAction{kbCtrlH, Action::BackSpace},     KeyAction{kbDel, Action::DelChar},
    KeyAction{kbCtrlG, Action::DelChar},       KeyAction{kbCtrlT, Action::DelWord},
    KeyAction{kbCtrlY, Action::DelLine},       KeyAction{kbIns, Action::InsMode},
    KeyAction{kbCtrlV, Action::InsMode},       KeyAction{kbCtrlO, Action::IndentMode},
    KeyAction{kbCtrlU, Action::Undo},          KeyAction{kbCtrlL, Action::SearchAgain},
    KeyAction{kbShiftIns, Action::Paste},      KeyAction{kbShiftDel, Action::Cut},
    KeyAction{kbCtrlIns, Action::Copy},        KeyAction{kbCtrlDel, Action::Clear},
    KeyAction{kbCtrlQ, Action::PrefixQ},       KeyAction{kbCtrlK, Action::PrefixK},
};

// The letter must be a capital: PrefixAction folds the typed key to upper case before it compares.
struct LetterAction {
  char letter;
  Action action;
};

constexpr std::array kCtrlQKeys{
    LetterAction{'A', Action::Replace},   LetterAction{'C', Action::TextEnd},  LetterAction{'D', Action::LineEnd},
    LetterAction{'F', Action::Find},      LetterAction{'H', Action::DelStart}, LetterAction{'R', Action::TextStart},
    LetterAction{'S', Action::LineStart}, LetterAction{'Y', Action::DelEnd},
};

constexpr std::array kCtrlKKeys{
    LetterAction{'B', Action::StartSelect}, LetterAction{'C', Action::Paste}, LetterAction{'H', Action::HideSelect},
    LetterAction{'K', Action::Copy},        LetterAction{'Y', Action::Cut},
};

std::optional<Action> KeyTableAction(KeyCode key) {
  for (const KeyAction& k : kKeys)
    if (k.key == key) return k.action;
  // A control letter that arrived with another scan code is the same control letter.
  std::uint8_t c = CharCode(key);
  // Tab is left out so that handleKey can type it, and byte 27 (Escape) so that it stays
  // unhandled. Keys without a character byte have 0 here and can match by their full code alone.
  if (c >= 1 && c < 32 && c != '\t' && c != 27)
    for (const KeyAction& k : kKeys)
      if (CharCode(k.key) == c) return k.action;
  return std::nullopt;
}

template <std::size_t N>
std::optional<Action> PrefixAction(const std::array<LetterAction, N>& table, KeyCode key) {
  std::uint8_t c = CharCode(key);
  // Control bytes 1 to 26 become their letters, so Ctrl+S (19) gives 'A' + 18 = 'S', the same
  // entry that a plain 's' reaches through UpperAscii.
  if (c >= 1 && c <= 26) c = static_cast<std::uint8_t>('A' + c - 1);
  c = text::UpperAscii(c);
  for (const LetterAction& k : table)
    if (static_cast<std::uint8_t>(k.letter) == c) return k.action;
  return std::nullopt;
}

// An empty result means that the action does not move the cursor. doAction uses this to separate
// moves from edits, and handleKey to decide whether Shift may extend the selection.
std::optional<Move> MoveOf(Action a) {
  switch (a) {
    case Action::CharLeft:
      return Move::CharLeft;
    case Action::CharRight:
      return Move::CharRight;
    case Action::WordLeft:
      return Move::WordLeft;
    case Action::WordRight:
      return Move::WordRight;
    case Action::LineStart:
      return Move::LineStart;
    case Action::LineEnd:
      return Move::LineEnd;
    case Action::LineUp:
      return Move::LineUp;
    case Action::LineDown:
      return Move::LineDown;
    case Action::PageUp:
      return Move::PageUp;
    case Action::PageDown:
      return Move::PageDown;
    case Action::TextStart:
      return Move::TextStart;
    case Action::TextEnd:
      return Move::TextEnd;
    default:
      return std::nullopt;
  }
}

constexpr int kLineWidth = 256;  // the horizontal scroll range at least covers this

}  // namespace

Editor::Editor(const Rect& bounds, ScrollBar* h, ScrollBar* v, Indicator* ind, EditorContext& context)
    : View(bounds), EditorCore(context), hScrollBar(h), vScrollBar(v), indicator(ind) {
  growMode = gfGrowHiX | gfGrowHiY;
  options |= ofSelectable;
  eventMask = evMouseDown | evMouseWheel | evKeyDown | evCommand | evBroadcast;
  showCursor();
  // Comes last because it reads the size and writes to the scroll bars and the indicator, which
  // must be set by then.
  trackCursor();
}

bool Editor::valid(std::uint16_t command) { return command != cmValid || isValid; }

// A page is one line less than the height, so a view of 20 rows moves by 19. The minimum of 1
// keeps paging effective in a view of one row or none.
int Editor::pageLines() const { return std::max(1, size.y - 1); }

Point Editor::cursorOnScreen() const { return makeGlobal({cursorColumn() - delta.x, cursorLine() - delta.y}); }

void Editor::changed() {
  trackCursor();
  // Command states belong to the whole program, so an editor without the focus must not alter
  // them.
  if (getState(sfFocused)) updateCommands();
}

// Limits the request instead of refusing it: with 100 lines in 20 rows and the cursor inside the
// text, `delta.y` ends between 0 and 80. The view's cursor is not placed again here, so a caller
// has to do that afterwards.
void Editor::scrollTo(int column, int line) {
  int maxLine = std::max(0, lineCount() - size.y);
  int maxColumn = lastLeftColumn();
  delta.y = std::clamp(line, 0, std::max(maxLine, cursorLine() - std::max(0, size.y - 1)));
  delta.x = std::clamp(column, 0, maxColumn);
  updateScrollBars(maxColumn);
}

// In a view 80 columns wide this is 256 - 80 = 176; with the cursor at column 300 it grows to 301
// - 80 = 221. A view wider than both gives 0.
int Editor::lastLeftColumn() const { return std::max(0, std::max(kLineWidth, cursorColumn() + 1) - size.x); }

void Editor::trackCursor() {
  int line = cursorLine();
  int column = cursorColumn();
  Point d = delta;
  if (line < d.y) d.y = line;
  if (size.y > 0 && line >= d.y + size.y) d.y = line - size.y + 1;
  if (column < d.x) d.x = column;
  if (size.x > 0 && column >= d.x + size.x) d.x = column - size.x + 1;
  scrollTo(d.x, d.y);
  // Uses `delta` and not `d`, since scrollTo may have limited the request.
  View::setCursor(column - delta.x, line - delta.y);
  setState(sfCursorIns, overwrite);
  // Lines and columns count from 0 inside the editor and from 1 in the indicator.
  if (indicator) indicator->setValue({column + 1, line + 1}, modified);
}

void Editor::updateScrollBars(int maxColumn) {
  // The bars are set one after the other. If a broadcast from the first were acted on, handleEvent
  // would copy the second bar's old value into `delta` and undo the scrolling.
  updating_ = true;
  if (hScrollBar) hScrollBar->setParams(delta.x, 0, maxColumn, std::max(1, size.x / 2), 1);
  if (vScrollBar)
    vScrollBar->setParams(delta.y, 0, std::max(delta.y, lineCount() - size.y), std::max(1, size.y - 1), 1);
  updating_ = false;
}

void Editor::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  // The new size can leave the cursor outside the view or change the scroll ranges, so this has to
  // follow the base call that sets the size.
  trackCursor();
}

void Editor::draw() {
  const std::uint8_t normal = getColor(PaletteRole::EditorNormal);
  const std::uint8_t selected = getColor(PaletteRole::EditorSelected);
  std::size_t n = length();
  std::size_t p = lineMove(cursorPos(), delta.y - cursorLine());  // the start of line delta.y
  for (int y = 0; y < size.y; ++y) {
    // Rows below the last line are blanked, so that nothing from an earlier drawing stays there.
    if (delta.y + y >= lineCount()) {
      writeChar(0, y, ' ', normal, size.x);
      continue;
    }
    std::size_t end = lineEnd(p);
    int col = 0;
    // `col` counts columns of the line and `x` those of the view. Starting at -delta.x lets the
    // part scrolled off to the left pass through the loop, advancing tabs correctly without being
    // written.
    int x = -delta.x;
    for (std::size_t i = p; i < end && x < size.x; ++i) {
      const char c = charAt(i);
      const std::uint8_t shown = c == '\t' ? ' ' : static_cast<std::uint8_t>(c);
      std::uint8_t attr = (i >= selStart() && i < selEnd()) ? selected : normal;
      // A tab fills several cells: at column 3 ColumnAfter gives 8, so five blanks are written,
      // all in the tab's own colour.
      for (int next = ColumnAfter(c, col); col < next; ++col, ++x)
        if (x >= 0 && x < size.x) writeChar(x, y, shown, attr);
    }
    // The rest of the row takes the colour of the line end, selected or not.
    std::uint8_t tail = (end < n && end >= selStart() && end < selEnd()) ? selected : normal;
    // A line that ends left of the view leaves `x` negative: with `delta.x` 10 and four plain
    // characters it is -6, and the whole row must be filled from 0.
    if (x < 0) x = 0;
    if (x < size.x) writeChar(x, y, ' ', tail, size.x - x);
    p = nextLine(p);
  }
}

void Editor::setState(std::uint16_t flag, bool enable) {
  View::setState(flag, enable);
  if (flag & sfFocused) {
    if (enable) {
      updateCommands();
    } else if (Program* app = program()) {
      app->disableCommands(kEditingCommands);
    }
  }
}

void Editor::updateCommands() {
  Program* app = program();
  if (app == nullptr) return;
  const auto set = [app](std::uint16_t command, bool enable) {
    if (enable)
      app->enableCommand(command);
    else
      app->disableCommand(command);
  };
  // The clipboard's own editor cannot cut, copy or paste, but it can clear. Elsewhere Paste
  // depends on a selection in the clipboard editor, not merely on text being there.
  const bool clip = isClipboard();
  const EditorCore* clipboard = context().clipboard;
  set(cmUndo, canUndoNow());
  set(cmCut, hasSelection() && !clip);
  set(cmCopy, hasSelection() && !clip);
  set(cmPaste, !clip && clipboard != nullptr && clipboard->hasSelection());
  set(cmClear, hasSelection());
  for (std::uint16_t c : {cmFind, cmReplace, cmSearchAgain, cmSave, cmSaveAs}) set(c, true);
}

// The result tells handleEvent whether to clear the event. False leaves it alive, which is how
// cmSave and cmSaveAs get through to FileEditor::handleEvent.
bool Editor::doCommand(std::uint16_t command) {
  switch (command) {
    case cmCut:
      clipCut();
      break;
    case cmCopy:
      clipCopy();
      break;
    case cmPaste:
      clipPaste();
      break;
    case cmUndo:
      undo();
      break;
    case cmClear:
      deleteSelection();
      break;
    case cmFind:
      find();
      break;
    case cmReplace:
      replace();
      break;
    case cmSearchAgain:
      searchAgain();
      break;
    default:
      return false;
  }
  return true;
}

bool Editor::doAction(Action action, bool extend) {
  if (std::optional<Move> move = MoveOf(action)) {
    if (action == Action::PageUp || action == Action::PageDown) {
      // The view moves with the cursor, by the same number of lines.
      int before = cursorLine();
      moveCursor(*move, extend);
      Point d = delta;
      scrollTo(d.x, d.y + cursorLine() - before);
      trackCursor();
    } else {
      moveCursor(*move, extend);
    }
    return true;
  }
  switch (action) {
    case Action::NewLine:
      newLine();
      break;
    case Action::BackSpace:
      backSpace();
      break;
    case Action::DelChar:
      deleteChar();
      break;
    case Action::DelWord:
      deleteWord();
      break;
    case Action::DelLine:
      deleteLine();
      break;
    case Action::DelStart:
      deleteToLineStart();
      break;
    case Action::DelEnd:
      deleteToLineEnd();
      break;
    case Action::InsMode:
      toggleInsert();
      // Brings the cursor's shape up to date, since trackCursor passes `overwrite` on as
      // sfCursorIns.
      changed();
      break;
    case Action::IndentMode:
      toggleAutoIndent();
      break;
    case Action::StartSelect:
      startSelection();
      break;
    case Action::HideSelect:
      hideSelection();
      break;
    case Action::PrefixQ:
      // handleKey has already reset `prefix` by now, so the value set here lasts until the next
      // key.
      prefix = Prefix::CtrlQ;
      break;
    case Action::PrefixK:
      prefix = Prefix::CtrlK;
      break;
    case Action::Undo:
      // Going through the virtual doCommand gives a key and a menu command the same path,
      // including any override.
      return doCommand(cmUndo);
    case Action::SearchAgain:
      return doCommand(cmSearchAgain);
    case Action::Paste:
      return doCommand(cmPaste);
    case Action::Cut:
      return doCommand(cmCut);
    case Action::Copy:
      return doCommand(cmCopy);
    case Action::Clear:
      return doCommand(cmClear);
    case Action::Replace:
      return doCommand(cmReplace);
    case Action::Find:
      return doCommand(cmFind);
    default:
      return false;
  }
  return true;
}

bool Editor::handleKey(const KeyEvent& key) {
  bool extend = (key.controlKeyState & kbShift) != 0;
  Prefix waiting = prefix;
  // Cleared before the lookup, so a prefix applies to one key whether or not that key is in its
  // table. Ctrl+Q and then 's' goes to the line start; Ctrl+Q and then 'x' types the x.
  prefix = Prefix::None;
  if (waiting != Prefix::None) {
    std::optional<Action> a =
        waiting == Prefix::CtrlQ ? PrefixAction(kCtrlQKeys, key.keyCode) : PrefixAction(kCtrlKKeys, key.keyCode);
    if (a) return doAction(*a, extend);
  }
  // Control letters carry a character byte, so Shift with Ctrl+S (19) moves left without
  // extending.
  if (std::optional<Action> a = KeyTableAction(key.keyCode)) {
    // Shift only extends the selection with the cursor keys.
    return doAction(*a, extend && MoveOf(*a).has_value() && CharCode(key.keyCode) == 0);
  }
  // Ctrl+Backspace carries the byte 127, but it is a key, not a character to type.
  std::uint8_t c = CharCode(key.keyCode);
  if ((c >= 32 && key.keyCode != kbCtrlBack) || c == '\t') {
    typeChar(static_cast<char>(c));
    return true;
  }
  return false;
}

std::size_t Editor::positionAt(Point local) const {
  int line = std::clamp(delta.y + local.y, 0, std::max(0, lineCount() - 1));
  std::size_t start = lineMove(cursorPos(), line - cursorLine());
  return posAtColumn(start, std::max(0, delta.x + local.x));
}

void Editor::handleMouse(Event& event) {
  if (event.what == evMouseWheel) {
    // The wheel moves the view and leaves the cursor at its place in the text, possibly out of
    // sight. Calling trackCursor here would scroll straight back to it.
    scrollTo(delta.x, delta.y + 3 * event.mouse.wheel);
    View::setCursor(cursorColumn() - delta.x, cursorLine() - delta.y);
    clearEvent(event);
    return;
  }
  bool lines = event.mouse.doubleClick;
  bool extend = (event.mouse.controlKeyState & kbShift) != 0;
  // With Shift the fixed end is the one opposite the cursor: for a selection from 10 to 20 with
  // the cursor at 10, the anchor is 20.
  std::size_t anchor =
      extend ? (cursorPos() == selStart() ? selEnd() : selStart()) : positionAt(makeLocal(event.mouse.where));
  if (lines) anchor = lineStart(anchor);
  do {
    Point local = makeLocal(event.mouse.where);
    // The press itself does not scroll. Later events outside the view scroll one line or column
    // each, before positionAt reads the new `delta`.
    if (event.what == evMouseAuto || event.what == evMouseMove) {
      Point d = delta;
      if (local.y < 0) --d.y;
      if (local.y >= size.y) ++d.y;
      if (local.x < 0) --d.x;
      if (local.x >= size.x) ++d.x;
      if (!(d == delta)) scrollTo(d.x, d.y);
    }
    std::size_t p = positionAt(local);
    // The anchor is a line start here, so a pointer anywhere on that line counts as forward. Going
    // backward, the selection runs to the line after the anchor's, which keeps the anchor's line
    // selected.
    if (lines) {
      if (p >= anchor)
        setSelect(anchor, nextLine(p));
      else
        setSelect(lineStart(p), nextLine(anchor), true);
    } else {
      setSelect(anchor, p, p < anchor);
    }
  } while (mouseEvent(event, evMouseMove | evMouseAuto));
  clearEvent(event);
}

void Editor::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case evMouseDown:
    case evMouseWheel:
      handleMouse(event);
      break;
    case evKeyDown:
      if (handleKey(event.keyDown)) clearEvent(event);
      break;
    case evCommand:
      if (doCommand(event.message.command)) clearEvent(event);
      break;
    case evBroadcast:
      if (event.message.command == cmScrollBarChanged && !updating_ &&
          (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        // A bar that does not exist leaves its coordinate alone. As with the wheel, the cursor may
        // end up out of view.
        delta = {hScrollBar ? hScrollBar->value : delta.x, vScrollBar ? vScrollBar->value : delta.y};
        View::setCursor(cursorColumn() - delta.x, cursorLine() - delta.y);
      }
      break;
    default:
      break;
  }
  // Keys, the mouse and commands can change the selection or the undo state, on which the enabled
  // commands depend.
  if (getState(sfFocused)) updateCommands();
}

}  // namespace nokturn::editor
