/*
 * Answers an editor request with a box or dialog chosen by the request's kind, and hands the
 * user's answer back to the editor as a command code.
 */
#include "app/editor_messages.h"

#include <string>
#include <variant>

#include "app/minima_app.h"
#include "toolkit/commands.h"
#include "toolkit/file_dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/program.h"

namespace nokturn::app {

using namespace toolkit;
using editor::EditorDialogKind;

namespace {

// The history list of the file dialog of Save As.
inline constexpr std::uint8_t kSaveAsHistory = 101;

// Returns cmOK with the chosen name in request.fileName, or cmCancel with that name untouched.
std::uint16_t AskSaveAs(editor::EditorDialogRequest& request) {
  Program* program = Program::application;
  if (program == nullptr) return cmCancel;
  DialogRecord record{request.fileName};
  auto* dialog = new FileDialog("*.*", "Save file as", "~N~ame", fdOKButton, kSaveAsHistory);
  const std::uint16_t result = program->executeDialog(dialog, &record);
  if (result == cmCancel) return cmCancel;
  // std::get_if gives null for a field that is not a string, so an empty record, another type and
  // an empty name all end as a cancel.
  const auto* name = record.empty() ? nullptr : std::get_if<std::string>(&record.front());
  if (name == nullptr || name->empty()) return cmCancel;
  request.fileName = *name;
  return cmOK;
}

}  // namespace

std::uint16_t ShowEditorDialog(editor::EditorDialogRequest& request) {
  switch (request.kind) {
    case EditorDialogKind::OutOfMemory:
      reportAborted = true;
      return MessageBox(editor::OutOfMemoryText(), mfError | mfOKButton);
    case EditorDialogKind::ReadError:
    case EditorDialogKind::WriteError:
    case EditorDialogKind::CreateError:
      return MessageBox(editor::FileErrorText(request.kind, request.fileName), mfError | mfOKButton);
    case EditorDialogKind::SaveAs: return AskSaveAs(request);
    case EditorDialogKind::SearchFailed: return MessageBox(editor::kSearchFailedText, mfError | mfOKButton);
    case EditorDialogKind::ReplacePrompt: {
      Program* program = Program::application;
      if (program == nullptr) return cmCancel;
      // The box is placed from the desktop's bounds and the cursor, which is why this question
      // needs a running application.
      const Rect bounds = editor::ReplacePromptRect(program->desktop()->getBounds(), request.cursor);
      return MessageBoxRect(bounds, editor::kReplacePromptText, mfYesNoCancel | mfInformation);
    }
    case EditorDialogKind::Find:
    case EditorDialogKind::Replace: return cmCancel;
  }
  // Reached for a kind with no case above, such as a value added to the enumeration later.
  return cmCancel;
}

}  // namespace nokturn::app
