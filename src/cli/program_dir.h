// Files beside the batch tool's own binary.
//
// ProgramDir: the directory of /proc/self/exe, ending with "/"; empty when the system does not
//   tell.
// FindFileIgnoringCase: `directory` + `name` when that file exists; otherwise the entry of
//   `directory` whose name equals `name` apart from the case of a-z (the lowest in byte order when
//   several do); otherwise `directory` + `name` unchanged.
#pragma once

#include <string>

namespace nokturn::cli {

std::string ProgramDir();
std::string FindFileIgnoringCase(const std::string& directory, const std::string& name);

}  // namespace nokturn::cli
