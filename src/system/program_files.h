// Files beside the program's own binary: the catalog, the help text and the star notes. Both
// programs find their data files this way.
#pragma once

#include <string>

namespace nokturn::system {

// The directory of the running executable (from /proc/self/exe), ending with "/". Empty when the
// system does not tell.
std::string ProgramDir();

// `path` itself when a file of that name exists or its directory cannot be read; otherwise the
// path of the entry of the same directory whose name equals the last component of `path` apart
// from the case of the letters a-z (the lowest in byte order when several do), or `path`
// unchanged when there is none. File names of the program directory are looked up this way,
// since the full-screen program's command line upper-cases them.
std::string FindFileIgnoringCase(const std::string& path);

}  // namespace nokturn::system
