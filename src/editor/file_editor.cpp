/*
 * Adds a file name to Editor and uses it to load the text at construction, to save it and to serve
 * the save and print commands.
 */
#include "editor/file_editor.h"

#include "editor/editor_context.h"
#include "editor/editor_dialog.h"
#include "editor/editor_files.h"
#include "editor/printer.h"
#include "system/paths.h"
#include "toolkit/views/window.h"

namespace nokturn::editor {

using namespace toolkit;

FileEditor::FileEditor(const Rect& bounds, ScrollBar* h, ScrollBar* v, Indicator* ind, const std::string& name,
                       EditorContext& context)
    : Editor(bounds, h, v, ind, context), fileName(system::FullPath(name)) {
  // Loading needs the buffer, so it is skipped when the base constructor left the editor invalid.
  if (isValid && !fileName.empty()) LoadEditorFile(*this, fileName);
}

bool FileEditor::save() { return fileName.empty() ? saveAs() : saveFile(); }

bool FileEditor::saveAs() {
  EditorDialogRequest request;
  request.kind = EditorDialogKind::SaveAs;
  request.fileName = fileName;
  if (ask(request) == cmCancel || request.fileName.empty()) return false;
  fileName = system::FullPath(request.fileName);
  return saveFile();
}

bool FileEditor::saveFile() {
  bool ok = SaveEditorFile(*this, fileName);
  // Refreshes the indicator, which shows the modified flag that a successful save has just
  // cleared.
  trackCursor();
  return ok;
}

void FileEditor::printText() {
  PrinterJob job(context().printerPrompt);
  print(job);
}

void FileEditor::handleEvent(Event& event) {
  Editor::handleEvent(event);
  // Commands that Editor has carried out are cleared by now and no longer count as evCommand.
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmSave:
      save();
      break;
    case cmSaveAs:
      saveAs();
      break;
    case cmEditorPrint:
      printText();
      break;
    default:
      return;
  }
  clearEvent(event);
}

}  // namespace nokturn::editor
