// Loading an editor from a file and saving it back with a backup.
//
// Saving never puts the contents last saved at risk: the text goes into a new file beside the
// old one first (same directory, the old file's permissions); only when it is completely written
// and flushed does the old file become the backup (NOC.TXT -> NOC.BAK, a name without an
// extension gets .BAK added; an older backup is deleted first) and the new file take its name.
// Whatever fails, the old contents stay under the file's own name or under the .BAK name, the
// new file's leftovers are removed, and the editor stays modified.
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
// Writes the two pieces one after the other under `path`, with a backup when asked.
SaveResult WriteTextFile(const std::string& path, std::string_view first, std::string_view second,
                         bool makeBackup);

// Loads the file into the editor: the read error or the out-of-memory message through the editor
// dialog on failure, which leaves the text empty and the editor invalid; on success the cursor
// stands at the start and the text is not modified.
bool LoadEditorFile(EditorCore& editor, const std::string& fullName);
// Saves the editor's text (backup as editorOptions says); the create or write error through the
// editor dialog on failure. Success clears the modified flag.
bool SaveEditorFile(EditorCore& editor, const std::string& fullName);

}  // namespace nokturn::editor
