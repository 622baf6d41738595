// The program's data files: the catalog, the help text and the star notes. A build keeps them
// beside the programs, an install in its data directory; both programs find them this way.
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

// Where an install puts the data files of programs in `programDir`, ending with "/":
// PREFIX/share/nokturn/ for programs in PREFIX/bin/, the same way from the programs' directory
// as the build was set up to install (so a moved install finds its data too). Empty for an
// empty `programDir`.
std::string InstalledDataDir(const std::string& programDir);

// A data file by name: in `programDir` in any letter case, else in the installed data
// directory the same way; else `programDir` + `name`, which the caller finds missing.
std::string FindProgramFile(const std::string& programDir, const std::string& name);

}  // namespace nokturn::system
