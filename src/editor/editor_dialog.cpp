#include "editor/editor_dialog.h"

#include <utility>

#include "font/code_page.h"

namespace nokturn::editor {

using font::operator""_k;

namespace {
EditorDialog& Installed() {
  static EditorDialog dialog;
  return dialog;
}
}  // namespace

void SetEditorDialog(EditorDialog dialog) { Installed() = std::move(dialog); }

std::uint16_t AskEditorDialog(EditorDialogRequest& request) {
  if (!Installed()) return toolkit::cmCancel;
  return Installed()(request);
}

std::string OutOfMemoryText() { return std::string("\r\x03") + std::string("Není dostatek paměti"_k); }

std::string FileErrorText(EditorDialogKind kind, const std::string& fileName) {
  switch (kind) {
    case EditorDialogKind::ReadError:
      return "Error reading file " + fileName + ".";
    case EditorDialogKind::WriteError:
      return "Error writing file " + fileName + ".";
    case EditorDialogKind::CreateError:
      return "Error creating file " + fileName + ".";
    default:
      return {};
  }
}

toolkit::Rect ReplacePromptRect(const toolkit::Rect& desktop, toolkit::Point cursor) {
  toolkit::Rect r(0, 1, 40, 8);
  r.move((desktop.width() - r.b.x) / 2, 0);
  int lastRowOnScreen = desktop.a.y + r.b.y - 1;
  if (cursor.y <= lastRowOnScreen + 2) r.move(0, desktop.height() - r.b.y - 2);
  return r;
}

}  // namespace nokturn::editor
