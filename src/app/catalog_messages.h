// What the full-screen program tells of a catalog it has read, at start-up and after "Nová data
// hvězd": nothing when every star was read cleanly, else one box. An error box when the file
// could not be read at all; a warning box naming the file, with a row for each line that
// matters (a star left out, a name that runs into its numbers, a fault in a star's group of
// fields, where reading stopped and why)
// and, when the table stayed empty, that no star was read.
#pragma once

#include <string>

#include "catalog/catalog_reader.h"
#include "toolkit/views/program.h"

namespace nokturn::app {

// `path` is the file that was read, `stars` the number of stars it gave; the box is shown in `app`.
void TellCatalogLoad(toolkit::Program& app, const std::string& path, const catalog::CatalogLoad& load, int stars);

}  // namespace nokturn::app
