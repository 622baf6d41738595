// Command numbers and command sets. A command is a 16-bit number carried by evCommand and
// evBroadcast events. The toolkit's own commands lie below 100; the program uses 101 to 134;
// the broadcasts between views lie at 200 and above, so they never collide with either.
// A CommandSet holds the enabled state of commands 0 to 255; commands above 255 are always enabled.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace nokturn::toolkit {

// Commands of the toolkit, its dialogs and the editor.
inline constexpr std::uint16_t cmValid = 0;
inline constexpr std::uint16_t cmQuit = 1;
inline constexpr std::uint16_t cmError = 2;
inline constexpr std::uint16_t cmMenu = 3;
inline constexpr std::uint16_t cmClose = 4;
inline constexpr std::uint16_t cmZoom = 5;
inline constexpr std::uint16_t cmResize = 6;
inline constexpr std::uint16_t cmNext = 7;
inline constexpr std::uint16_t cmPrev = 8;
inline constexpr std::uint16_t cmHelp = 9;
inline constexpr std::uint16_t cmOK = 10;
inline constexpr std::uint16_t cmCancel = 11;
inline constexpr std::uint16_t cmYes = 12;
inline constexpr std::uint16_t cmNo = 13;
inline constexpr std::uint16_t cmDefault = 14;
inline constexpr std::uint16_t cmCut = 20;
inline constexpr std::uint16_t cmCopy = 21;
inline constexpr std::uint16_t cmPaste = 22;
inline constexpr std::uint16_t cmUndo = 23;
inline constexpr std::uint16_t cmClear = 24;
inline constexpr std::uint16_t cmTile = 25;
inline constexpr std::uint16_t cmCascade = 26;
inline constexpr std::uint16_t cmSave = 32;
inline constexpr std::uint16_t cmSaveAs = 33;
inline constexpr std::uint16_t cmFind = 82;
inline constexpr std::uint16_t cmReplace = 83;
inline constexpr std::uint16_t cmSearchAgain = 84;

// Broadcasts (evBroadcast) between views. infoPtr is the sender unless said otherwise.
inline constexpr std::uint16_t cmReceivedFocus = 200;      // sent to the owner when a view gets the focus
inline constexpr std::uint16_t cmReleasedFocus = 201;      // ... and when it loses it
inline constexpr std::uint16_t cmCommandSetChanged = 202;  // to the whole application, from idle
inline constexpr std::uint16_t cmScrollBarChanged = 203;   // a scroll bar's value changed
inline constexpr std::uint16_t cmScrollBarClicked = 204;   // a scroll bar was clicked
inline constexpr std::uint16_t cmSelectWindowNum = 205;    // infoPtr points to the int number
inline constexpr std::uint16_t cmListItemSelected = 206;   // a list box item was chosen (double click, Space)
inline constexpr std::uint16_t cmRecordHistory = 207;      // input lines record their text in their history
inline constexpr std::uint16_t cmGrabDefault = 208;        // a button that is not the default got the focus
inline constexpr std::uint16_t cmReleaseDefault = 209;     // ... and lost it again

// The enabled state of the commands 0 to 255. A command above 255 is always "in" the set.
class CommandSet {
 public:
  CommandSet() = default;
  CommandSet(std::initializer_list<std::uint16_t> commands) {
    for (std::uint16_t c : commands) enable(c);
  }
  static CommandSet all() {
    CommandSet s;
    s.bits_.set();
    return s;
  }

  bool has(std::uint16_t command) const { return command > 255 || bits_.test(command); }
  void enable(std::uint16_t command) {
    if (command <= 255) bits_.set(command);
  }
  void disable(std::uint16_t command) {
    if (command <= 255) bits_.reset(command);
  }
  void enable(const CommandSet& s) { bits_ |= s.bits_; }
  void disable(const CommandSet& s) { bits_ &= ~s.bits_; }
  bool empty() const { return bits_.none(); }

  CommandSet& operator+=(std::uint16_t command) {
    enable(command);
    return *this;
  }
  CommandSet& operator-=(std::uint16_t command) {
    disable(command);
    return *this;
  }
  friend CommandSet operator|(CommandSet l, const CommandSet& r) {
    l.bits_ |= r.bits_;
    return l;
  }
  friend CommandSet operator&(CommandSet l, const CommandSet& r) {
    l.bits_ &= r.bits_;
    return l;
  }
  friend bool operator==(const CommandSet&, const CommandSet&) = default;

 private:
  std::bitset<256> bits_;
};

}  // namespace nokturn::toolkit
