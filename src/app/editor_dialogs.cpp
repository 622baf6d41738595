#include "app/editor_dialogs.h"

#include "app/minima_app.h"
#include "editor/printer.h"
#include "editor/standard_dialogs.h"

namespace nokturn::app {

std::uint16_t ShowEditorDialog(editor::EditorDialogRequest& request) {
  if (request.kind == editor::EditorDialogKind::OutOfMemory) reportAborted = true;
  return editor::StandardEditorDialog(request);
}

void InstallEditorDialogs() {
  editor::SetEditorDialog(ShowEditorDialog);
  editor::SetPrinterErrorPrompt(editor::StandardPrinterErrorPrompt);
}

}  // namespace nokturn::app
