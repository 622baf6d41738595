// View: the base of everything on the screen. A view has bounds relative to its owner (a Group),
// state and option flags, draws itself into the application's screen buffer through clipping
// helpers, and handles events. Dialog data travels as one DialogRecord: each view with data
// reads and writes its own fields, a Group those of its subviews in insertion order.
//
// Writing a view: derive from View, override draw() (use the write* helpers with local
// coordinates; everything outside the view and its owners is clipped), override handleEvent()
// (call View::handleEvent first, act on the event, then clearEvent() what you used), and set
// ofSelectable in `options` when it takes the keyboard focus.
//
// Drawing happens in one pass over the whole view tree before the application waits for input,
// so a view only changes its data in handleEvent; drawView() is never needed for correctness.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "toolkit/base/commands.h"
#include "toolkit/base/event.h"
#include "toolkit/base/geometry.h"
#include "toolkit/terminal/terminal.h"
#include "toolkit/views/palette.h"

namespace nokturn::toolkit {

class Group;
class Program;

// One field of a dialog record: texts are Kamenický bytes; values are 16-bit.
using DialogField = std::variant<std::string, std::uint16_t>;
using DialogRecord = std::vector<DialogField>;

// Field `at` of a record as a text ("" when it is missing or a value) and as a value
// (`otherwise` when it is missing or a text).
inline std::string RecordText(const DialogRecord& record, std::size_t at) {
  const auto* text = at < record.size() ? std::get_if<std::string>(&record[at]) : nullptr;
  return text != nullptr ? *text : std::string();
}
inline std::uint16_t RecordValue(const DialogRecord& record, std::size_t at, std::uint16_t otherwise) {
  const auto* value = at < record.size() ? std::get_if<std::uint16_t>(&record[at]) : nullptr;
  return value != nullptr ? *value : otherwise;
}

// View::state bits.
inline constexpr std::uint16_t sfVisible = 0x0001;
inline constexpr std::uint16_t sfCursorVis = 0x0002;
inline constexpr std::uint16_t sfCursorIns = 0x0004;  // block cursor (overwrite)
inline constexpr std::uint16_t sfShadow = 0x0008;
inline constexpr std::uint16_t sfActive = 0x0010;
inline constexpr std::uint16_t sfSelected = 0x0020;
inline constexpr std::uint16_t sfFocused = 0x0040;
inline constexpr std::uint16_t sfDragging = 0x0080;
inline constexpr std::uint16_t sfDisabled = 0x0100;
inline constexpr std::uint16_t sfModal = 0x0200;

// View::options bits.
inline constexpr std::uint16_t ofSelectable = 0x0001;   // takes the focus (Tab stops here)
inline constexpr std::uint16_t ofTopSelect = 0x0002;    // comes to the front when selected (windows)
inline constexpr std::uint16_t ofFirstClick = 0x0004;   // the click that selects it is also handled
inline constexpr std::uint16_t ofPreProcess = 0x0010;   // sees focused events before the focused view
inline constexpr std::uint16_t ofPostProcess = 0x0020;  // sees focused events the focused view left
inline constexpr std::uint16_t ofTileable = 0x0040;     // cmTile and cmCascade arrange it
inline constexpr std::uint16_t ofCenterX = 0x0080;
inline constexpr std::uint16_t ofCenterY = 0x0100;
inline constexpr std::uint16_t ofCentered = ofCenterX | ofCenterY;
inline constexpr std::uint16_t ofFrameView = 0x0200;  // lies on its window's frame, shown only while active

// View::growMode bits: which edges follow the owner's bottom-right corner when it is resized.
inline constexpr std::uint8_t gfGrowLoX = 0x01;
inline constexpr std::uint8_t gfGrowLoY = 0x02;
inline constexpr std::uint8_t gfGrowHiX = 0x04;
inline constexpr std::uint8_t gfGrowHiY = 0x08;
inline constexpr std::uint8_t gfGrowAll = 0x0F;

// Focused events go through the phases of Group routing.
enum class Phase { Focused, PreProcess, PostProcess };

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Geometry. Bounds are in the owner's coordinates; extent() is (0, 0, width, height).
  Rect getBounds() const { return Rect(origin, origin + size); }
  Rect getExtent() const { return Rect(0, 0, size.x, size.y); }
  int width() const { return size.x; }
  int height() const { return size.y; }
  virtual void changeBounds(const Rect& bounds);
  void locate(Rect bounds);  // changeBounds after applying sizeLimits()
  void moveTo(int x, int y);
  void growTo(int w, int h);
  virtual void sizeLimits(Point& min, Point& max) const;  // default: 0x0 to owner's size
  // Called by the owner when its size changes from `delta`; applies growMode.
  virtual void calcBounds(Rect& bounds, Point delta) const;

  // Coordinates: screen <-> this view's local coordinates.
  Point makeGlobal(Point local) const;
  Point makeLocal(Point global) const;
  bool containsMouse(const Event& event) const;  // the mouse point lies inside, visibly

  // Drawing.
  virtual void draw();
  void drawView();       // draws now if the view is exposed (rarely needed; the loop redraws)
  bool exposed() const;  // visible, and all owners visible
  std::uint8_t getColor(PaletteRole role) const;
  // Writes with local coordinates, clipped by this view and its owners. Texts are Kamenický bytes.
  void writeChar(int x, int y, std::uint8_t ch, std::uint8_t attr, int count = 1);
  void writeStr(int x, int y, std::string_view text, std::uint8_t attr);
  void writeLine(const Rect& r, std::uint8_t ch, std::uint8_t attr);  // fills a rectangle
  // Draws a text with ~hot~ letters: tildes dropped, the letters between them in hotAttr.
  // Returns the number of cells written.
  int writeHotText(int x, int y, std::string_view text, std::uint8_t attr, std::uint8_t hotAttr);
  ScreenBuffer* screen() const;  // the buffer of the top group, or nullptr

  // Cursor (shown when this view is focused and sfCursorVis is set).
  void setCursor(int x, int y) { cursor = {x, y}; }
  void showCursor() { setState(sfCursorVis, true); }

  // Events.
  virtual void handleEvent(Event& event);
  void clearEvent(Event& event);        // marks it handled (what = evNothing, infoPtr = this)
  virtual void getEvent(Event& event);  // asks the owner chain, i.e. the program
  virtual void putEvent(const Event& event);
  // Mouse tracking for drags: waits for the next event of `mask` (or the button's release);
  // returns false when the button was released (or the input ended).
  bool mouseEvent(Event& event, std::uint16_t mask);
  // Keyboard or mouse moving and resizing inside `limits` (owner coordinates).
  // mode: dmDragMove and/or dmDragGrow.
  void dragView(Event& event, std::uint8_t mode, Rect limits, Point minSize, Point maxSize);
  bool commandEnabled(std::uint16_t command) const;  // in the program's set; true outside one

  // State.
  virtual void setState(std::uint16_t flag, bool enable);
  bool getState(std::uint16_t flags) const { return (state & flags) == flags; }
  void show();
  void hide();
  void select();     // makes this the owner's current view
  bool focus();      // select() if the current view lets go of the focus; false otherwise
  void makeFirst();  // to the front of its owner (drawn last, over the others)
  virtual bool valid(std::uint16_t command);
  virtual std::uint16_t execute();               // modal loop of a plain view: returns cmCancel
  virtual void endModal(std::uint16_t command);  // ends the innermost modal view's loop

  // Dialog data. A view with data appends its fields / takes them from `record` at `at`,
  // advancing `at` by its number of fields (also when a field is missing or of the wrong type).
  virtual void getData(DialogRecord& record) const;
  virtual void setData(const DialogRecord& record, std::size_t& at);

  Group* owner() const { return owner_; }
  // The program at the top of the owner chain; nullptr while the view is in none.
  virtual Program* program();
  const Program* program() const { return const_cast<View*>(this)->program(); }
  bool inputClosed();  // the program's terminal gives no more input (the modal loops then end)
  View* topView();     // the innermost modal view that contains this one (or the program's)

  Point origin;
  Point size;
  Point cursor;
  std::uint16_t state = sfVisible;
  std::uint16_t options = 0;
  std::uint16_t eventMask = 0xFFFF;  // the kinds of events routing gives this view
  std::uint8_t growMode = 0;
  std::uint8_t dragMode = 0x20;  // dmLimitLoY

 private:
  friend class Group;
  Group* owner_ = nullptr;
};

// dragView modes and the limits of dragMode.
inline constexpr std::uint8_t dmDragMove = 0x01;
inline constexpr std::uint8_t dmDragGrow = 0x02;
inline constexpr std::uint8_t dmLimitLoX = 0x10;
inline constexpr std::uint8_t dmLimitLoY = 0x20;
inline constexpr std::uint8_t dmLimitHiX = 0x40;
inline constexpr std::uint8_t dmLimitHiY = 0x80;

// Sends an event to `receiver` and returns the infoPtr of the event after it was handled: the
// handler (clearEvent sets it) or whatever it answered; nullptr when nobody handled it.
void* message(View* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr = nullptr);

// Views are deleted only between events. A handler may destroy a view whose own handler is still
// running further up the stack (a window closing itself on cmClose, a replaced menu bar), so
// while an event is being handled DeleteView keeps the view, already out of its group, and
// deletes it once the outermost event has been handled; no handler runs on in a deleted view.
// Outside event handling it deletes at once. Group::destroy and Window::close delete this way.
void DeleteView(View* view);

// The handling of one event: the event loops and message() handle each event inside one.
class EventScope {
 public:
  EventScope();
  ~EventScope();  // the outermost deletes the views kept meanwhile
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;
};

// The length of a ~hot~ text as drawn (tildes not counted).
int HotTextLength(std::string_view text);
// The hot letter of a ~hot~ text, upper-cased (a-z only), or 0 when it has none.
std::uint8_t HotLetter(std::string_view text);
// The letter of an Alt+letter key code ('A'..'Z'), '0'..'9' for Alt+digits, or 0.
std::uint8_t AltLetter(KeyCode key);

}  // namespace nokturn::toolkit
