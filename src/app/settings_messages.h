// What the full-screen program tells of its settings file, each in one error box that names the
// file, and the line and the key where there are: a file that cannot be used at start-up (the
// program then runs with the classic sky), and a save that failed (the sky chosen stays in
// effect until the program ends, the file as it was).
#pragma once

#include <string>

#include "settings/settings_file.h"
#include "toolkit/views/program.h"

namespace nokturn::app {

void TellSettingsLoad(toolkit::Program& app, const std::string& path, const settings::SettingsProblem& problem);
// An empty `path`: there is no file to save to (HOME and XDG_CONFIG_HOME unset).
void TellSettingsSave(toolkit::Program& app, const std::string& path, const settings::SettingsProblem& problem);

}  // namespace nokturn::app
