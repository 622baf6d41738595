/*
 * Draws a row of command hints and turns a matching key, or a click on a hint, into its command.
 * Drawing and the mouse test step through the items with equal widths, so a change to the spacing
 * in one must go into the other. A chosen item rewrites the caller's event in place as evCommand,
 * and the caller then goes on with the command.
 */
#include "toolkit/views/status_line.h"

namespace nokturn::toolkit {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusItem> items) : View(bounds), items_(std::move(items)) {
  options |= ofPreProcess;
  // Top and bottom edges both follow the owner's bottom, so the row moves without growing taller;
  // sideways it stretches.
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

void StatusLine::draw() {
  writeLine(getExtent(), ' ', getColor(PaletteRole::StatusNormal));
  int x = 0;
  for (const StatusItem& item : items_) {
    if (item.text.empty()) continue;
    const bool enabled = commandEnabled(item.command);
    const std::uint8_t attr = getColor(enabled ? PaletteRole::StatusNormal : PaletteRole::StatusDisabled);
    const std::uint8_t hot = getColor(enabled ? PaletteRole::StatusHot : PaletteRole::StatusDisabled);
    writeChar(x, 0, ' ', attr);
    // An item takes its drawn length plus a blank on either side: "~F1~ Help" is 7 cells, so the
    // next item starts 9 further on.
    x += 1 + writeHotText(x + 1, 0, item.text, attr, hot);
    writeChar(x, 0, ' ', attr);
    x += 1;
  }
}

void StatusLine::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evKeyDown) {
    for (const StatusItem& item : items_) {
      if (item.key != kbNoKey && item.key == event.keyDown.keyCode && commandEnabled(item.command)) {
        // The key becomes the item's command, routed on like any command.
        event.what = evCommand;
        event.message.command = item.command;
        event.message.infoPtr = nullptr;
        return;
      }
    }
  } else if (event.what == evMouseDown) {
    // The item under the mouse when the button is released.
    auto itemAt = [&](Point global) -> const StatusItem* {
      const Point p = makeLocal(global);
      if (p.y != 0) return nullptr;
      int x = 0;
      for (const StatusItem& item : items_) {
        if (item.text.empty()) continue;
        const int w = HotTextLength(item.text) + 2;
        if (p.x >= x && p.x < x + w) return &item;
        x += w;
      }
      return nullptr;
    };
    Event e = event;
    while (mouseEvent(e, evMouseMove)) {
    }
    const StatusItem* item = itemAt(e.mouse.where);
    // Tracking runs on the copy e, so event still holds the press; press and release must hit the
    // same item.
    if (e.what == evMouseUp && item != nullptr && item == itemAt(event.mouse.where) && commandEnabled(item->command)) {
      event.what = evCommand;
      event.message.command = item->command;
      event.message.infoPtr = nullptr;
    } else {
      clearEvent(event);
    }
  }
}

}  // namespace nokturn::toolkit
