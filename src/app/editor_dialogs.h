// The program's editor dialog: the editors' standard boxes and dialogs, and the out-of-memory
// message also sets reportAborted, so that a report that fills its window stops there.
#pragma once

#include <cstdint>

#include "editor/editor_dialog.h"

namespace nokturn::app {

std::uint16_t ShowEditorDialog(editor::EditorDialogRequest& request);

// Installs ShowEditorDialog for the editors' questions and messages, and the toolkit's
// critical-error prompt for the printer.
void InstallEditorDialogs();

}  // namespace nokturn::app
