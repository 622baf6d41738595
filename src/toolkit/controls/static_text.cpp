/*
 * Lays a text out in rows and draws them over a cleared rectangle. WrapStaticText() does all the
 * breaking and centring, and draw() calls it afresh each time, so no stored rows have to follow a
 * new text or size.
 */
#include "toolkit/controls/static_text.h"

namespace nokturn::toolkit {

std::string CentredMessage(std::string_view text) {
  std::string message{kLineBreak, kCentreLine};
  message += text;
  return message;
}

std::vector<TextRow> WrapStaticText(std::string_view text, int width) {
  std::vector<TextRow> rows;
  if (width <= 0) return rows;
  const std::size_t n = text.size();
  const auto w = static_cast<std::size_t>(width);
  std::size_t p = 0;
  bool centre = false;
  while (p < n) {
    if (text[p] == kCentreLine) {
      centre = true;
      ++p;
    }
    std::size_t lineEnd = text.find(kLineBreak, p);
    if (lineEnd == std::string_view::npos) lineEnd = n;
    std::size_t end = lineEnd;
    if (lineEnd - p > w) {
      // Break before the last word that does not fit. A word wider than the row, such as a file's
      // path, breaks after its last "/" that fits; one without is cut.
      end = p + w;
      if (text[end] != ' ') {
        std::size_t blank = end;
        while (blank > p && text[blank - 1] != ' ') --blank;
        if (blank > p) {
          end = blank;
        } else {
          // The search skips the row's first byte, so a leading "/" is not split off alone.
          // "/home/user/file" at width 8 gives the row "/home/".
          const std::size_t slash = text.substr(p + 1, w - 1).rfind('/');
          if (slash != std::string_view::npos) end = p + 1 + slash + 1;
        }
      }
      while (end > p && text[end - 1] == ' ') --end;
    }
    TextRow row;
    row.text = std::string(text.substr(p, end - p));
    // An odd spare column falls to the right: 5 bytes in width 10 start at column 2.
    row.column = centre ? (width - static_cast<int>(row.text.size())) / 2 : 0;
    rows.push_back(std::move(row));
    // Blanks at a break belong to neither row. A line break right after them is used up here, so
    // it adds no empty row of its own.
    p = end;
    while (p < n && text[p] == ' ') ++p;
    if (p < n && text[p] == kLineBreak) {
      centre = false;
      ++p;
      if (p < n && text[p] == '\n') ++p;
    }
  }
  return rows;
}

StaticText::StaticText(const Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) {}

void StaticText::draw() {
  const std::uint8_t attr = getColor(role);
  writeLine(getExtent(), ' ', attr);
  const std::vector<TextRow> rows = WrapStaticText(text_, size.x);
  for (int y = 0; y < size.y && y < static_cast<int>(rows.size()); ++y) {
    const TextRow& row = rows[static_cast<std::size_t>(y)];
    writeStr(row.column, y, row.text, attr);
  }
}

}  // namespace nokturn::toolkit
