// EditorWindow: a numbered window around a FileEditor, with the editor's horizontal scroll bar
// (18, H-1, W-2, H), vertical scroll bar (W-1, 1, W, H-1) and indicator (2, H-1, 16, H) on its
// frame, all three shown only while the window is active. The frame has no title, except
// "Clipboard" on the clipboard's window. Closing never asks; the clipboard's window only hides.
#pragma once

#include <string>

#include "editor/file_editor.h"
#include "toolkit/views/window.h"

namespace nokturn::editor {

class EditorWindow : public toolkit::Window {
 public:
  EditorWindow(const toolkit::Rect& bounds, const std::string& fileName, int number, EditorContext& context);

  const std::string& getTitle() const override;
  void close() override;

  FileEditor* editor;
  toolkit::ScrollBar* hScrollBar;
  toolkit::ScrollBar* vScrollBar;
  Indicator* indicator;
};

}  // namespace nokturn::editor
