// The program's editor dialog: how the editors' messages and questions reach the user. Out of
// memory, the file errors and a failed search are error boxes with an OK button; out of memory
// also sets reportAborted, so a report that fills its window stops there. Save As is the file
// dialog "Save file as" with history list 101; the replace question a Yes/No/Cancel box placed
// clear of the cursor. Find and Replace are answered cmCancel until their dialogs exist.
#pragma once

#include <cstdint>

#include "editor/editor_dialog.h"

namespace nokturn::app {

std::uint16_t ShowEditorDialog(editor::EditorDialogRequest& request);

}  // namespace nokturn::app
