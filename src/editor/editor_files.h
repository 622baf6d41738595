// Loading an editor from a file and saving it back with a backup (system/text_file.h says how a
// save keeps the contents last saved); what fails is told through the editor dialog.
#pragma once

#include <string>

namespace nokturn::editor {

class EditorCore;

// Loads the file into the editor: the read error or the out-of-memory message through the editor
// dialog on failure, which leaves the text empty and the editor invalid; on success the cursor
// stands at the start and the text is not modified.
bool LoadEditorFile(EditorCore& editor, const std::string& fullName);
// Saves the editor's text (backup as its context's options say); the create or write error through the
// editor dialog on failure, which leaves the editor modified. Success clears the modified flag.
bool SaveEditorFile(EditorCore& editor, const std::string& fullName);

}  // namespace nokturn::editor
