// Windows and their frames. A Window is a Group with a Frame as its first subview over its whole
// extent: a double line while active, a single one while passive or dragged, the title centred on
// the top line, the close icon [■] at the left, the zoom icon ([↑], or [↕] when zoomed) at the
// right, and the window number before it. Dragging the top line moves the window, dragging the
// bottom-right corner resizes it; Ctrl+F5 moves (arrows) and resizes (Shift+arrows) it from the
// keyboard until Enter or Esc. A window handles cmClose (asks valid(cmClose), then destroys
// itself: it leaves its owner at once and is deleted once the event has been handled), cmZoom
// (toggles between the owner's whole extent and its former bounds) and cmResize.
//
// Views on the frame (scroll bars, indicators) are inserted with insertFrameView(): they get
// ofFrameView and are visible only while the window is active. Interior views go into
// getInterior() (the extent inside the frame), usually with growMode gfGrowHiX | gfGrowHiY.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/views/group.h"

namespace nokturn::toolkit {

// The colours a window and its frame use.
enum class WindowFlavour { Blue, Cyan, Grey };

// Window::flags.
inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfGrow = 0x02;
inline constexpr std::uint8_t wfClose = 0x04;
inline constexpr std::uint8_t wfZoom = 0x08;

inline constexpr int wnNoNumber = 0;
inline constexpr int kMinWindowWidth = 23;
inline constexpr int kMinWindowHeight = 6;

class Window;

class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);
  void draw() override;
  void handleEvent(Event& event) override;
};

class Window : public Group {
 public:
  Window(const Rect& bounds, std::string title, int number);

  void handleEvent(Event& event) override;
  void setState(std::uint16_t flag, bool enable) override;
  void sizeLimits(Point& min, Point& max) const override;
  // The frame, the frame views and the interior are laid out for no less than the smallest size,
  // so that a window squeezed below it (a zoomed window on a tiny screen) gets them back unchanged
  // when it grows again; meanwhile they are cut off at the window's edges.
  void changeBounds(const Rect& bounds) override;
  bool valid(std::uint16_t command) override;  // true; derived windows may refuse
  virtual void close();                        // valid(cmClose) then destroys itself
  virtual void zoom();
  // Moves (dmDragMove) or resizes (dmDragGrow) the window with the mouse from a mouse-down
  // event, or from the keyboard for any other event.
  void dragWindow(Event& event, std::uint8_t mode);
  virtual const std::string& getTitle() const { return title; }

  Rect getInterior() const;  // the extent less the frame
  void insertFrameView(View* view);
  WindowFlavour flavour() const { return flavour_; }
  void setFlavour(WindowFlavour f) { flavour_ = f; }
  PaletteRole frameRole(bool active) const;
  PaletteRole iconRole() const;
  bool isZoomed() const;

  Frame* frame = nullptr;
  std::string title;  // Kamenický; may be empty
  int number = wnNoNumber;
  std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  Rect zoomRect;  // bounds before zooming

 protected:
  WindowFlavour flavour_ = WindowFlavour::Blue;

 private:
  Point laidOut_;  // the size the subviews are laid out for (see changeBounds)
};

// The innermost Window that owns `view` (or is it), or nullptr.
Window* OwnerWindow(View* view);

}  // namespace nokturn::toolkit
