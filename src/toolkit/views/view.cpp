/*
 * Places a view inside its owner chain, draws through clipping into the top group's buffer, and
 * gives events, focus and deletion their default behaviour. Visibility, the screen and the program
 * are found by walking owner_ upwards, so a plain view without an owner has no screen and its
 * write helpers do nothing. Mouse tracking and dragging pull events themselves, through that same
 * chain, until a release, Enter, Esc or the end of input. Deletion depends on a count of open
 * EventScopes shared by the whole program.
 */
#include "toolkit/views/view.h"

#include <algorithm>

#include "text/ascii_case.h"
#include "toolkit/views/group.h"
#include "toolkit/views/program.h"

namespace nokturn::toolkit {

namespace {

// The screen rectangle a view may draw into, and its origin on the screen.
Rect GlobalClip(const View& view, Point& origin) {
  origin = view.makeGlobal({0, 0});
  Rect clip(origin, origin + view.size);
  // Cutting by every owner in turn confines a subview to them: x 70 to 90 in an owner 80 wide at
  // the screen's left edge leaves 70 to 80.
  for (const Group* g = view.owner(); g != nullptr; g = g->owner()) {
    const Point o = g->makeGlobal({0, 0});
    clip = clip.intersect(Rect(o, o + g->size));
  }
  return clip;
}

}  // namespace

View::View(const Rect& bounds) : origin(bounds.a), size(bounds.b - bounds.a) {}

View::~View() {
  // Takes itself out of its owner, which would otherwise be left with a pointer to a destroyed
  // view.
  if (owner_ != nullptr) owner_->remove(this);
}

void View::changeBounds(const Rect& bounds) {
  origin = bounds.a;
  size = bounds.b - bounds.a;
}

void View::sizeLimits(Point& min, Point& max) const {
  min = {0, 0};
  max = owner_ != nullptr ? owner_->size : Point{0x7FFF, 0x7FFF};
}

void View::locate(Rect bounds) {
  Point min, max;
  sizeLimits(min, max);
  // The top left corner stays and the size gives way. The inner max keeps the clamp's bounds in
  // order, which std::clamp requires; when the owner is smaller than the minimum, the minimum
  // wins: min 16 and max 10 give 16.
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
  if (bounds != getBounds()) changeBounds(bounds);
}

void View::moveTo(int x, int y) { locate(Rect(x, y, x + size.x, y + size.y)); }

void View::growTo(int w, int h) { locate(Rect(origin.x, origin.y, origin.x + w, origin.y + h)); }

void View::calcBounds(Rect& bounds, Point delta) const {
  // An edge whose bit is set shifts by the owner's change. With delta.x 5, gfGrowHiX alone widens
  // the view by 5, while gfGrowLoX and gfGrowHiX together move it by 5 at the same width.
  if (growMode & gfGrowLoX) bounds.a.x += delta.x;
  if (growMode & gfGrowHiX) bounds.b.x += delta.x;
  if (growMode & gfGrowLoY) bounds.a.y += delta.y;
  if (growMode & gfGrowHiY) bounds.b.y += delta.y;
  Point min, max;
  sizeLimits(min, max);
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
}

Point View::makeGlobal(Point local) const {
  for (const View* v = this; v != nullptr; v = v->owner_) local = local + v->origin;
  return local;
}

Point View::makeLocal(Point global) const {
  for (const View* v = this; v != nullptr; v = v->owner_) global = global - v->origin;
  return global;
}

bool View::containsMouse(const Event& event) const {
  if (!exposed()) return false;
  Point o;
  return GlobalClip(*this, o).contains(event.mouse.where);
}

void View::draw() { writeLine(getExtent(), ' ', getColor(PaletteRole::DialogBackground)); }

void View::drawView() {
  // Draws from the root and not just this view, so that views lying over this one are painted over
  // it again.
  View* root = this;
  while (root->owner_ != nullptr) root = root->owner_;
  if (exposed()) root->draw();
}

bool View::exposed() const {
  for (const View* v = this; v != nullptr; v = v->owner_) {
    if (!(v->state & sfVisible)) return false;
  }
  return screen() != nullptr;
}

std::uint8_t View::getColor(PaletteRole role) const {
  const Program* p = program();
  // Without a program the colour palette serves as the default, so a view can ask for colours
  // before it is inserted.
  return p != nullptr ? p->attribute(role) : PaletteAttribute(PaletteKind::Colour, role);
}

ScreenBuffer* View::screen() const {
  const View* root = this;
  while (root->owner_ != nullptr) root = root->owner_;
  const auto* group = dynamic_cast<const Group*>(root);
  return group != nullptr ? group->screenBuffer() : nullptr;
}

void View::writeChar(int x, int y, std::uint8_t ch, std::uint8_t attr, int count) {
  ScreenBuffer* buf = screen();
  if (buf == nullptr || count <= 0) return;
  Point o;
  // The buffer's own rectangle is cut in as well, because cells are addressed by screen
  // coordinates and a group may reach past the screen.
  const Rect clip = GlobalClip(*this, o).intersect(Rect(0, 0, buf->width(), buf->height()));
  const int gy = o.y + y;
  if (gy < clip.a.y || gy >= clip.b.y) return;
  // Clips the run at both ends: for a view at screen column 10, x -2 with count 5 means columns 8
  // to 12, of which 10 to 12 are written.
  const int from = std::max(o.x + x, clip.a.x);
  const int to = std::min(o.x + x + count, clip.b.x);
  for (int gx = from; gx < to; ++gx) buf->at(gx, gy) = Cell{ch, attr};
}

void View::writeStr(int x, int y, std::string_view text, std::uint8_t attr) {
  ScreenBuffer* buf = screen();
  if (buf == nullptr) return;
  Point o;
  const Rect clip = GlobalClip(*this, o).intersect(Rect(0, 0, buf->width(), buf->height()));
  const int gy = o.y + y;
  if (gy < clip.a.y || gy >= clip.b.y) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int gx = o.x + x + static_cast<int>(i);
    if (gx >= clip.b.x) break;
    // Characters left of the clip are skipped but still take up their column, so a partly hidden
    // text does not slide to the right.
    if (gx >= clip.a.x) buf->at(gx, gy) = Cell{static_cast<std::uint8_t>(text[i]), attr};
  }
}

void View::writeLine(const Rect& r, std::uint8_t ch, std::uint8_t attr) {
  for (int y = r.a.y; y < r.b.y; ++y) writeChar(r.a.x, y, ch, attr, r.width());
}

int View::writeHotText(int x, int y, std::string_view text, std::uint8_t attr, std::uint8_t hotAttr) {
  bool hot = false;
  int n = 0;
  for (char c : text) {
    // A tilde toggles the colour and takes no cell. The result also counts cells that were clipped
    // away, so it equals HotTextLength and callers can place the next text by it.
    if (c == '~') {
      hot = !hot;
      continue;
    }
    writeChar(x + n, y, static_cast<std::uint8_t>(c), hot ? hotAttr : attr);
    ++n;
  }
  return n;
}

void View::handleEvent(Event& event) {
  if (event.what == evMouseDown) {
    if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
      // The click that selects a view is used up, unless ofFirstClick lets it through; it is also
      // used up when the focus is refused. An override must therefore look at event.what again
      // after calling this.
      if (!focus() || !(options & ofFirstClick)) clearEvent(event);
    }
  }
}

void View::clearEvent(Event& event) {
  event.what = evNothing;
  event.message.infoPtr = this;
}

void View::getEvent(Event& event) {
  if (owner_ != nullptr) {
    owner_->getEvent(event);
  } else {
    event = Event{};
  }
}

void View::putEvent(const Event& event) {
  if (owner_ != nullptr) owner_->putEvent(event);
}

bool View::mouseEvent(Event& event, std::uint16_t mask) {
  do {
    getEvent(event);
    // An empty event just means nothing has come yet, so waiting goes on; with the input closed no
    // release can follow, and the loop has to end here. The caller then sees evNothing instead of
    // evMouseUp.
    if (event.what == evNothing && inputClosed()) return false;
  } while (!(event.what & (mask | evMouseUp)));
  return event.what != evMouseUp;
}

namespace {

// Applies the limits of dragView to a new origin and size.
void MoveGrow(View& view, Point o, Point s, const Rect& limits, Point minSize, Point maxSize, std::uint8_t mode) {
  // The size is settled first because the origin's limits below depend on it.
  s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
  s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
  // Keeps at least one column inside the limits: with limits 0 to 80 and a width of 20, x may run
  // from -19 to 79. The dmLimit bits then hold whole edges inside.
  o.x = std::clamp(o.x, limits.a.x - s.x + 1, std::max(limits.a.x - s.x + 1, limits.b.x - 1));
  o.y = std::clamp(o.y, limits.a.y - s.y + 1, std::max(limits.a.y - s.y + 1, limits.b.y - 1));
  if (mode & dmLimitLoX) o.x = std::max(o.x, limits.a.x);
  if (mode & dmLimitLoY) o.y = std::max(o.y, limits.a.y);
  // Comes after the low limit and so wins when the view is wider than the limits: width 90 in 0 to
  // 80 ends at x -10.
  if (mode & dmLimitHiX) o.x = std::min(o.x, limits.b.x - s.x);
  if (mode & dmLimitHiY) o.y = std::min(o.y, limits.b.y - s.y);
  const Rect r(o, o + s);
  if (r != view.getBounds()) view.changeBounds(r);
}

}  // namespace

void View::dragView(Event& event, std::uint8_t mode, Rect limits, Point minSize, Point maxSize) {
  setState(sfDragging, true);
  if (event.what == evMouseDown) {
    const Point start = owner_ != nullptr ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
    const bool move = (mode & dmDragMove) != 0;
    // The fixed distance from the mouse to the origin, or to the size when growing, keeps the
    // grabbed cell under the mouse. Origin 10 pressed at 13 gives -3, so the mouse at 20 puts the
    // origin at 17.
    const Point grip = move ? origin - start : size - start;
    // Every move, and the release, places the view.
    for (bool held = true; held;) {
      held = mouseEvent(event, evMouseMove);
      // mouseEvent also returns when the input ends; that event carries no mouse position to place
      // the view by.
      if (event.what != evMouseMove && event.what != evMouseUp) break;
      const Point at = owner_ != nullptr ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
      if (move) {
        MoveGrow(*this, at + grip, size, limits, minSize, maxSize, dragMode);
      } else {
        MoveGrow(*this, origin, at + grip, limits, minSize, maxSize, dragMode);
      }
    }
  } else {
    // Kept for Esc, which puts the view back here; Enter leaves it where the keys have brought it.
    const Rect saved = getBounds();
    for (;;) {
      Event e;
      getEvent(e);
      if (e.what == evNothing) {
        if (inputClosed()) break;
        continue;
      }
      if (e.what != evKeyDown) continue;
      const KeyCode k = e.keyDown.keyCode;
      if (k == kbEnter) break;
      if (k == kbEsc) {
        MoveGrow(*this, saved.a, saved.b - saved.a, limits, minSize, maxSize, dragMode);
        break;
      }
      Point o = origin;
      Point s = size;
      const bool grow = (mode & dmDragGrow) && (e.keyDown.controlKeyState & kbShift);
      const bool move = (mode & dmDragMove) && !(e.keyDown.controlKeyState & kbShift);
      // Shift makes the arrows change the size, otherwise the origin. The Home, End and page keys
      // act on the origin alone, so they do nothing while growing.
      Point& p = grow ? s : o;
      if (!grow && !move) continue;
      switch (k) {
        case kbLeft:
          p.x -= 1;
          break;
        case kbRight:
          p.x += 1;
          break;
        case kbUp:
          p.y -= 1;
          break;
        case kbDown:
          p.y += 1;
          break;
        case kbCtrlLeft:
          p.x -= 8;
          break;
        case kbCtrlRight:
          p.x += 8;
          break;
        case kbHome:
          if (move) o.x = limits.a.x;
          break;
        case kbEnd:
          if (move) o.x = limits.b.x - s.x;
          break;
        case kbPgUp:
          if (move) o.y = limits.a.y;
          break;
        case kbPgDn:
          if (move) o.y = limits.b.y - s.y;
          break;
        default:
          continue;
      }
      MoveGrow(*this, o, s, limits, minSize, maxSize, dragMode);
    }
  }
  setState(sfDragging, false);
}

bool View::commandEnabled(std::uint16_t command) const {
  const Program* p = program();
  return p == nullptr || p->commandEnabled(command);
}

// Climbs one owner at a time until an override answers; a chain that ends without one gives
// nullptr.
Program* View::program() { return owner_ != nullptr ? owner_->program() : nullptr; }

bool View::inputClosed() {
  Program* p = program();
  return p != nullptr && p->terminal().inputClosed();
}

void View::setState(std::uint16_t flag, bool enable) {
  if (enable) {
    state = static_cast<std::uint16_t>(state | flag);
  } else {
    state = static_cast<std::uint16_t>(state & ~flag);
  }
  // A focus change is announced to the owner with this view as infoPtr, after the state bit has
  // changed, so handlers see the new state.
  if ((flag & sfFocused) && owner_ != nullptr) {
    message(owner_, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
  }
}

void View::show() {
  if (state & sfVisible) return;
  setState(sfVisible, true);
  // A shown view takes the selection when the owner has no current view; it does not take it from
  // another.
  if (owner_ != nullptr && owner_->current() == nullptr && (options & ofSelectable)) select();
}

void View::hide() {
  if (!(state & sfVisible)) return;
  setState(sfVisible, false);
  // The visible bit is already off here, so the owner picks its new current view with this one
  // hidden.
  if (owner_ != nullptr && owner_->current() == this) owner_->resetCurrent();
}

void View::select() {
  if (!(options & ofSelectable) || owner_ == nullptr) return;
  if (options & ofTopSelect) makeFirst();
  owner_->setCurrent(this);
}

bool View::focus() {
  if (state & (sfSelected | sfModal)) return true;
  if (owner_ == nullptr) return true;
  // The owners are focused first, from the top of the chain down. If one refuses, this view is not
  // selected.
  if (!owner_->focus()) return false;
  View* cur = owner_->current();
  // The view losing the focus may veto through valid(cmReleasedFocus), for example to hold the
  // user in a field with a bad entry.
  if (cur != nullptr && cur != this && !cur->valid(cmReleasedFocus)) return false;
  select();
  return true;
}

void View::makeFirst() {
  if (owner_ != nullptr) owner_->bringToFront(this);
}

bool View::valid(std::uint16_t) { return true; }

std::uint16_t View::execute() { return cmCancel; }

View* View::topView() {
  // The search starts at this view, so a modal view finds itself.
  for (View* v = this; v != nullptr; v = v->owner_) {
    if (v->state & sfModal) return v;
  }
  Program* p = program();
  return p != nullptr ? p->innermostModal() : nullptr;
}

void View::endModal(std::uint16_t command) {
  View* top = topView();
  // The request is just passed on: a modal view that runs a loop must override this to end it. The
  // test against this stops endless recursion.
  if (top != nullptr && top != this) top->endModal(command);
}

void View::getData(DialogRecord&) const {}

void View::setData(const DialogRecord&, std::size_t&) {}

void* message(View* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
  if (receiver == nullptr) return nullptr;
  Event e;
  e.what = what;
  e.message.command = command;
  e.message.infoPtr = infoPtr;
  // Held while the handler runs, so a receiver that DeleteView is asked to delete meanwhile
  // outlives its own handler.
  const EventScope handling;
  receiver->handleEvent(e);
  return e.what == evNothing ? e.message.infoPtr : nullptr;
}

namespace {

int eventsInHand = 0;                 // open EventScopes
std::vector<View*> deleteAfterEvent;  // kept by DeleteView meanwhile

}  // namespace

void DeleteView(View* view) {
  if (view == nullptr) return;
  if (eventsInHand == 0) {
    // With an event in hand the view is queued instead, and once at most, since a second request
    // for it would otherwise delete it twice.
    delete view;
  } else if (std::find(deleteAfterEvent.begin(), deleteAfterEvent.end(), view) == deleteAfterEvent.end()) {
    deleteAfterEvent.push_back(view);
  }
}

EventScope::EventScope() { ++eventsInHand; }

EventScope::~EventScope() {
  // Scopes nest when a handler calls message(); the inner ones just count down and leave the list
  // to the outermost.
  if (--eventsInHand > 0) return;
  // No handler runs now, so views that these destroy in turn go at once.
  std::vector<View*> views;
  // Emptying the shared list before deleting keeps it from changing under the loop.
  views.swap(deleteAfterEvent);
  for (View* v : views) delete v;
}

int HotTextLength(std::string_view text) {
  // "~F~ile" has 6 characters and 2 tildes, so 4 cells.
  return static_cast<int>(text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), '~')));
}

std::uint8_t HotLetter(std::string_view text) {
  const auto p = text.find('~');
  // Gives 0 without a tilde, with nothing after it, or for an empty pair. "E~x~it" gives 'X'.
  if (p == std::string_view::npos || p + 1 >= text.size() || text[p + 1] == '~') return 0;
  return text::UpperAscii(static_cast<std::uint8_t>(text[p + 1]));
}

std::uint8_t AltLetter(KeyCode key) {
  // Keys that carry a character are ordinary typing; the scan code is looked at just for those
  // without one.
  if (CharCode(key) != 0) return 0;
  static constexpr char kRow1[] = "QWERTYUIOP";  // scan codes 0x10-0x19
  static constexpr char kRow2[] = "ASDFGHJKL";   // 0x1E-0x26
  static constexpr char kRow3[] = "ZXCVBNM";     // 0x2C-0x32
  const int s = ScanCode(key);
  if (s >= 0x10 && s <= 0x19) return static_cast<std::uint8_t>(kRow1[s - 0x10]);
  // The rows follow the keyboard, so the offset in the row picks the letter: 0x1F - 0x1E = 1 gives
  // 'S'.
  if (s >= 0x1E && s <= 0x26) return static_cast<std::uint8_t>(kRow2[s - 0x1E]);
  if (s >= 0x2C && s <= 0x32) return static_cast<std::uint8_t>(kRow3[s - 0x2C]);
  if (s >= 0x78 && s <= 0x80) return static_cast<std::uint8_t>('1' + (s - 0x78));
  // Zero lies after 9 on the keyboard, so it cannot come from the '1' + offset formula above.
  if (s == 0x81) return '0';
  return 0;
}

}  // namespace nokturn::toolkit
