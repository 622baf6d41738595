/*
 * Runs the application as the root of the view tree: it makes the three main views on demand,
 * feeds events to the modal loop, and draws the tree into one buffer that goes to the terminal.
 * getEvent is the centre, since queued events, terminal input, idle work, redrawing and resizing
 * all meet there. The group owns the views; desktop_, menuBar_ and statusLine_ are plain pointers
 * into it that remove() clears. Command changes just set a flag, which idle() later turns into a
 * broadcast.
 */
#include "toolkit/views/program.h"

#include <algorithm>
#include <chrono>

namespace nokturn::toolkit {

Program::Program(Terminal& terminal) : Group(Rect(0, 0, terminal.width(), terminal.height())), terminal_(terminal) {
  state |= sfSelected | sfFocused;
  palette_ = terminal.colourSupport() == ColourSupport::Monochrome ? PaletteKind::Monochrome : PaletteKind::Colour;
  buffer_.resize(size.x, size.y);
  // The pointer stays good for the life of the program, as later size changes resize this same
  // buffer object.
  setScreenBuffer(&buffer_);
}

Program::~Program() {
  // The views go first, while the application still exists for them.
  current_ = nullptr;
  // The loop ends because remove() takes the view out of subviews_; it also clears the matching
  // member pointer before the view is deleted.
  while (!subviews_.empty()) {
    View* v = subviews_.back();
    remove(v);
    delete v;
  }
}

void Program::initViews() {
  // making_ stops recursion when an init hook calls an accessor such as desktop(). The hook then
  // gets what exists so far: initStatusLine sees the desktop, while initDesktop would get nullptr
  // for the menu bar.
  if (viewsMade_ || making_) return;
  making_ = true;
  const Rect extent = getExtent();
  desktop_ = initDesktop(extent).release();
  if (desktop_ != nullptr) insert(desktop_);
  statusLine_ = initStatusLine(extent).release();
  if (statusLine_ != nullptr) insert(statusLine_);
  menuBar_ = initMenuBar(extent).release();
  if (menuBar_ != nullptr) insert(menuBar_);
  making_ = false;
  viewsMade_ = true;
  if (desktop_ != nullptr) desktop_->select();
}

Desktop* Program::desktop() {
  initViews();
  return desktop_;
}

MenuBar* Program::menuBar() {
  initViews();
  return menuBar_;
}

StatusLine* Program::statusLine() {
  initViews();
  return statusLine_;
}

void Program::replaceMenuBar(std::unique_ptr<MenuBar> bar) {
  // Without this, a later first use would build the default bar and overwrite the pointer to the
  // one given here.
  initViews();
  if (menuBar_ != nullptr) destroy(menuBar_);
  menuBar_ = bar.release();
  if (menuBar_ != nullptr) insert(menuBar_);
}

void Program::replaceStatusLine(std::unique_ptr<StatusLine> line) {
  initViews();
  if (statusLine_ != nullptr) destroy(statusLine_);
  statusLine_ = line.release();
  if (statusLine_ != nullptr) insert(statusLine_);
}

void Program::remove(View* view) {
  // Cleared before the view leaves the group, so getEvent and relayout, which test these pointers,
  // do not touch a view that is gone.
  if (view == menuBar_) menuBar_ = nullptr;
  if (view == statusLine_) statusLine_ = nullptr;
  if (view == desktop_) desktop_ = nullptr;
  Group::remove(view);
}

std::unique_ptr<MenuBar> Program::initMenuBar(const Rect& extent) {
  return std::make_unique<MenuBar>(Rect(extent.a.x, extent.a.y, extent.b.x, extent.a.y + 1), std::vector<MenuItem>{});
}

std::unique_ptr<StatusLine> Program::initStatusLine(const Rect& extent) {
  std::vector<StatusItem> items = {{"", kbF10, cmMenu},    {"", kbAltX, cmQuit},     {"", kbAltF3, cmClose},
                                   {"", kbF5, cmZoom},     {"", kbCtrlF5, cmResize}, {"", kbF6, cmNext},
                                   {"", kbShiftF6, cmPrev}};
  return std::make_unique<StatusLine>(Rect(extent.a.x, extent.b.y - 1, extent.b.x, extent.b.y), std::move(items));
}

std::unique_ptr<Desktop> Program::initDesktop(const Rect& extent) {
  // With 25 rows the desktop spans rows 1 to 23. With a single row the lower edge would be 0,
  // above the upper one, so max() makes the desktop empty instead.
  return std::make_unique<Desktop>(
      Rect(extent.a.x, extent.a.y + 1, extent.b.x, std::max(extent.a.y + 1, extent.b.y - 1)));
}

void Program::run() {
  initViews();
  setState(sfModal, true);
  execute();
  setState(sfModal, false);
}

void Program::handleEvent(Event& event) {
  // The views go first, so one that clears the cmQuit event keeps the loop running.
  Group::handleEvent(event);
  if (event.what == evCommand && event.message.command == cmQuit) {
    endModal(cmQuit);
    clearEvent(event);
  }
}

void Program::putEvent(const Event& event) { pending_.push_back(event); }

void Program::getEvent(Event& event) {
  initViews();
  // Queued events come out in the order they were put, and while any wait there is no idle call
  // and no redraw.
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  } else if (!terminal_.readEvent(event, 0)) {
    // Idle work precedes drawing so that what it changes shows in this same frame.
    idle();
    drawScreen();
    // Sleep until input comes, or until the next full second for the clock at the latest.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // At 250 ms past a second the wait is 750 ms, at 999 ms it is 1 ms.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
    const int timeout = std::max(1, static_cast<int>(1000 - ms));
    if (!terminal_.readEvent(event, timeout)) event = Event{};
  }
  // The new size is asked of the terminal, not taken from the event; the caller receives an empty
  // event, and the next idle pass draws the new layout.
  if (event.what == evResize) {
    relayout(terminal_.width(), terminal_.height());
    event = Event{};
  }
  if (statusLine_ != nullptr && (statusLine_->state & sfVisible)) {
    if (event.what == evKeyDown || (event.what == evMouseDown && statusLine_->containsMouse(event))) {
      statusLine_->handleEvent(event);
    }
  }
}

void Program::idle() {
  if (commandsChanged_) {
    // Cleared before the broadcast, so a receiver that enables or disables commands sets it again
    // and gets another broadcast on the next pass.
    commandsChanged_ = false;
    message(this, evBroadcast, cmCommandSetChanged, nullptr);
  }
}

Window* Program::insertWindow(Window* window) {
  initViews();
  if (window == nullptr) return nullptr;
  if (desktop_ == nullptr || !window->valid(cmValid)) {
    delete window;
    return nullptr;
  }
  View* cur = desktop_->current();
  // Asked before the insertion, so that a refusal leaves the desktop as it was. A hidden window
  // takes no focus and skips the question.
  if (cur != nullptr && (window->state & sfVisible) && !cur->valid(cmReleasedFocus)) {
    delete window;
    return nullptr;
  }
  desktop_->insert(window);
  if (window->state & sfVisible) window->select();
  return window;
}

std::uint16_t Program::executeDialog(Dialog* dialog, DialogRecord* data) {
  initViews();
  if (dialog == nullptr) return cmCancel;
  if (desktop_ == nullptr || !dialog->valid(cmValid)) {
    delete dialog;
    return cmCancel;
  }
  if (data != nullptr) dialog->setRecord(*data);
  const std::uint16_t result = desktop_->execView(dialog);
  // The record must be read before the dialog is deleted; after cmCancel the caller's data stays
  // untouched.
  if (result != cmCancel && data != nullptr) *data = dialog->getRecord();
  delete dialog;
  return result;
}

void Program::enableCommands(const CommandSet& commands) {
  const CommandSet before = commands_;
  commands_.enable(commands);
  // Enabling what is already enabled sets nothing. The flag is not taken back either: disabling a
  // command and enabling it again before the next idle pass still causes one broadcast.
  if (commands_ != before) commandsChanged_ = true;
}

void Program::disableCommands(const CommandSet& commands) {
  const CommandSet before = commands_;
  commands_.disable(commands);
  if (commands_ != before) commandsChanged_ = true;
}

void Program::enableCommand(std::uint16_t command) { enableCommands(CommandSet{command}); }

void Program::disableCommand(std::uint16_t command) { disableCommands(CommandSet{command}); }

void Program::drawScreen() {
  initViews();
  if (buffer_.width() != size.x || buffer_.height() != size.y) buffer_.resize(size.x, size.y);
  for (int y = 0; y < buffer_.height(); ++y) {
    // Blanked first, so that cells no view draws do not keep the previous frame.
    for (int x = 0; x < buffer_.width(); ++x) buffer_.at(x, y) = Cell{};
  }
  draw();
  updateCursor();
  terminal_.flush(buffer_);
}

void Program::updateCursor() {
  View* v = this;
  // Follows the current views downwards until it meets a plain view, or a group whose current view
  // is absent or hidden.
  while (auto* g = dynamic_cast<Group*>(v)) {
    if (g->current() == nullptr || !(g->current()->state & sfVisible)) break;
    v = g->current();
  }
  if (v != this && (v->state & sfCursorVis) && (v->state & sfFocused) && v->exposed() &&
      v->getExtent().contains(v->cursor)) {
    const Point at = v->makeGlobal(v->cursor);
    bool inside = true;
    // A view may reach beyond its owner, so the cursor has to lie within every owner up the chain,
    // or it is hidden.
    for (const View* o = v->owner(); o != nullptr; o = o->owner()) {
      const Point g0 = o->makeGlobal({0, 0});
      if (!Rect(g0, g0 + o->size).contains(at)) inside = false;
    }
    if (inside && buffer_.inside(at.x, at.y)) {
      terminal_.setCursor(at, true);
      return;
    }
  }
  terminal_.setCursor({0, 0}, false);
}

void Program::relayout(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Taken before the bounds change, while size still holds the old values: going from 80x25 to
  // 100x30 gives (20, 5).
  const Point delta = Point{width, height} - size;
  View::changeBounds(Rect(0, 0, width, height));
  buffer_.resize(width, height);
  const int top = menuBar_ != nullptr ? std::min(1, height) : 0;
  // With both bars and 25 rows, the desktop gets rows 1 to 23 and the status line row 24. With one
  // row, top and bottom are both 1: the menu bar keeps the row and the other two become empty.
  const int bottom = statusLine_ != nullptr ? std::max(top, height - 1) : height;
  for (View* v : subviews_) {
    Rect r;
    if (v == menuBar_) {
      r = Rect(0, 0, width, top);
    } else if (v == statusLine_) {
      r = Rect(0, bottom, width, height);
    } else if (v == desktop_) {
      r = Rect(0, top, width, bottom);
    } else {
      r = v->getBounds();
      v->calcBounds(r, delta);
    }
    v->changeBounds(r);
  }
}

View* Program::innermostModal() { return modal_.empty() ? this : modal_.back(); }

void Program::pushModal(View* view) { modal_.push_back(view); }

void Program::popModal(View* view) {
  // Searches the whole stack, so a view that is not the innermost can be taken out, and one that
  // was never pushed is ignored.
  auto it = std::find(modal_.begin(), modal_.end(), view);
  if (it != modal_.end()) modal_.erase(it);
}

}  // namespace nokturn::toolkit
