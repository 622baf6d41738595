/*
 * Edits one row of text held as bytes, with a cursor, a selection and a horizontal scroll position
 * that are all byte indexes into data. Key and mouse handling change these indexes, and
 * scrollToCursor() then shifts firstPos so that the cursor stays visible. The selection is the
 * half-open range from selStart to selEnd, empty when they are equal, while anchor_ remembers its
 * fixed end. Code that changes data must also bring the indexes back within its length.
 */
#include "toolkit/controls/input_line.h"

#include <algorithm>

namespace nokturn::toolkit {

namespace {

constexpr std::uint8_t kLeftArrow = 0x11;   // ◄
constexpr std::uint8_t kRightArrow = 0x10;  // ►

bool WordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b != ' ' && b != '\t';
}

}  // namespace

InputLine::InputLine(const Rect& bounds, int maxLength) : View(bounds), maxLen(std::max(maxLength, 0)) {
  options = static_cast<std::uint16_t>(options | ofSelectable | ofFirstClick);
  state = static_cast<std::uint16_t>(state | sfCursorVis);
}

void InputLine::draw() {
  const bool focused = (state & sfFocused) != 0;
  const std::uint8_t attr = getColor(PaletteRole::InputNormal);
  const std::uint8_t selAttr = getColor(PaletteRole::InputSelected);
  writeLine(getExtent(), ' ', attr);
  // Columns 0 and size.x - 1 are kept for the arrows, so a field 12 wide shows 10 bytes, in
  // columns 1 to 10.
  const int shown = std::max(textCells(), 0);
  const int len = static_cast<int>(data.size());
  for (int i = 0; i < shown && firstPos + i < len; ++i) {
    const int at = firstPos + i;
    const bool selected = focused && at >= selStart && at < selEnd;
    writeChar(1 + i, 0, static_cast<std::uint8_t>(data[static_cast<std::size_t>(at)]), selected ? selAttr : attr);
  }
  const std::uint8_t arrows = getColor(PaletteRole::InputArrows);
  if (firstPos > 0) writeChar(0, 0, kLeftArrow, arrows);
  if (len - firstPos > shown) writeChar(size.x - 1, 0, kRightArrow, arrows);
  setCursor(curPos - firstPos + 1, 0);
}

// With 10 cells and 15 bytes, a cursor at 15 gives firstPos 5, and one at 12, coming from firstPos
// 0, gives 3. If deleting leaves 12 bytes with firstPos at 5, it falls back to 2.
void InputLine::scrollToCursor() {
  const int shown = std::max(textCells(), 1);
  const int len = static_cast<int>(data.size());
  // After the end of the text the cursor may stand in the right arrow's column.
  const int room = curPos == len ? shown : shown - 1;
  if (firstPos > curPos) firstPos = curPos;
  if (curPos - firstPos > room) firstPos = curPos - room;
  // Keep the field full when text was deleted near its end.
  if (firstPos > 0 && len - firstPos < shown) firstPos = std::min(curPos, std::max(0, len - shown));
}

void InputLine::selectAll(bool enable) {
  selStart = 0;
  selEnd = enable ? static_cast<int>(data.size()) : 0;
  curPos = selEnd;
  // With the anchor at the start, Shift+Left after selecting everything shortens the selection
  // from its end.
  anchor_ = 0;
  firstPos = 0;
  scrollToCursor();
}

void InputLine::setText(std::string_view text) {
  // maxLen must not be negative here, since the cast would turn it into a huge count and nothing
  // would be cut. The constructor raises it to at least 0.
  data.assign(text.substr(0, static_cast<std::size_t>(maxLen)));
  selectAll(true);
}

void InputLine::moveCursor(int to, bool extend) {
  const int len = static_cast<int>(data.size());
  to = std::clamp(to, 0, len);
  if (extend) {
    // A new selection starts at the old cursor, and later moves keep that anchor. From 5,
    // Shift+Left twice selects 3 to 5; moving right past 5 again selects on the other side.
    if (selStart == selEnd) anchor_ = curPos;
    selStart = std::min(anchor_, to);
    selEnd = std::max(anchor_, to);
  } else {
    selStart = selEnd = 0;
  }
  curPos = to;
  scrollToCursor();
}

// Leaves the scrolling to the caller, which must call scrollToCursor() afterwards.
void InputLine::deleteSelection() {
  if (selStart >= selEnd) return;
  data.erase(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
  curPos = selStart;
  selStart = selEnd = 0;
}

// Column 1 shows byte firstPos, so column 4 with firstPos 3 is position 6. Clicks beyond the text
// land at its end.
int InputLine::positionAt(Point local) const {
  return std::clamp(local.x - 1 + firstPos, 0, static_cast<int>(data.size()));
}

void InputLine::handleEvent(Event& event) {
  View::handleEvent(event);
  // Checked after the base handler has run, so a click that selects the field there can go on to
  // place the cursor.
  if (!(state & sfSelected)) return;
  if (event.what == evMouseDown) {
    const Point p = makeLocal(event.mouse.where);
    const int len = static_cast<int>(data.size());
    if ((p.x == 0 && firstPos > 0) || (p.x == size.x - 1 && len - firstPos > textCells())) {
      // An arrow: scroll by one, the cursor staying inside the field.
      firstPos += p.x == 0 ? -1 : 1;
      curPos = std::clamp(curPos, firstPos, std::min(len, firstPos + textCells() - 1));
      selStart = selEnd = 0;
    } else if (event.mouse.doubleClick) {
      selectAll(true);
    } else {
      anchor_ = positionAt(p);
      curPos = anchor_;
      selStart = selEnd = curPos;
      while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        const Point q = makeLocal(event.mouse.where);
        // Dragging onto or past an edge column scrolls one byte per event, before the position is
        // worked out, so the selection grows with the scroll.
        if (q.x <= 0 && firstPos > 0) --firstPos;
        if (q.x >= size.x - 1 && len - firstPos > textCells()) ++firstPos;
        curPos = positionAt(q);
        selStart = std::min(anchor_, curPos);
        selEnd = std::max(anchor_, curPos);
      }
    }
    clearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  const KeyCode key = event.keyDown.keyCode;
  const bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
  const int len = static_cast<int>(data.size());
  switch (key) {
    case kbLeft:
      moveCursor(curPos - 1, shift);
      break;
    case kbRight:
      moveCursor(curPos + 1, shift);
      break;
    // Skips blanks first and then the word, to land on a word's start: in "one two" the cursor
    // goes from 7 to 4, then to 0.
    case kbCtrlLeft: {
      int p = curPos;
      while (p > 0 && !WordByte(data[static_cast<std::size_t>(p - 1)])) --p;
      while (p > 0 && WordByte(data[static_cast<std::size_t>(p - 1)])) --p;
      moveCursor(p, shift);
      break;
    }
    // The order is reversed here, word first and then blanks, so in "one two" it goes from 0 to 4.
    case kbCtrlRight: {
      int p = curPos;
      while (p < len && WordByte(data[static_cast<std::size_t>(p)])) ++p;
      while (p < len && !WordByte(data[static_cast<std::size_t>(p)])) ++p;
      moveCursor(p, shift);
      break;
    }
    case kbHome:
      moveCursor(0, shift);
      break;
    case kbEnd:
      moveCursor(len, shift);
      break;
    case kbBack:
      if (selStart < selEnd) {
        deleteSelection();
      } else if (curPos > 0) {
        data.erase(static_cast<std::size_t>(curPos - 1), 1);
        --curPos;
      }
      scrollToCursor();
      break;
    case kbDel:
      if (selStart < selEnd) {
        deleteSelection();
      } else if (curPos < len) {
        data.erase(static_cast<std::size_t>(curPos), 1);
      }
      scrollToCursor();
      break;
    case kbIns:
      setState(sfCursorIns, !(state & sfCursorIns));
      break;
    case kbCtrlY:
      data.clear();
      curPos = selStart = selEnd = 0;
      scrollToCursor();
      break;
    default: {
      const std::uint8_t ch = event.keyDown.charCode();
      // Returning without clearing the event leaves control keys such as Enter and Tab to other
      // views.
      if (ch < ' ' || key == kbCtrlBack) return;
      if (selStart < selEnd) {
        // In overwrite mode the byte under the cursor goes first, which makes room even in a full
        // field. At the end of the text there is nothing to replace and the byte is appended.
        deleteSelection();
      } else if (overwriting() && curPos < static_cast<int>(data.size())) {
        data.erase(static_cast<std::size_t>(curPos), 1);
      }
      // In a full field the new byte is dropped, but the key still counts as handled.
      if (static_cast<int>(data.size()) < maxLen) {
        data.insert(data.begin() + curPos, static_cast<char>(ch));
        ++curPos;
      }
      selStart = selEnd = 0;
      scrollToCursor();
      break;
    }
  }
  clearEvent(event);
}

void InputLine::setState(std::uint16_t flag, bool enable) {
  View::setState(flag, enable);
  // Gaining the selection selects all the text and losing it clears that; a change of sfActive
  // does the same while the field is selected. The toggle of sfCursorIns by Ins also passes
  // through here and must leave the cursor alone.
  if (flag == sfSelected || (flag == sfActive && (state & sfSelected))) selectAll(enable);
}

void InputLine::getData(DialogRecord& record) const { record.emplace_back(data); }

void InputLine::setData(const DialogRecord& record, std::size_t& at) {
  if (at < record.size()) {
    if (const auto* text = std::get_if<std::string>(&record[at])) setText(*text);
  }
  // Advances past the field even if it was not text, keeping the next control in step with the
  // record.
  ++at;
}

}  // namespace nokturn::toolkit
