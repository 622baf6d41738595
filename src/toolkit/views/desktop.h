// Desktop: the area between the menu bar and the status line, filled with the background
// pattern (░), holding the windows and the dialogs that run in it. It serves cmNext and cmPrev
// (the next or previous window comes to the front), cmCascade and cmTile (only windows with
// ofTileable), and Alt+1 to Alt+9 (the window with that number comes to the front). Commands
// without data sent to the desktop (cmClose, cmZoom, cmSave, ...) reach its focused window.
// Windows and dialogs are kept inside it: when they are inserted (also by execView) and when the
// desktop changes size.
#pragma once

#include "toolkit/views/group.h"

namespace nokturn::toolkit {

class Window;

class Background : public View {
 public:
  Background(const Rect& bounds, std::uint8_t pattern);
  void draw() override;
  std::uint8_t pattern;
};

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  void handleEvent(Event& event) override;
  void changeBounds(const Rect& bounds) override;
  void insertBefore(View* view, View* target) override;  // keeps the view inside

  void cascade(const Rect& area);
  void tile(const Rect& area);
  bool selectWindowNumber(int number);  // false when no visible window has it
  Window* topWindow() const;            // the focused window, or nullptr
  void nextWindow(bool forwards);
  // Moves a window or dialog so that it lies inside the desktop; a resizable window also
  // shrinks to fit (not below its smallest size).
  void keepInside(View* view) const;

  Background* background = nullptr;
};

}  // namespace nokturn::toolkit
