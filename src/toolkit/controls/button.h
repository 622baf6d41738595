// Button: a ~hot~ title on a face with a shadow, sending its command when pressed. It is pressed
// by a click (down and up on it), by Space or Enter while it has the focus, by its hot letter
// (Alt+letter, or the letter alone when the focused control does not take text), and by Enter
// anywhere in the dialog while it is the default button: the one made with bfDefault, or any
// other button while it has the focus. A button whose command is disabled is dimmed and dead.
// Pressing any button but a cmCancel one first tells the input lines to record their histories.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/views/view.h"

namespace nokturn::toolkit {

// Button flags.
inline constexpr std::uint8_t bfNormal = 0x00;
inline constexpr std::uint8_t bfDefault = 0x01;
inline constexpr std::uint8_t bfLeftJust = 0x02;
inline constexpr std::uint8_t bfBroadcast = 0x04;  // broadcast the command to the owner instead

class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t flag, bool enable) override;
  virtual void press();

  bool isDefault() const { return amDefault_; }

  std::string title;
  std::uint16_t command;
  std::uint8_t flags;

 private:
  bool amDefault_;
  bool down_ = false;
};

}  // namespace nokturn::toolkit
