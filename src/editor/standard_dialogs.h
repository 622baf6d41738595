// The find and replace dialogs, and the editor dialog made of the toolkit's boxes.
//
// Find: "Find", 38 by 12, centred; its data is {text to find, options}. Replace: "Replace",
// 40 by 16, centred; its data is {text to find, new text, options}. The check boxes show and
// set their bits of the options; the other bits pass through unchanged. The input lines take 80
// characters and keep their histories (10 for the text to find, 11 for the new text).
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_dialog.h"
#include "toolkit/views/dialog.h"
#include "toolkit/views/program.h"

namespace nokturn::editor {

inline constexpr std::uint8_t kFindHistory = 10;
inline constexpr std::uint8_t kReplaceHistory = 11;
inline constexpr std::uint8_t kSaveAsHistory = 101;

toolkit::Dialog* MakeFindDialog();
toolkit::Dialog* MakeReplaceDialog();

// Answers every editor question with the toolkit's boxes in the program's desktop: error boxes
// with O~K~ for the messages, the file dialog "Save file as" (history 101) for Save As, the two
// dialogs above, and the replace question as an information box with Yes, No and Cancel placed
// by ReplacePromptRect.
std::uint16_t StandardEditorDialog(toolkit::Program& app, EditorDialogRequest& request);

// The printer's critical-error prompt with the toolkit's box: "Printer not ready", Retry or
// Cancel. True for Retry.
bool StandardPrinterErrorPrompt(toolkit::Program& app, const std::string& destination);

}  // namespace nokturn::editor
