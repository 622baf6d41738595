// The dialogs that change the settings. Each runs modally in the application's desktop and is
// destroyed when it ends.
#pragma once

#include <string>
#include <string_view>

#include "app/settings.h"
#include "catalog/star_table.h"
#include "toolkit/views/program.h"

namespace nokturn::app {

// "Změna výpisu na jednu noc": the columns of the one-night report (columnMode).
void ColumnsDialog(toolkit::Program& app, Settings& settings);

// "Viditelnost hvězd": the lowest altitude (-45 to 45 degrees; two characters), which minima
// the one-night report lists (visibilityMode 0 to 3), and whether it lists the secondary minima
// too (lasting.reports.secondaryMinima). A rejected altitude keeps the old one and shows the
// dialog again. A changed secondary switch is saved in the settings file once the dialog is
// accepted; a save that fails is told in an error box, the switch staying in effect until the
// program ends.
void VisibilityDialog(toolkit::Program& app, Settings& settings);

// "Výběr hvězdy": the star of the one-star report, from the catalog's star list. The list keeps
// the text of its focused entry in settings.focusedStarItem.
void ChooseStar(toolkit::Program& app, Settings& settings, const catalog::StarTable& stars);

// "Změna data": asks for `date` with `prompt` as the label until the text names a real date or
// the box is cancelled (then the date stays as it was).
void ChangeDate(toolkit::Program& app, std::string_view prompt, DateSetting& date);

}  // namespace nokturn::app
