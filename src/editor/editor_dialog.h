// The editor dialog: the one routine through which every editor message and question reaches the
// user. The editors' EditorContext holds it; the application gives its own (message boxes, the
// file dialog, the find and replace dialogs).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/base/commands.h"
#include "toolkit/base/geometry.h"

namespace nokturn::editor {

enum class EditorDialogKind {
  OutOfMemory,    // "Není dostatek paměti" (see OutOfMemoryText)
  ReadError,      // fileName: the full name
  WriteError,     // fileName
  CreateError,    // fileName
  SaveAs,         // fileName in and out; answers cmCancel or cmOK
  Find,           // findText and options in and out; cmCancel or cmOK
  Replace,        // findText, replaceText and options in and out; cmCancel or cmOK
  SearchFailed,   // "Search string not found."
  ReplacePrompt,  // cursor: the editor's cursor on the screen; cmYes, cmNo or cmCancel
};

struct EditorDialogRequest {
  EditorDialogKind kind = EditorDialogKind::OutOfMemory;
  std::string fileName;
  std::string findText;
  std::string replaceText;
  std::uint16_t options = 0;
  toolkit::Point cursor;
  int error = 0;  // WriteError, CreateError: the errno that says why, 0 when unknown
};

using EditorDialog = std::function<std::uint16_t(EditorDialogRequest&)>;

// The texts the dialog shows, as Kamenický bytes. The out-of-memory text starts with a line
// break and the centring byte 3; the file messages name the file and, on a row of their own, the
// reason that the errno `error` gives (none for 0), the name shortened from the left with "..."
// where the whole would not stand in a message box.
std::string OutOfMemoryText();
std::string FileErrorText(EditorDialogKind kind, const std::string& fileName, int error);
inline constexpr const char* kSearchFailedText = "Search string not found.";
inline constexpr const char* kReplacePromptText = "Replace this occurence?";

// Where the replace question box goes: 40 by 7, centred across the desktop with its top on the
// desktop's second row; moved down, so that its last row is two rows above the desktop's last
// row, when the cursor is on a row no lower than two rows below the box's last row. `desktop` and
// `cursor` are screen coordinates; the result is in the desktop's own coordinates.
toolkit::Rect ReplacePromptRect(const toolkit::Rect& desktop, toolkit::Point cursor);

}  // namespace nokturn::editor
