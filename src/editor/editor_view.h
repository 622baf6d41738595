// Editor: the view of an EditorCore. It draws the text (tabs to the next multiple of 8, the
// selection, scrolled by `delta`), keeps the cursor in view, the scroll bars and the indicator in
// step, and handles the editing keys, the mouse and the editing commands:
//  - a typed character (32 to 255) or a tab goes into the text;
//  - the keys of the editing table (editor_view.cpp), with Shift and a cursor key extending the selection;
//  - after Ctrl+Q or Ctrl+K the next key is looked up in that prefix's table, control letters and
//    small letters counted as the capital letter; a key not in it is handled as an ordinary key;
//  - a click places the cursor, dragging selects (scrolling when the mouse leaves the view), a
//    double click selects whole lines, the wheel and the scroll bars scroll;
//  - cmCut, cmCopy, cmPaste, cmUndo, cmClear, cmFind, cmReplace and cmSearchAgain.
// While it is focused it keeps the editing commands enabled as they apply; losing the focus
// disables them all.
#pragma once

#include <cstdint>

#include "editor/editor_core.h"
#include "toolkit/base/commands.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/views/view.h"

namespace nokturn::editor {

class Indicator;

// The editing commands: a focused editor enables those that apply, and disables them all when it
// loses the focus.
inline const toolkit::CommandSet kEditingCommands{
    toolkit::cmUndo, toolkit::cmCut,     toolkit::cmCopy,        toolkit::cmPaste, toolkit::cmClear,
    toolkit::cmFind, toolkit::cmReplace, toolkit::cmSearchAgain, toolkit::cmSave,  toolkit::cmSaveAs};

class Editor : public toolkit::View, public EditorCore {
 public:
  Editor(const toolkit::Rect& bounds, toolkit::ScrollBar* hScrollBar, toolkit::ScrollBar* vScrollBar,
         Indicator* indicator, EditorContext& context);

  void draw() override;
  void handleEvent(toolkit::Event& event) override;
  void setState(std::uint16_t flag, bool enable) override;
  void changeBounds(const toolkit::Rect& bounds) override;
  // The editor is usable when it got its buffer (and its file); it never refuses to close.
  bool valid(std::uint16_t command) override;

  // Enables and disables the editing commands for this editor's state.
  virtual void updateCommands();
  // Scrolls so that the cursor is in view, and brings the scroll bars and the indicator up to date.
  void trackCursor();
  // Scrolls to (column, line), kept inside the text.
  void scrollTo(int column, int line);

  toolkit::Point delta;  // column and line shown at the top left
  toolkit::ScrollBar* hScrollBar;
  toolkit::ScrollBar* vScrollBar;
  Indicator* indicator;

  // The prefix key waiting for its second key.
  enum class Prefix : std::uint8_t { None, CtrlQ, CtrlK };
  Prefix prefix = Prefix::None;
  enum class Action : std::uint8_t;  // what a key does

 protected:
  int pageLines() const override;
  toolkit::Point cursorOnScreen() const override;
  void changed() override;
  // Carries out an editing command; false when it is not one of the editor's.
  virtual bool doCommand(std::uint16_t command);

 private:
  bool doAction(Action action, bool extend);
  bool handleKey(const toolkit::KeyEvent& key);
  void handleMouse(toolkit::Event& event);
  std::size_t positionAt(toolkit::Point local) const;
  // The highest column the view may start at: the scroll range covers at least 256 columns and
  // the cursor's column.
  int lastLeftColumn() const;
  void updateScrollBars(int maxColumn);
  bool updating_ = false;
};

}  // namespace nokturn::editor
