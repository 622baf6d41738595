/*
 * Draws the cursor position over an editor window's bottom frame line: setValue only stores the
 * position and the modified flag, and draw paints the line first, then lays the mark and the
 * numbers over it.
 */
#include "editor/indicator.h"

#include <string>

#include "toolkit/views/window.h"

namespace nokturn::editor {

using namespace toolkit;

namespace {
constexpr std::uint8_t kDoubleLine = 0xCD;  // ═
constexpr std::uint8_t kSingleLine = 0xC4;  // ─
constexpr std::uint8_t kModifiedMark = 15;  // ☼
constexpr int kColonCell = 7;
}  // namespace

Indicator::Indicator(const Rect& bounds) : View(bounds) { growMode = gfGrowLoY | gfGrowHiY; }

void Indicator::draw() {
  Window* window = OwnerWindow(owner());
  bool dragging = getState(sfDragging) || (window != nullptr && window->getState(sfDragging));
  std::uint8_t attr = getColor(window != nullptr ? window->frameRole(!dragging) : PaletteRole::BlueFrameActive);
  writeChar(0, 0, dragging ? kSingleLine : kDoubleLine, attr, size.x);
  if (modified_) writeChar(0, 0, kModifiedMark, attr);
  std::string line = std::to_string(location_.y);
  std::string text = " " + line + ":" + std::to_string(location_.x) + " ";
  writeStr(kColonCell - 1 - static_cast<int>(line.size()), 0, text, attr);
}

void Indicator::setValue(Point location, bool modified) {
  location_ = location;
  modified_ = modified;
}

}  // namespace nokturn::editor
