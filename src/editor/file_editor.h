// FileEditor: an Editor with a file name. A non-empty name is expanded to a full path and the file
// loaded when the editor is made (a failure leaves it invalid, and the shell discards its window);
// an empty name is an untitled editor. It serves cmSave (Save As when untitled), cmSaveAs and
// cmEditorPrint.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_view.h"

namespace nokturn::editor {

// Prints the focused editor's text.
inline constexpr std::uint16_t cmEditorPrint = 101;

class FileEditor : public Editor {
 public:
  FileEditor(const toolkit::Rect& bounds, toolkit::ScrollBar* hScrollBar, toolkit::ScrollBar* vScrollBar,
             Indicator* indicator, const std::string& fileName, EditorContext& context);

  void handleEvent(toolkit::Event& event) override;

  bool save();    // saveAs() when untitled
  bool saveAs();  // asks for a name through the editor dialog
  bool saveFile();
  void printText();  // to the printer (NOKTURN_PRINTER), with the context's prompt

  std::string fileName;  // full path, or empty
};

}  // namespace nokturn::editor
