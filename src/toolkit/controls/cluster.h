// Clusters: RadioButtons (one of up to 16 items, the value is its index) and CheckBoxes (a bit
// for each of up to 16 items, item i being bit i). Items have ~hot~ texts and are laid out in
// columns as high as the view. Up and Down (Left and Right alike) move among the items, wrapping;
// in radio buttons the move also chooses. Space presses the current item; a hot letter (Alt+letter,
// or the letter alone when the focused control does not take text, or the focus is here) focuses
// the cluster and presses its item; a click presses the item under the mouse. The dialog data is
// one 16-bit value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/views/view.h"

namespace nokturn::toolkit {

class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);

  void handleEvent(Event& event) override;
  void getData(DialogRecord& record) const override;
  void setData(const DialogRecord& record, std::size_t& at) override;

  virtual bool mark(int item) const = 0;
  virtual void press(int item) = 0;
  virtual void movedTo(int item);

  int itemCount() const { return static_cast<int>(strings.size()); }
  // The item whose row and text cover the local point, or -1.
  int itemAt(Point local) const;

  std::vector<std::string> strings;
  std::uint16_t value = 0;
  int sel = 0;  // the current item

 protected:
  // Draws every item as `icon` with `marker` in its middle when marked.
  void drawBox(std::string_view icon, std::uint8_t marker);
  int column(int item) const;
  int row(int item) const { return size.y > 0 ? item % size.y : 0; }

 private:
  void moveSel(int to);
};

class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;
  void draw() override;
  bool mark(int item) const override { return item == value; }
  void press(int item) override { value = static_cast<std::uint16_t>(item); }
  void movedTo(int item) override { value = static_cast<std::uint16_t>(item); }
  void setData(const DialogRecord& record, std::size_t& at) override;
};

class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;
  void draw() override;
  bool mark(int item) const override;
  void press(int item) override;
};

}  // namespace nokturn::toolkit
