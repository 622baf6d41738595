// Reading a file whole and saving one with a backup.
//
// Saving never puts the contents last saved at risk: the text goes into a new file beside the
// old one first (same directory, the old file's permissions, and its owner and group where the
// process may give them); only when it is completely written and flushed does the old file become
// the backup (NOC.TXT -> NOC.BAK, a name without an extension gets .BAK added; an older backup is
// deleted first) and the new file take its name. Whatever fails, the old contents stay under the
// file's own name or under the .BAK name, and the new file's leftovers are removed.
//
// A symbolic link is followed to the file it leads to, which is saved as above, its backup beside
// it; the links stay. A file with several hard links is written in place, after its old contents
// have been copied to the backup, so that every name shows the new text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nokturn::system {

// The backup's name: the extension of the last path component replaced by ".BAK", or ".BAK"
// added when it has none.
std::string BackupName(const std::string& name);

enum class LoadResult { Ok, ReadError, TooLarge };
// Reads a regular file of at most `limit` bytes.
LoadResult ReadTextFile(const std::string& path, std::size_t limit, std::string& text);

enum class SaveResult { Ok, CreateError, WriteError };
// How a save ended: `error` is the errno of the step that failed, 0 when there is none to tell.
struct SaveStatus {
  SaveResult result = SaveResult::Ok;
  int error = 0;
};
// Writes the two pieces one after the other as the file `name` (a symbolic link: the file it
// leads to), with a backup when asked.
SaveStatus WriteTextFile(const std::string& name, std::string_view first, std::string_view second, bool makeBackup);

}  // namespace nokturn::system
