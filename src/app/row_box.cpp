/*
 * Sizes a message box to its rows: the width comes from the longest row, and the height from the
 * text as wrapped at that width.
 */
#include "app/row_box.h"

#include <algorithm>

#include "toolkit/controls/static_text.h"
#include "toolkit/dialogs/message_box.h"

namespace nokturn::app {

using namespace toolkit;

namespace {

// A message box's text stands inside these columns and rows of the box (frame, margins, buttons).
constexpr int kTextMargins = 5;
constexpr int kRowsAround = 5;

}  // namespace

void RowBox(Program& app, const std::vector<std::string>& rows, std::uint16_t kind) {
  std::string text;
  std::size_t longest = 0;
  for (const std::string& row : rows) {
    text += kLineBreak;
    text += kCentreLine;
    text += row;
    longest = std::max(longest, row.size() + 2);
  }
  const Rect desktop = app.desktop()->getExtent();
  // The upper limit is never below the minimum, even on a tiny desktop, because std::clamp needs
  // ordered limits. A longest row of 60 asks for 60 + 2 + 5 = 67 columns.
  const int width = std::clamp(static_cast<int>(longest) + kTextMargins, kMessageBoxWidth,
                               std::max(kMessageBoxWidth, desktop.width()));
  // Needs the final width, since a row that wraps adds to the height.
  const int height = std::clamp(static_cast<int>(WrapStaticText(text, width - kTextMargins).size()) + kRowsAround,
                                kMessageBoxHeight, std::max(kMessageBoxHeight, desktop.height()));
  MessageBoxRect(app, CentredInDesktop(app, width, height), text, kind | mfOKButton);
}

}  // namespace nokturn::app
