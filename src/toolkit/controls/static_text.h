// StaticText: a text drawn over the view's rectangle. Byte 13 ends a line (a 10 right after it
// is skipped); byte 3 at the start of a line centres that line, also where it wraps; words wrap at
// the view's width, a word longer than the width breaks after its last "/" that fits, or is cut
// where it has none. Rows below the view are not shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/views/view.h"

namespace nokturn::toolkit {

inline constexpr char kLineBreak = '\r';
inline constexpr char kCentreLine = '\x03';

// A box's message: `text` from the second row on, its first line centred (a line break, then the
// centring byte, before it).
std::string CentredMessage(std::string_view text);

// One row of a laid-out text: its bytes and the column where it starts.
struct TextRow {
  std::string text;
  int column = 0;
};

// Lays `text` out in rows of `width` columns as StaticText draws it.
std::vector<TextRow> WrapStaticText(std::string_view text, int width);

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);

  void draw() override;
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  // The colour it is drawn in (a text over the status line can take that line's).
  PaletteRole role = PaletteRole::StaticText;

 private:
  std::string text_;
};

}  // namespace nokturn::toolkit
