// ScrollBar: vertical (width 1) or horizontal (height 1), chosen by its bounds. Arrows step by
// arStep, the page areas by pgStep, the thumb is dragged with the mouse; a focused scroll bar
// also takes the cursor keys. Each change of the value broadcasts cmScrollBarChanged (infoPtr:
// the scroll bar) to its owner; a click broadcasts cmScrollBarClicked first. The wheel over it
// moves three arrow steps a notch.
#pragma once

#include "toolkit/views/view.h"

namespace nokturn::toolkit {

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);

  void draw() override;
  void handleEvent(Event& event) override;

  // Sets everything at once; the value is kept between min and max. Broadcasts when it changed.
  void setParams(int value, int min, int max, int pageStep, int arrowStep);
  void setValue(int value);
  void setRange(int min, int max);
  void setStep(int pageStep, int arrowStep);
  bool vertical() const { return size.x == 1; }

  int value = 0;
  int minValue = 0;
  int maxValue = 0;
  int pgStep = 1;
  int arStep = 1;

 protected:
  virtual void scrollDraw();  // broadcasts cmScrollBarChanged
  int thumbPos() const;       // cell of the thumb along the bar, 1 .. length - 2
  int barLength() const;
};

}  // namespace nokturn::toolkit
