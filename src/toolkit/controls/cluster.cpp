/*
 * Lays out a group of marked items in columns and lets keys and clicks move among them and change
 * a shared 16-bit value. The base class handles layout, drawing and events, and calls mark(),
 * press() and movedTo(), through which the radio buttons and check boxes give value its meaning.
 * sel is the current item and is kept apart from value, so moving in check boxes changes no bit.
 * Drawing and mouse hits both rely on column(), which keeps them in agreement.
 */
#include "toolkit/controls/cluster.h"

#include <algorithm>

#include "text/ascii_case.h"
#include "toolkit/views/group.h"

namespace nokturn::toolkit {

namespace {

constexpr int kIconWidth = 5;  // " ( ) " before each text
constexpr int kColumnGap = 1;

}  // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items) : View(bounds), strings(std::move(items)) {
  // Sixteen items is the limit because check boxes keep one bit of the 16-bit value for each.
  if (strings.size() > 16) strings.resize(16);
  options = static_cast<std::uint16_t>(options | ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess);
  state = static_cast<std::uint16_t>(state | sfCursorVis);
}

void Cluster::movedTo(int) {}

// Adds up the widths of the full columns to the left of the item. With two rows, item 4 has two
// columns before it; if their widest texts are 3 and 4 cells, it starts at 9 + 10 = 19.
int Cluster::column(int item) const {
  if (size.y <= 0) return 0;
  int x = 0;
  for (int first = 0; first + size.y <= item; first += size.y) {
    int widest = 0;
    for (int i = first; i < first + size.y && i < itemCount(); ++i) {
      widest = std::max(widest, HotTextLength(strings[static_cast<std::size_t>(i)]));
    }
    x += kIconWidth + widest + kColumnGap;
  }
  return x;
}

int Cluster::itemAt(Point local) const {
  if (local.y < 0 || local.y >= size.y || local.x < 0) return -1;
  // Items on one row are size.y apart, so stepping by that visits just the clicked row, one column
  // at a time. The gap between columns belongs to no item.
  for (int i = local.y; i < itemCount(); i += std::max(size.y, 1)) {
    const int x = column(i);
    const int end = x + kIconWidth + HotTextLength(strings[static_cast<std::size_t>(i)]);
    if (local.x >= x && local.x < end) return i;
  }
  return -1;
}

void Cluster::drawBox(std::string_view icon, std::uint8_t marker) {
  const bool disabled = (state & sfDisabled) != 0;
  const std::uint8_t normal = getColor(disabled ? PaletteRole::ClusterDisabled : PaletteRole::ClusterNormal);
  const std::uint8_t selected = getColor(PaletteRole::ClusterSelected);
  const std::uint8_t hot = disabled ? normal : getColor(PaletteRole::ClusterHot);
  writeLine(getExtent(), ' ', normal);
  for (int i = 0; i < itemCount(); ++i) {
    const int x = column(i);
    const int y = row(i);
    const std::uint8_t attr = (i == sel && (state & sfFocused)) ? selected : normal;
    const std::string& text = strings[static_cast<std::size_t>(i)];
    writeLine(Rect(x, y, x + kIconWidth + HotTextLength(text), y + 1), ' ', attr);
    writeStr(x, y, icon, attr);
    if (mark(i)) writeChar(x + 2, y, marker, attr);
    writeHotText(x + kIconWidth, y, text, attr, hot);
  }
  // The cursor stands on the marker cell of the current item, two cells into the icon.
  if (sel >= 0 && sel < itemCount()) setCursor(column(sel) + 2, row(sel));
}

void Cluster::moveSel(int to) {
  const int n = itemCount();
  if (n == 0) return;
  // Adding n before the second remainder brings negative results back into range: with three
  // items, -1 becomes 2 and 3 becomes 0.
  sel = ((to % n) + n) % n;
  movedTo(sel);
}

void Cluster::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    const int item = itemAt(makeLocal(event.mouse.where));
    if (item < 0) {
      clearEvent(event);
      return;
    }
    // The current item moves as soon as the button goes down, but press() waits for a release on
    // the same item.
    sel = item;
    int over = item;
    while (mouseEvent(event, evMouseMove | evMouseAuto)) over = itemAt(makeLocal(event.mouse.where));
    if (event.what == evMouseUp) over = itemAt(makeLocal(event.mouse.where));
    if (over == item) {
      press(item);
      movedTo(item);
    }
    clearEvent(event);
    return;
  }
  if (event.what != evKeyDown || itemCount() == 0) return;
  const bool focused = (state & sfFocused) != 0;
  const bool ownPhase = owner() == nullptr || owner()->phase() == Phase::Focused;
  if (focused && ownPhase) {
    switch (event.keyDown.keyCode) {
      case kbUp:
      case kbLeft:
        moveSel(sel - 1);
        clearEvent(event);
        return;
      case kbDown:
      case kbRight:
        moveSel(sel + 1);
        clearEvent(event);
        return;
      default:
        if (event.keyDown.charCode() == ' ') {
          press(sel);
          clearEvent(event);
          return;
        }
        break;
    }
  }
  const std::uint8_t ch = text::UpperAscii(event.keyDown.charCode());
  const std::uint8_t alt = AltLetter(event.keyDown.keyCode);
  // A bare letter is accepted when the cluster has the focus or in PostProcess, when the focused
  // view has left the key unused.
  const bool plainAllowed = focused || (owner() != nullptr && owner()->phase() == Phase::PostProcess);
  for (int i = 0; i < itemCount(); ++i) {
    const std::uint8_t hot = HotLetter(strings[static_cast<std::size_t>(i)]);
    // A zero hot letter is skipped, or a key with character code 0 could match it. With duplicate
    // letters the first item wins.
    if (hot == 0 || !(alt == hot || (plainAllowed && ch == hot))) continue;
    // The item is pressed only if the focus really moves here; the key is used up either way.
    if (focus()) {
      sel = i;
      movedTo(i);
      press(i);
    }
    clearEvent(event);
    return;
  }
}

void Cluster::getData(DialogRecord& record) const { record.emplace_back(value); }

void Cluster::setData(const DialogRecord& record, std::size_t& at) {
  if (at < record.size()) {
    if (const auto* v = std::get_if<std::uint16_t>(&record[at])) value = *v;
  }
  // The position advances even when the field is absent or of another type, so the controls that
  // follow still read their own fields.
  ++at;
}

void RadioButtons::draw() { drawBox(" ( ) ", 0x07); }  // •

void RadioButtons::setData(const DialogRecord& record, std::size_t& at) {
  Cluster::setData(record, at);
  // sel must index an item, so a loaded 7 with three items makes it 2, and an empty cluster gets
  // 0.
  sel = std::clamp(static_cast<int>(value), 0, std::max(itemCount() - 1, 0));
}

void CheckBoxes::draw() { drawBox(" [ ] ", 'X'); }

bool CheckBoxes::mark(int item) const { return (value >> item) & 1U; }

// XOR flips one bit and leaves the others: value 5 with item 1 pressed becomes 7, and 5 again on
// the next press.
void CheckBoxes::press(int item) { value = static_cast<std::uint16_t>(value ^ (1U << item)); }

}  // namespace nokturn::toolkit
