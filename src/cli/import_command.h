// nokturn-report import gcvs FILE [--dec-min DEG] [--dec-max DEG] [--mag-max MAG] [--depth-min MAG]
//                                 [--type TYPES] [--uncertain] [--scale jd|hjd|bjd]
// writes a catalog of the eclipsing binaries of the GCVS main table FILE to standard output, in
// the catalog's own bytes (CR LF line ends), each line written whole; a warning on stderr for
// each star left out for a fault of its record, then one line that counts what was imported and
// left out. TYPES is a comma-separated list of type prefixes, each beginning EA, EB or EW.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/gcvs_import.h"

namespace nokturn::cli {

struct ImportOptions {
  std::string path;
  catalog::GcvsSelection selection;
};

// `arguments` from the command word import on; the error, naming the argument, or empty.
std::string ParseImportArguments(const std::vector<std::string>& arguments, ImportOptions& options);

// Whether `option` is one of import's own, which the other commands do not take.
bool IsImportOption(std::string_view option);

// The exit status: 0 done (warnings or not), 2 the file cannot be read as a GCVS table or the
// catalog cannot be written.
int RunImport(const ImportOptions& options, int outFd, std::FILE* err);

}  // namespace nokturn::cli
