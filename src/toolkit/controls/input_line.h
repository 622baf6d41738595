// InputLine: a one-row text field holding at most maxLen bytes. Left, Right, Ctrl+Left,
// Ctrl+Right, Home and End move the cursor, with Shift they extend the selection; Backspace and
// Del delete the selection or one character, Ctrl+Y the whole text; Ins switches between insert
// and overwrite. Typing replaces the selection. The whole text is selected when the field gets the
// focus. When the text is wider than the field, arrows at its ends show that more text lies there
// (clicking them scrolls). The mouse places the cursor, drags a selection, a double click selects
// everything. Its dialog data is one text field.
#pragma once

#include <string>

#include "toolkit/views/view.h"

namespace nokturn::toolkit {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int maxLen);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t flag, bool enable) override;
  void getData(DialogRecord& record) const override;
  void setData(const DialogRecord& record, std::size_t& at) override;

  // Replaces the text (cut to maxLen) and selects all of it.
  void setText(std::string_view text);
  const std::string& text() const { return data; }
  // Selects the whole text (cursor at its end) or nothing (cursor at the start).
  void selectAll(bool enable);
  bool overwriting() const { return (state & sfCursorIns) != 0; }

  std::string data;
  int maxLen;
  int curPos = 0;
  int firstPos = 0;  // the first byte shown
  int selStart = 0;
  int selEnd = 0;

 private:
  int textCells() const { return size.x - 2; }  // between the arrow columns
  void moveCursor(int to, bool extend);
  void deleteSelection();
  void scrollToCursor();
  int positionAt(Point local) const;
  int anchor_ = 0;
};

}  // namespace nokturn::toolkit
