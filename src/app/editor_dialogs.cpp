/*
 * Connects the editors' questions and the printer prompt to boxes shown in the running
 * application, by way of callbacks in its editor context.
 */
#include "app/editor_dialogs.h"

#include "app/minima_app.h"
#include "editor/printer.h"
#include "editor/standard_dialogs.h"

namespace nokturn::app {

std::uint16_t ShowEditorDialog(MinimaApp& app, editor::EditorDialogRequest& request) {
  if (request.kind == editor::EditorDialogKind::OutOfMemory) app.reportAborted = true;
  return editor::StandardEditorDialog(app, request);
}

void InstallEditorDialogs(MinimaApp& app) {
  editor::EditorContext& context = app.editorContext();
  // Holds `app` by reference, so ~MinimaApp empties both callbacks before it goes.
  context.dialog = [&app](editor::EditorDialogRequest& request) { return ShowEditorDialog(app, request); };
  context.printerPrompt = [&app](const std::string& destination) {
    return editor::StandardPrinterErrorPrompt(app, destination);
  };
}

}  // namespace nokturn::app
