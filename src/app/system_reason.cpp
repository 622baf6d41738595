/*
 * Maps the errno of a failed file operation to a short Czech reason, grouping codes that mean the
 * same to the user.
 */
#include "app/system_reason.h"

#include <cerrno>

#include "text/code_page.h"

namespace nokturn::app {

using text::operator""_k;

std::string SystemReason(int error, std::string_view otherwise) {
  switch (error) {
    case ENOENT:
    // A path that runs through a plain file as if it were a directory leads to nothing, so it
    // reads as not found.
    case ENOTDIR:
      return std::string("nenalezen"_k);
    case EISDIR:
      return std::string("je adresář"_k);
    case EACCES:
    case EPERM:
      return std::string("přístup odepřen"_k);
    case ELOOP:
      return std::string("příliš mnoho symbolických odkazů"_k);
    case ENOSPC:
      return std::string("disk je plný"_k);
    case EDQUOT:
      return std::string("překročena kvóta disku"_k);
    case EFBIG:
      return std::string("soubor by byl příliš velký"_k);
    case EROFS:
      return std::string("systém souborů jen pro čtení"_k);
    default:
      // EIO, for one, ends here: TellSettingsLoad then shows "nelze přečíst", TellSettingsSave
      // "nelze zapsat".
      return std::string(otherwise);
  }
}

}  // namespace nokturn::app
