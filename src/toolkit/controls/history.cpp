/*
 * Offers the earlier texts of an input line in a modal drop-down window and stores new ones when
 * cmRecordHistory arrives. History opens a HistoryWindow through its owner's execView; the
 * HistoryViewer inside ends that modal run with cmOK or cmCancel. The window outlives the run, so
 * the chosen text is read from it before it is deleted. Texts live in the shared lists under
 * historyId, not in these views.
 */
#include "toolkit/controls/history.h"

#include <algorithm>

#include "toolkit/controls/history_list.h"
#include "toolkit/views/group.h"

namespace nokturn::toolkit {

namespace {

constexpr std::uint8_t kSideLeft = 0xDE;   // ▐
constexpr std::uint8_t kArrow = 0x19;      // ↓
constexpr std::uint8_t kSideRight = 0xDD;  // ▌

}  // namespace

HistoryViewer::HistoryViewer(const Rect& bounds, ScrollBar* scrollBar, std::uint8_t id)
    : ListViewer(bounds, scrollBar), historyId(id) {
  setRange(HistoryCount(historyId));
  if (range > 0) focusItem(0);
}

std::string HistoryViewer::getText(int item) const { return HistoryStr(historyId, item); }

void HistoryViewer::handleEvent(Event& event) {
  if ((event.what == evMouseDown && event.mouse.doubleClick) ||
      (event.what == evKeyDown && event.keyDown.keyCode == kbEnter)) {
    // The list handles the double click first, so the row under the mouse is focused before the
    // window closes and selection() reads it.
    if (event.what == evMouseDown) ListViewer::handleEvent(event);
    endModal(cmOK);
    clearEvent(event);
    return;
  }
  if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
      (event.what == evCommand && event.message.command == cmCancel)) {
    endModal(cmCancel);
    clearEvent(event);
    return;
  }
  ListViewer::handleEvent(event);
}

HistoryWindow::HistoryWindow(const Rect& bounds, std::uint8_t historyId) : Window(bounds, std::string(), wnNoNumber) {
  flags = 0;
  auto* bar = new ScrollBar(Rect(size.x - 1, 1, size.x, size.y - 1));
  insert(bar);
  viewer = new HistoryViewer(getInterior(), bar, historyId);
  insert(viewer);
  viewer->select();
}

std::string HistoryWindow::selection() const {
  return viewer->range > 0 ? viewer->getText(viewer->focused) : std::string();
}

History::History(const Rect& bounds, InputLine* line, std::uint8_t id) : View(bounds), link(line), historyId(id) {
  options = static_cast<std::uint16_t>(options | ofPostProcess);
  eventMask = static_cast<std::uint16_t>(eventMask | evBroadcast);
}

void History::draw() {
  const std::uint8_t sides = getColor(PaletteRole::HistorySides);
  writeChar(0, 0, kSideLeft, sides);
  writeChar(1, 0, kArrow, getColor(PaletteRole::HistoryArrow));
  writeChar(2, 0, kSideRight, sides);
}

// Does nothing unless the linked line takes the focus. The rectangle mixes the bounds of both
// views and clips to the owner, so the line must have the same owner as this view.
void History::dropDown() {
  if (link == nullptr || owner() == nullptr || !link->focus()) return;
  Rect r = link->getBounds();
  r.a.x -= 1;
  r.b.x = getBounds().b.x + 1;
  r.a.y -= 1;
  r.b.y += 7;
  r = r.intersect(owner()->getExtent());
  // Taken off after clipping, this leaves the owner's last row uncovered. A line on row 5 gives
  // rows 4 to 11, if the owner is tall enough.
  r.b.y -= 1;
  if (r.height() < 3 || r.width() < 5) return;
  auto* window = new HistoryWindow(r, historyId);
  const std::uint16_t result = owner()->execView(window);
  const std::string chosen = window->selection();
  delete window;
  if (result == cmOK && !chosen.empty()) link->setText(chosen);
}

void History::handleEvent(Event& event) {
  View::handleEvent(event);
  if (link == nullptr) return;
  if (event.what == evMouseDown ||
      (event.what == evKeyDown && event.keyDown.keyCode == kbDown && (link->state & sfFocused))) {
    // The event is cleared before dropDown() because that call runs a whole modal loop.
    clearEvent(event);
    dropDown();
  } else if (event.what == evBroadcast && event.message.command == cmRecordHistory) {
    // The broadcast is not cleared, so other History views can record their lines too.
    HistoryAdd(historyId, link->data);
  }
}

}  // namespace nokturn::toolkit
