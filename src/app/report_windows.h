// The windows of the shell. Every text the program shows lives in an editor window on the desktop:
//  - report windows, over the desktop's whole extent, untitled, into which the reports write;
//  - view windows (ViewWindow) for the help text, the star notes and the catalog, inset in the
//    desktop, in which the text can be read, searched, copied and saved but not changed by typing;
//  - the hidden clipboard window, made with the application, whose editor is the clipboard
//    through which report text travels into its window.
// Each window gets the next number of MinimaApp::windowCounter; opening one enables cmCascade,
// cmPrint and cmCloseAll.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_commands.h"
#include "editor/editor_window.h"
#include "toolkit/base/commands.h"
#include "toolkit/base/event.h"
#include "toolkit/base/geometry.h"

namespace nokturn::app {

class MinimaApp;

inline constexpr std::size_t kMaxWindowFileName = 79;

// The commands that need a window; opening one enables them.
inline const toolkit::CommandSet kWindowCommands = {toolkit::cmCascade, cmPrint, cmCloseAll};

// An editor window that drops, before its own handling, every key with a character code (typing,
// Backspace, Enter, Tab, Esc, the control letters), Delete and Shift+Insert, and the commands
// cmCut, cmPaste, cmClear, cmReplace and cmSearchAgain. Cursor keys, function keys, Ctrl+Insert,
// Shift+Delete, Ctrl+Delete, the mouse and the other commands go on as usual.
// While its editor is focused those five commands stay disabled: their menu items are dimmed,
// and the menu bar leaves Shift+Delete and Ctrl+Delete to the editor, which cuts and clears the
// selection with them itself (as commands they would be dropped).
class ViewWindow : public editor::EditorWindow {
 public:
  ViewWindow(const toolkit::Rect& bounds, const std::string& path, int number, editor::EditorContext& context);
  void handleEvent(toolkit::Event& event) override;
  void setState(std::uint16_t flag, bool enable) override;

  // Whether the filter drops the event.
  static bool Drops(const toolkit::Event& event);

 private:
  void keepChangesDisabled();
};

// The view window's place in a desktop of extent `desktop`: less 2 columns on the left, 1 row at
// the top, 3 columns on the right and 1 row at the bottom.
toolkit::Rect ViewWindowBounds(const toolkit::Rect& desktop);

// A new editor window over the whole desktop for `fileName` (empty: untitled; cut to 79
// characters), hidden unless `visible`, inserted into the desktop (a visible one becomes the
// focused window). nullptr when the insertion refused it.
editor::EditorWindow* OpenReportWindow(MinimaApp& app, std::string_view fileName, bool visible);

// A view window of the file at `path`; nullptr when the file could not be loaded (the editor has
// shown its read error) or the window was refused.
ViewWindow* OpenViewWindow(MinimaApp& app, const std::string& path);

// The window-related steps of the application's construction: the program's editor dialog and
// printer prompt given to its editor context, then the hidden clipboard window made (its editor
// the context's clipboard, without undo).
// Making it enables cmCascade, cmPrint and cmCloseAll; the application disables them after.
editor::EditorWindow* MakeClipboardWindow(MinimaApp& app);

}  // namespace nokturn::app
