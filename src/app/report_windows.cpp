/*
 * Makes the editor windows of the program, numbers them from the application's counter and enables
 * the commands that need a window. View windows add a filter in front of the editor's event
 * handling and disable the changing commands again after each event or state change. The hidden
 * window's editor becomes the clipboard in the shared editor context.
 */
#include "app/report_windows.h"

#include "app/app_commands.h"
#include "app/editor_dialogs.h"
#include "app/minima_app.h"
#include "toolkit/base/commands.h"
#include "toolkit/base/keys.h"

namespace nokturn::app {

using namespace toolkit;

namespace {

// The commands a view window drops.
const CommandSet kDroppedCommands = {cmCut, cmPaste, cmClear, cmReplace, cmSearchAgain};

}  // namespace

Rect ViewWindowBounds(const Rect& desktop) {
  // A desktop from (0,0) to (80,23) gives a window from (2,1) to (77,22).
  return Rect(desktop.a.x + 2, desktop.a.y + 1, desktop.b.x - 3, desktop.b.y - 1);
}

ViewWindow::ViewWindow(const Rect& bounds, const std::string& path, int aNumber, editor::EditorContext& context)
    : EditorWindow(bounds, path, aNumber, context) {}

bool ViewWindow::Drops(const Event& event) {
  if (event.what == evKeyDown) {
    const KeyCode key = event.keyDown.keyCode;
    // Delete and Shift+Insert are named by key code, so they are caught even when they carry no
    // character code.
    return event.keyDown.charCode() != 0 || key == kbDel || key == kbShiftIns;
  }
  return event.what == evCommand && kDroppedCommands.has(event.message.command);
}

void ViewWindow::handleEvent(Event& event) {
  if (Drops(event)) return;
  EditorWindow::handleEvent(event);
  // The base class may have enabled the commands again while handling the event, so this has to
  // come after it.
  keepChangesDisabled();
}

void ViewWindow::setState(std::uint16_t flag, bool enable) {
  EditorWindow::setState(flag, enable);
  keepChangesDisabled();
}

void ViewWindow::keepChangesDisabled() {
  Program* app = program();
  // Without the focus test a view window in the background would disable these commands for the
  // window being edited.
  if (app != nullptr && editor != nullptr && editor->getState(sfFocused)) app->disableCommands(kDroppedCommands);
}

editor::EditorWindow* OpenReportWindow(MinimaApp& app, std::string_view fileName, bool visible) {
  const std::string name(fileName.substr(0, kMaxWindowFileName));
  // Counted before the insertion, so a refused window still uses up its number.
  ++app.windowCounter;
  auto* window = new editor::EditorWindow(app.desktop()->getExtent(), name, app.windowCounter, app.editorContext());
  if (!visible) window->hide();
  auto* inserted = static_cast<editor::EditorWindow*>(app.insertWindow(window));
  app.enableCommands(kWindowCommands);
  return inserted;
}

ViewWindow* OpenViewWindow(MinimaApp& app, const std::string& path) {
  ++app.windowCounter;
  auto* window =
      new ViewWindow(ViewWindowBounds(app.desktop()->getExtent()), path, app.windowCounter, app.editorContext());
  auto* inserted = static_cast<ViewWindow*>(app.insertWindow(window));
  app.enableCommands(kWindowCommands);
  return inserted;
}

editor::EditorWindow* MakeClipboardWindow(MinimaApp& app) {
  InstallEditorDialogs(app);
  editor::EditorWindow* window = OpenReportWindow(app, "", false);
  if (window != nullptr) {
    // The editor context outlives the application object, so each new application must put its own
    // clipboard editor here.
    app.editorContext().clipboard = window->editor;
    window->editor->canUndo = false;
  }
  return window;
}

}  // namespace nokturn::app
