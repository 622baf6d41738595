// History: the small arrow button at the right of an input line. It records the line's text in
// history list `historyId` when the dialog is accepted (cmRecordHistory, which every button but
// Cancel broadcasts), and drops the list down when clicked or when Down is pressed in the line:
// a small window over the line showing the earlier texts, newest first. Enter or a double click
// puts the chosen text into the line (all selected); Esc leaves the line as it was.
#pragma once

#include <cstdint>

#include "toolkit/controls/input_line.h"
#include "toolkit/controls/list_viewer.h"
#include "toolkit/views/window.h"

namespace nokturn::toolkit {

class HistoryViewer : public ListViewer {
 public:
  HistoryViewer(const Rect& bounds, ScrollBar* vScrollBar, std::uint8_t historyId);
  std::string getText(int item) const override;
  void handleEvent(Event& event) override;

  std::uint8_t historyId;
};

class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, std::uint8_t historyId);
  // The text focused in the list (empty when the list is empty).
  std::string selection() const;

  HistoryViewer* viewer = nullptr;
};

class History : public View {
 public:
  History(const Rect& bounds, InputLine* link, std::uint8_t historyId);

  void draw() override;
  void handleEvent(Event& event) override;
  // Opens the drop-down list and puts the chosen text into the input line.
  void dropDown();

  InputLine* link;
  std::uint8_t historyId;
};

}  // namespace nokturn::toolkit
