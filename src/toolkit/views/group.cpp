/*
 * Keeps an ordered list of owned subviews and passes events, state, drawing, size changes and
 * dialog data on to them. The list runs from bottom to top, so drawing walks it forwards and the
 * search for the view under the mouse walks it backwards. A modal run nests: execView makes the
 * view current and calls its execute, which for a group fetches and handles events until endModal
 * has set endState_ and valid agrees.
 */
#include "toolkit/views/group.h"

#include <algorithm>

#include "toolkit/views/program.h"

namespace nokturn::toolkit {

namespace {

bool Selectable(const View* v) {
  return (v->options & ofSelectable) && (v->state & sfVisible) && !(v->state & sfDisabled);
}

// Decides whether a view gets the event in this phase. An event cleared by an earlier view has
// become evNothing and is dropped here, which is how routing stops once it is handled. A disabled
// view gets no mouse, key or command events but still hears broadcasts.
void DoHandle(View* v, Event& event, Phase phase) {
  if (v == nullptr || event.what == evNothing) return;
  if ((v->state & sfDisabled) && (event.what & (evMouse | evKeyDown | evCommand))) return;
  if (phase == Phase::PreProcess && !(v->options & ofPreProcess)) return;
  if (phase == Phase::PostProcess && !(v->options & ofPostProcess)) return;
  if (!(v->eventMask & event.what)) return;
  v->handleEvent(event);
}

}  // namespace

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() {
  // Each view leaves the list and loses its owner before it is deleted, so its destructor cannot
  // reach back into a half-destroyed group.
  current_ = nullptr;
  while (!subviews_.empty()) {
    View* v = subviews_.back();
    subviews_.pop_back();
    v->owner_ = nullptr;
    delete v;
  }
}

void Group::insert(View* view) { insertBefore(view, nullptr); }

void Group::insertBefore(View* view, View* target) {
  if (view == nullptr) return;
  if (view->owner_ != nullptr) view->owner_->remove(view);
  if (view->options & ofCenterX) view->origin.x = (size.x - view->size.x) / 2;
  if (view->options & ofCenterY) view->origin.y = (size.y - view->size.y) / 2;
  // A target that is null or not a subview gives end(), so the view then goes on top.
  auto at = std::find(subviews_.begin(), subviews_.end(), target);
  subviews_.insert(at, view);
  view->owner_ = this;
  if (state & sfActive) view->setState(sfActive, true);
  if (current_ == nullptr && Selectable(view)) setCurrent(view);
}

void Group::remove(View* view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  const bool wasCurrent = current_ == view;
  if (wasCurrent) setCurrent(nullptr);
  // Searched again because setCurrent runs the views' setState, and a change to the list there
  // would make the first iterator invalid.
  subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
  view->owner_ = nullptr;
  if (wasCurrent) resetCurrent();
}

void Group::destroy(View* view) {
  if (view == nullptr) return;
  remove(view);
  DeleteView(view);
}

void Group::setCurrent(View* view) {
  if (current_ == view) return;
  View* old = current_;
  // The old view is told before the new one, with no view current in between, so two subviews are
  // never focused at the same time.
  current_ = nullptr;
  if (old != nullptr) {
    if (state & sfFocused) old->setState(sfFocused, false);
    old->setState(sfSelected, false);
  }
  current_ = view;
  if (view != nullptr) {
    view->setState(sfSelected, true);
    if (state & sfFocused) view->setState(sfFocused, true);
  }
}

void Group::resetCurrent() {
  View* next = nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (Selectable(*it) && !((*it)->state & sfModal)) {
      next = *it;
      break;
    }
  }
  setCurrent(next);
}

void Group::bringToFront(View* view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  subviews_.erase(it);
  subviews_.push_back(view);
}

View* Group::firstThat(const std::function<bool(View*)>& test) const {
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (test(*it)) return *it;
  }
  return nullptr;
}

void Group::forEach(const std::function<void(View*)>& action) const {
  // A handler may insert or remove subviews while this loop runs; the copy keeps the iteration
  // valid.
  const std::vector<View*> copy = subviews_;
  for (View* v : copy) action(v);
}

void Group::selectNext(bool forwards) {
  if (subviews_.empty()) return;
  const int n = static_cast<int>(subviews_.size());
  auto at = std::find(subviews_.begin(), subviews_.end(), current_);
  // With no current view the start is set so that the first step lands on an end of the list. For
  // n = 4, forwards gives (3 + 1) % 4 = 0 and backwards gives (-1 + 4) % 4 = 3.
  int start = at == subviews_.end() ? (forwards ? n - 1 : 0) : static_cast<int>(at - subviews_.begin());
  for (int step = 1; step <= n; ++step) {
    const int i = ((start + (forwards ? step : -step)) % n + n) % n;
    View* v = subviews_[static_cast<std::size_t>(i)];
    if (Selectable(v)) {
      if (v != current_) v->select();
      return;
    }
  }
}

bool Group::focusNext(bool forwards) {
  if (current_ != nullptr && !current_->valid(cmReleasedFocus)) return false;
  selectNext(forwards);
  return true;
}

void Group::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evNothing) return;
  if (event.what & (evKeyDown | evCommand)) {
    routeFocused(event);
  } else if (event.what & evMouse) {
    phase_ = Phase::Focused;
    View* target = firstThat([&](View* v) { return v->containsMouse(event); });
    DoHandle(target, event, phase_);
  } else if (event.what & evBroadcast) {
    phase_ = Phase::Focused;
    forEach([&](View* v) { DoHandle(v, event, Phase::Focused); });
  }
}

void Group::routeFocused(Event& event) {
  phase_ = Phase::PreProcess;
  forEach([&](View* v) { DoHandle(v, event, Phase::PreProcess); });
  phase_ = Phase::Focused;
  DoHandle(current_, event, Phase::Focused);
  phase_ = Phase::PostProcess;
  forEach([&](View* v) { DoHandle(v, event, Phase::PostProcess); });
  phase_ = Phase::Focused;
}

void Group::draw() {
  for (View* v : subviews_) {
    if (!(v->state & sfVisible)) continue;
    v->draw();
    if (v->state & sfShadow) {
      // The shadow: two columns at the right and one row below, darkened but readable.
      ScreenBuffer* buf = screen();
      if (buf == nullptr) continue;
      const std::uint8_t attr = getColor(PaletteRole::Shadow);
      const Rect b = v->getBounds();
      const Point o = makeGlobal({0, 0});
      // The shadow lies outside its view, so it is clipped to both this group and the buffer.
      const Rect clip = Rect(o, o + size).intersect(Rect(0, 0, buf->width(), buf->height()));
      auto shade = [&](int x, int y) {
        const Point g = o + Point{x, y};
        if (clip.contains(g)) buf->at(g.x, g.y).attr = attr;
      };
      // For a view with corners (5, 2) and (15, 7), this loop darkens columns 15 and 16 in rows 3
      // to 7, and the next one columns 7 to 14 in row 7.
      for (int y = b.a.y + 1; y <= b.b.y; ++y) {
        shade(b.b.x, y);
        shade(b.b.x + 1, y);
      }
      for (int x = b.a.x + 2; x < b.b.x; ++x) shade(x, b.b.y);
    }
  }
}

void Group::changeBounds(const Rect& bounds) {
  // Taken before View::changeBounds, which replaces the size. A mere move gives (0, 0) and leaves
  // the subviews alone, since their bounds are relative to the group.
  const Point delta = (bounds.b - bounds.a) - size;
  View::changeBounds(bounds);
  if (delta == Point{0, 0}) return;
  for (View* v : subviews_) {
    Rect r = v->getBounds();
    v->calcBounds(r, delta);
    v->changeBounds(r);
  }
}

void Group::setState(std::uint16_t flag, bool enable) {
  View::setState(flag, enable);
  if (flag & (sfActive | sfDragging)) {
    // Active and dragging apply to the whole group; focus, below, goes only to the current
    // subview.
    for (View* v : subviews_) v->setState(static_cast<std::uint16_t>(flag & (sfActive | sfDragging)), enable);
  }
  if ((flag & sfFocused) && current_ != nullptr) current_->setState(sfFocused, enable);
}

bool Group::valid(std::uint16_t command) {
  // Only the subview that holds the focus has to agree to give it up.
  if (command == cmReleasedFocus) return current_ == nullptr || current_->valid(command);
  const std::vector<View*> copy = subviews_;
  return std::all_of(copy.begin(), copy.end(), [&](View* v) { return v->valid(command); });
}

std::uint16_t Group::execView(View* view) {
  if (view == nullptr) return cmCancel;
  const std::uint16_t savedOptions = view->options;
  View* savedCurrent = current_;
  const bool inserted = view->owner_ != this;
  if (inserted) insert(view);
  // Without ofSelectable, selectNext and resetCurrent pass the view over during the run; the saved
  // options bring the flag back.
  view->options = static_cast<std::uint16_t>(view->options & ~ofSelectable);
  setCurrent(view);
  view->setState(sfModal, true);
  Program* p = program();
  if (p != nullptr) p->pushModal(view);
  // The view's buttons take the program's command set as it is now: they were made outside it.
  message(view, evBroadcast, cmCommandSetChanged);
  const std::uint16_t result = view->execute();
  if (p != nullptr) p->popModal(view);
  view->setState(sfModal, false);
  view->options = savedOptions;
  if (inserted) remove(view);
  // The view that was current before may have been removed during the run, so it is looked up in
  // the list before it is made current again.
  if (savedCurrent != nullptr && savedCurrent != view &&
      std::find(subviews_.begin(), subviews_.end(), savedCurrent) != subviews_.end()) {
    setCurrent(savedCurrent);
  } else if (current_ == view || current_ == nullptr) {
    resetCurrent();
  }
  return result;
}

std::uint16_t Group::execute() {
  for (;;) {
    endState_ = 0;
    do {
      Event e;
      getEvent(e);
      if (e.what == evNothing) {
        // With the input closed no further event could end the loop, so it ends as cancelled
        // without asking valid.
        if (inputClosed()) return endState_ = cmCancel;
        continue;
      }
      const EventScope handling;
      handleEvent(e);
    } while (endState_ == 0);
    // When valid refuses, the outer loop clears endState_ and the run goes on.
    if (valid(endState_)) return endState_;
  }
}

void Group::endModal(std::uint16_t command) {
  if (state & sfModal) {
    endState_ = command;
  } else {
    View::endModal(command);
  }
}

void Group::getData(DialogRecord& record) const {
  for (const View* v : subviews_) v->getData(record);
}

void Group::setData(const DialogRecord& record, std::size_t& at) {
  for (View* v : subviews_) v->setData(record, at);
}

DialogRecord Group::getRecord() const {
  DialogRecord r;
  getData(r);
  return r;
}

void Group::setRecord(const DialogRecord& record) {
  // One position is passed by reference through all the subviews, so each can carry on where the
  // one before stopped; the order has to match getData's.
  std::size_t at = 0;
  setData(record, at);
}

}  // namespace nokturn::toolkit
