// Indicator: the cursor's line and column on an editor window's bottom frame line, " 12:7 " with
// the colon in the eighth cell, over the frame's double line (a single line while the window is
// dragged); its first cell shows ☼ (byte 15) while the text is modified.
#pragma once

#include "toolkit/views/view.h"

namespace nokturn::editor {

class Indicator : public toolkit::View {
 public:
  explicit Indicator(const toolkit::Rect& bounds);
  void draw() override;
  // location: line and column counted from 1.
  void setValue(toolkit::Point location, bool modified);
  toolkit::Point location() const { return location_; }
  bool modified() const { return modified_; }

 private:
  toolkit::Point location_{1, 1};
  bool modified_ = false;
};

}  // namespace nokturn::editor
