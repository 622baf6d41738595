// Label: the ~hot~ caption of a control. Its hot letter (Alt+letter, or the letter alone when the
// focused control does not take text) focuses the linked control, and so does a click on it. It is
// drawn highlighted while its control has the focus.
#pragma once

#include <string>

#include "toolkit/views/view.h"

namespace nokturn::toolkit {

class Label : public View {
 public:
  Label(const Rect& bounds, std::string text, View* link);

  void draw() override;
  void handleEvent(Event& event) override;

  View* link() const { return link_; }
  bool lit() const { return light_; }
  const std::string& text() const { return text_; }

 private:
  void focusLink(Event& event);
  std::string text_;
  View* link_;
  bool light_ = false;
};

}  // namespace nokturn::toolkit
