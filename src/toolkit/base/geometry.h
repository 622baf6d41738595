// Points and rectangles in character cells. A rectangle is (left, top, right, bottom) with right
// and bottom exclusive: Rect(6, 2, 41, 4) is 35 columns wide and 2 rows high.
#pragma once

#include <algorithm>

namespace nokturn::toolkit {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Rect {
  Point a;  // top-left, inclusive
  Point b;  // bottom-right, exclusive
  Rect() = default;
  Rect(int left, int top, int right, int bottom) : a{left, top}, b{right, bottom} {}
  Rect(Point topLeft, Point bottomRight) : a(topLeft), b(bottomRight) {}
  friend bool operator==(const Rect&, const Rect&) = default;

  int width() const { return b.x - a.x; }
  int height() const { return b.y - a.y; }
  bool empty() const { return a.x >= b.x || a.y >= b.y; }
  bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  Rect& move(int dx, int dy) {
    a.x += dx;
    a.y += dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  Rect& grow(int dx, int dy) {
    a.x -= dx;
    a.y -= dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  Rect intersect(const Rect& r) const {
    return Rect(std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x), std::min(b.y, r.b.y));
  }
};

}  // namespace nokturn::toolkit
