/*
 * Builds a window whose scroll bars and indicator sit on the frame and report on the FileEditor
 * inside, and asks that editor whether it is the clipboard to choose the title and the way of
 * closing.
 */
#include "editor/editor_window.h"

#include "editor/indicator.h"

namespace nokturn::editor {

using namespace toolkit;

EditorWindow::EditorWindow(const Rect& bounds, const std::string& fileName, int aNumber, EditorContext& context)
    : Window(bounds, std::string(), aNumber) {
  const int w = size.x;
  const int h = size.y;
  hScrollBar = new ScrollBar(Rect(18, h - 1, w - 2, h));
  hScrollBar->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  insertFrameView(hScrollBar);
  vScrollBar = new ScrollBar(Rect(w - 1, 1, w, h - 1));
  vScrollBar->growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
  insertFrameView(vScrollBar);
  indicator = new Indicator(Rect(2, h - 1, 16, h));
  insertFrameView(indicator);
  // Made after the bars and the indicator because the editor's constructor already writes to them
  // through trackCursor.
  editor = new FileEditor(getInterior(), hScrollBar, vScrollBar, indicator, fileName, context);
  insert(editor);
  editor->select();
}

const std::string& EditorWindow::getTitle() const {
  // Static, because the returned reference must outlive the call.
  static const std::string clipboardTitle = "Clipboard";
  static const std::string none;
  return editor != nullptr && editor->isClipboard() ? clipboardTitle : none;
}

void EditorWindow::close() {
  if (editor->isClipboard())
    hide();
  else
    Window::close();
}

}  // namespace nokturn::editor
