#include "toolkit/views/desktop.h"

#include <algorithm>
#include <cmath>

#include "toolkit/views/window.h"

namespace nokturn::toolkit {

namespace {

bool Arrangeable(const View* v) {
  return dynamic_cast<const Window*>(v) != nullptr && (v->state & sfVisible) && (v->options & ofSelectable) &&
         !(v->state & sfModal);
}

}  // namespace

Background::Background(const Rect& bounds, std::uint8_t aPattern) : View(bounds), pattern(aPattern) {
  growMode = gfGrowHiX | gfGrowHiY;
}

void Background::draw() { writeLine(getExtent(), pattern, getColor(PaletteRole::DesktopBackground)); }

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  options |= ofSelectable;
  background = new Background(getExtent(), 0xB0);  // ░
  insert(background);
}

Window* Desktop::topWindow() const { return dynamic_cast<Window*>(current_); }

bool Desktop::selectWindowNumber(int n) {
  for (View* v : subviews_) {
    auto* w = dynamic_cast<Window*>(v);
    if (w != nullptr && w->number == n && n != wnNoNumber && Arrangeable(w)) {
      w->focus();
      return true;
    }
  }
  return false;
}

void Desktop::nextWindow(bool forwards) {
  std::vector<View*> windows;
  for (View* v : subviews_) {
    if (Arrangeable(v)) windows.push_back(v);
  }
  if (windows.size() < 2) return;
  if (current_ != nullptr && !current_->valid(cmReleasedFocus)) return;
  if (forwards) {
    windows.front()->focus();  // the bottom window comes to the top
    return;
  }
  View* top = windows.back();
  subviews_.erase(std::find(subviews_.begin(), subviews_.end(), top));
  auto at = std::find(subviews_.begin(), subviews_.end(), windows.front());
  subviews_.insert(at, top);
  setCurrent(windows[windows.size() - 2]);
}

void Desktop::cascade(const Rect& area) {
  std::vector<View*> windows;
  for (View* v : subviews_) {
    if (Arrangeable(v) && (v->options & ofTileable)) windows.push_back(v);
  }
  if (windows.empty()) return;
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    Point min, max;
    windows[static_cast<std::size_t>(i)]->sizeLimits(min, max);
    // Each window one cell further in than the one below it; the top one most.
    const int room = std::max(0, std::min(area.width() - min.x, area.height() - min.y));
    const int step = std::min(i, room);
    windows[static_cast<std::size_t>(i)]->locate(Rect(area.a.x + step, area.a.y + step, area.b.x, area.b.y));
  }
}

void Desktop::tile(const Rect& area) {
  std::vector<View*> windows;
  for (View* v : subviews_) {
    if (Arrangeable(v) && (v->options & ofTileable)) windows.push_back(v);
  }
  if (windows.empty()) return;
  const int n = static_cast<int>(windows.size());
  const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int rows = (n + cols - 1) / cols;
  for (int i = 0; i < n; ++i) {
    // Top window first in reading order.
    View* w = windows[static_cast<std::size_t>(n - 1 - i)];
    const int c = i % cols;
    const int r = i / cols;
    const int inRow = r == rows - 1 ? n - r * cols : cols;
    const int x0 = area.a.x + area.width() * c / inRow;
    const int x1 = area.a.x + area.width() * (c + 1) / inRow;
    const int y0 = area.a.y + area.height() * r / rows;
    const int y1 = area.a.y + area.height() * (r + 1) / rows;
    w->locate(Rect(x0, y0, x1, y1));
  }
}

void Desktop::changeBounds(const Rect& bounds) {
  const Point old = size;
  View::changeBounds(bounds);
  for (View* v : subviews_) {
    if (v == background) {
      v->changeBounds(getExtent());
      continue;
    }
    const Rect r = v->getBounds();
    if (r.a == Point{0, 0} && r.b == old) {
      v->changeBounds(getExtent());  // zoomed windows stay zoomed
    } else {
      keepInside(v);
    }
  }
}

void Desktop::insertBefore(View* view, View* target) {
  if (view != nullptr) keepInside(view);
  Group::insertBefore(view, target);
}

void Desktop::keepInside(View* v) const {
  const Rect r = v->getBounds();
  Point min, max;
  v->sizeLimits(min, max);
  // Smaller if it must be and can (a window that can be resized), then moved in. A dialog keeps
  // its size, since its controls do not follow it; one larger than the desktop is cut off at the
  // right and the bottom. A resizable window below its smallest size (made on a screen too small
  // for it) gets that size once the desktop has room for it.
  const auto* window = dynamic_cast<const Window*>(v);
  const bool resizes = window != nullptr && (window->flags & wfGrow);
  const auto fit = [resizes](int length, int room, int least) {
    if (!resizes) return length;
    if (length < least && room >= least) return least;
    return std::max(std::min(length, room), std::min(least, length));
  };
  const int w = fit(r.width(), size.x, min.x);
  const int h = fit(r.height(), size.y, min.y);
  const int x = std::clamp(r.a.x, 0, std::max(0, size.x - w));
  const int y = std::clamp(r.a.y, 0, std::max(0, size.y - h));
  const Rect inside(x, y, x + w, y + h);
  if (inside != r) v->changeBounds(inside);
}

void Desktop::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmNext:
        nextWindow(true);
        break;
      case cmPrev:
        nextWindow(false);
        break;
      case cmCascade:
        cascade(getExtent());
        break;
      case cmTile:
        tile(getExtent());
        break;
      default:
        return;
    }
    clearEvent(event);
  } else if (event.what == evKeyDown) {
    const std::uint8_t c = AltLetter(event.keyDown.keyCode);
    if (c >= '1' && c <= '9' && selectWindowNumber(c - '0')) clearEvent(event);
  }
}

}  // namespace nokturn::toolkit
