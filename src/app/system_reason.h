// Why the system refused a file, in the program's words: the boxes of the catalog and of the
// settings file say it alike. `otherwise` for an errno without words of its own.
#pragma once

#include <string>
#include <string_view>

namespace nokturn::app {

std::string SystemReason(int error, std::string_view otherwise);

}  // namespace nokturn::app
