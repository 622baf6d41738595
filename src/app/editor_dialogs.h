// The program's editor dialog: the editors' standard boxes and dialogs, and the out-of-memory
// message also sets the application's reportAborted, so that a report that fills its window
// stops there.
#pragma once

#include <cstdint>

#include "editor/editor_dialog.h"

namespace nokturn::app {

class MinimaApp;

std::uint16_t ShowEditorDialog(MinimaApp& app, editor::EditorDialogRequest& request);

// Gives the application's editor context ShowEditorDialog for the editors' questions and
// messages, and the toolkit's critical-error prompt for the printer, both shown in `app`.
void InstallEditorDialogs(MinimaApp& app);

}  // namespace nokturn::app
