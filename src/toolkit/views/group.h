// Group: a view made of subviews. It owns them (insert() takes ownership; they are destroyed with
// the group), keeps one of them current (selected; focused when the group is), and routes events:
//  - positional events (mouse) to the topmost visible subview under the mouse;
//  - focused events (keys, commands) first to subviews with ofPreProcess, then to the current
//    subview, then to subviews with ofPostProcess, stopping when one of them handles the event;
//  - broadcasts to every subview.
// Insertion order is the Tab order and, bottom to top, the drawing order; a view with ofTopSelect
// moves to the top when selected. execView() runs a view modally until endModal().
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "toolkit/views/view.h"

namespace nokturn::toolkit {

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Subviews. insert() puts the view on top and takes ownership; insertBefore() puts it below
  // `target` (nullptr: on top). remove() gives ownership back; destroy() removes the view and
  // deletes it, once the event in hand has been handled (DeleteView).
  void insert(View* view);
  virtual void insertBefore(View* view, View* target);
  virtual void remove(View* view);
  void destroy(View* view);
  // Bottom to top (= insertion order unless views were brought to the front).
  const std::vector<View*>& subviews() const { return subviews_; }
  View* current() const { return current_; }
  void setCurrent(View* view);
  void resetCurrent();  // the topmost visible selectable subview becomes current (or none)
  void bringToFront(View* view);
  View* firstThat(const std::function<bool(View*)>& test) const;  // from the top down
  void forEach(const std::function<void(View*)>& action) const;   // bottom to top
  // Moves the focus to the next (forwards) or previous selectable visible subview, wrapping.
  void selectNext(bool forwards);
  bool focusNext(bool forwards);  // selectNext, but only if the current view lets go

  // Routing, as described above.
  void handleEvent(Event& event) override;
  Phase phase() const { return phase_; }

  void draw() override;  // clears nothing: draws the subviews bottom to top
  void changeBounds(const Rect& bounds) override;
  void setState(std::uint16_t flag, bool enable) override;
  bool valid(std::uint16_t command) override;  // every subview must agree

  // Modal execution: inserts `view` unless it is a subview already, runs its execute(), and
  // takes it out again if it was inserted here. Returns the ending command.
  std::uint16_t execView(View* view);
  std::uint16_t execute() override;
  void endModal(std::uint16_t command) override;
  std::uint16_t endState() const { return endState_; }

  // Dialog data: the subviews' fields in insertion order.
  void getData(DialogRecord& record) const override;
  void setData(const DialogRecord& record, std::size_t& at) override;
  DialogRecord getRecord() const;
  void setRecord(const DialogRecord& record);

  // The top group draws into this buffer (the application sets its own).
  void setScreenBuffer(ScreenBuffer* buffer) { buffer_ = buffer; }
  ScreenBuffer* screenBuffer() const { return buffer_; }

 protected:
  std::vector<View*> subviews_;
  View* current_ = nullptr;
  Phase phase_ = Phase::Focused;
  std::uint16_t endState_ = 0;

 private:
  void routeFocused(Event& event);
  ScreenBuffer* buffer_ = nullptr;
};

}  // namespace nokturn::toolkit
