/*
 * Draws a caption and hands the focus to its linked view on a click or hot letter. The highlight
 * follows the link's focus broadcasts.
 */
#include "toolkit/controls/label.h"

#include "text/ascii_case.h"
#include "toolkit/views/group.h"

namespace nokturn::toolkit {

Label::Label(const Rect& bounds, std::string text, View* link) : View(bounds), text_(std::move(text)), link_(link) {
  // Without these options the label would miss keys while another view has the focus.
  options = static_cast<std::uint16_t>(options | ofPreProcess | ofPostProcess);
  eventMask = static_cast<std::uint16_t>(eventMask | evBroadcast);
}

void Label::draw() {
  const std::uint8_t attr = getColor(light_ ? PaletteRole::LabelSelected : PaletteRole::LabelNormal);
  writeLine(getExtent(), ' ', attr);
  writeHotText(1, 0, text_, attr, getColor(PaletteRole::LabelHot));
}

void Label::focusLink(Event& event) {
  // The event is used up even when there is no link or it cannot be selected.
  if (link_ != nullptr && (link_->options & ofSelectable)) link_->focus();
  clearEvent(event);
}

void Label::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    focusLink(event);
  } else if (event.what == evKeyDown) {
    const std::uint8_t hot = HotLetter(text_);
    if (hot == 0) return;
    const bool plain = owner() != nullptr && owner()->phase() == Phase::PostProcess &&
                       text::UpperAscii(event.keyDown.charCode()) == hot;
    if (AltLetter(event.keyDown.keyCode) == hot || plain) focusLink(event);
  } else if (event.what == evBroadcast && link_ != nullptr &&
             (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
    // Reads the link's own state instead of the sender, so focus changes elsewhere are harmless.
    // The event stays uncleared for other labels.
    light_ = (link_->state & sfFocused) != 0;
  }
}

}  // namespace nokturn::toolkit
