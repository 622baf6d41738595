/*
 * Moves text between a file and an editor's buffer, and turns file errors into requests to the
 * context's dialog. A failed load costs the editor its old text and its validity; a failed save
 * leaves the modified flag as it was.
 */
#include "editor/editor_files.h"

#include "editor/editor_context.h"
#include "editor/editor_core.h"
#include "editor/editor_dialog.h"
#include "editor/editor_options.h"
#include "editor/gap_buffer.h"
#include "system/text_file.h"

namespace nokturn::editor {

namespace {

void Tell(const EditorCore& editor, EditorDialogKind kind, const std::string& fileName, int error = 0) {
  EditorDialogRequest request;
  request.kind = kind;
  request.fileName = fileName;
  request.error = error;
  editor.context().ask(request);
}

}  // namespace

bool LoadEditorFile(EditorCore& editor, const std::string& fullName) {
  std::string text;
  system::LoadResult result = system::ReadTextFile(fullName, kMaxEditorSize, text);
  bool ok = false;
  if (result == system::LoadResult::ReadError) {
    Tell(editor, EditorDialogKind::ReadError, fullName);
  } else if (result == system::LoadResult::TooLarge) {
    Tell(editor, EditorDialogKind::OutOfMemory, {});
  } else {
    // setText shows the out-of-memory message itself, so a false here needs no Tell.
    ok = editor.setText(text);
  }
  if (!ok) {
    editor.setText({});
    editor.isValid = false;
  }
  return ok;
}

bool SaveEditorFile(EditorCore& editor, const std::string& fullName) {
  const GapBuffer* buffer = editor.buffer();
  // Without a buffer the save fails with no message.
  if (!buffer) return false;
  // The text goes as the two pieces around the gap, without a joined copy. The initial options
  // give 0x0104 & 0x0100, nonzero, so a backup is requested.
  const system::SaveStatus status = system::WriteTextFile(fullName, buffer->before(), buffer->after(),
                                                          (editor.context().options & efBackupFiles) != 0);
  if (status.result != system::SaveResult::Ok) {
    Tell(
        editor,
        status.result == system::SaveResult::CreateError ? EditorDialogKind::CreateError : EditorDialogKind::WriteError,
        fullName, status.error);
    return false;
  }
  editor.modified = false;
  return true;
}

}  // namespace nokturn::editor
