// The menu bar's tree: texts (Kamenický, hot letters between tildes), shortcut texts and keys,
// commands.
#pragma once

#include <vector>

#include "app/settings.h"
#include "toolkit/views/menu_bar.h"

namespace nokturn::app {

// The five submenus of the menu bar, with the dates and the star of `settings` in their texts.
std::vector<toolkit::MenuItem> MenuTree(const Settings& settings);

}  // namespace nokturn::app
