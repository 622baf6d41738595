// A message box of centred rows, one under another from the box's second row on, as wide as its
// longest row where the desktop has room (wider rows wrap) and as high as the rows need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/views/program.h"

namespace nokturn::app {

// `kind` is the box's kind (mfError, mfWarning, ...); the box has an OK button.
void RowBox(toolkit::Program& app, const std::vector<std::string>& rows, std::uint16_t kind);

}  // namespace nokturn::app
