// Loading an editor from a file and saving it back with a backup.
//
// Saving never puts the contents last saved at risk: the text goes into a new file beside the
// old one first (same directory, the old file's permissions, and its owner and group where the
// process may give them); only when it is completely written and flushed does the old file become
// the backup (NOC.TXT -> NOC.BAK, a name without an extension gets .BAK added; an older backup is
// deleted first) and the new file take its name. Whatever fails, the old contents stay under the
// file's own name or under the .BAK name, the new file's leftovers are removed, and the editor
// stays modified.
//
// A symbolic link is followed to the file it leads to, which is saved as above, its backup beside
// it; the links stay. A file with several hard links is written in place, after its old contents
// have been copied to the backup, so that every name shows the new text.
#pragma once

#include <string>
#include <string_view>

namespace nokturn::editor {

class EditorCore;

// The name expanded to a full path against the current directory.
std::string FullPath(const std::string& name);
// The backup's name: the extension of the last path component replaced by ".BAK", or ".BAK"
// added when it has none.
std::string BackupName(const std::string& name);

enum class LoadResult { Ok, ReadError, TooLarge };
// Reads a regular file of at most kMaxEditorSize bytes.
LoadResult ReadTextFile(const std::string& path, std::string& text);

enum class SaveResult { Ok, CreateError, WriteError };
// How a save ended: `error` is the errno of the step that failed, 0 when there is none to tell.
struct SaveStatus {
  SaveResult result = SaveResult::Ok;
  int error = 0;
};
// Writes the two pieces one after the other as the file `name` (a symbolic link: the file it
// leads to), with a backup when asked.
SaveStatus WriteTextFile(const std::string& name, std::string_view first, std::string_view second,
                         bool makeBackup);

// Loads the file into the editor: the read error or the out-of-memory message through the editor
// dialog on failure, which leaves the text empty and the editor invalid; on success the cursor
// stands at the start and the text is not modified.
bool LoadEditorFile(EditorCore& editor, const std::string& fullName);
// Saves the editor's text (backup as editorOptions says); the create or write error through the
// editor dialog on failure. Success clears the modified flag.
bool SaveEditorFile(EditorCore& editor, const std::string& fullName);

}  // namespace nokturn::editor
