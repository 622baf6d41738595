// EditorContext: what the editors of a run share. One clipboard and one set of search options
// and texts for all of them, the dialog through which they ask and tell, and the printer's
// prompt. Every editor is made over one and uses it as long as it lives, so the context must
// outlive its editors: the full-screen program keeps one for the whole run, over each
// application object that "Zavři všechny" makes anew.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_dialog.h"
#include "editor/editor_options.h"
#include "editor/printer.h"
#include "toolkit/base/commands.h"

namespace nokturn::editor {

class EditorCore;

struct EditorContext {
  // The clipboard editor, or nullptr. Its selection is the clipboard's content; it has no undo
  // and is never modified. It forgets itself here when it is destroyed.
  EditorCore* clipboard = nullptr;
  std::uint16_t options = kInitialEditorOptions;  // the ef bits
  std::string findText;                           // Kamenický bytes, at most kMaxSearchText
  std::string replaceText;                        // likewise
  // Without a dialog every question is answered cmCancel and every message is dropped; without
  // a prompt every printer failure cancels the job.
  EditorDialog dialog;
  PrinterErrorPrompt printerPrompt;

  std::uint16_t ask(EditorDialogRequest& request) const { return dialog ? dialog(request) : toolkit::cmCancel; }
};

}  // namespace nokturn::editor
