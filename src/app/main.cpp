// nokturn: the full-screen program. Reads the command line (the syntax text comes before the
// screen is touched), loads the catalog, reads the settings file, takes today's date, opens the
// terminal, shows the Czech font on a Linux console unless "-CS" is given, and runs the
// application until "Konec"; what went wrong with the catalog, and then with the settings file,
// are its first boxes.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/minima_app.h"
#include "app/settings.h"
#include "astro/date_text.h"
#include "catalog/catalog_reader.h"
#include "catalog/star_table.h"
#include "editor/editor_context.h"
#include "font/console_font.h"
#include "settings/settings_file.h"
#include "system/paths.h"
#include "system/program_files.h"
#include "toolkit/terminal/ncurses_terminal.h"
#include "toolkit/terminal/terminal_restore.h"

using namespace nokturn;

int main(int argc, char** argv) {
  const app::CommandLine commandLine = app::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.showSyntax || commandLine.showVersion) {
    const std::string_view text = commandLine.showVersion ? app::VersionText() : app::SyntaxText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }

  const std::string programDir = system::ProgramDir();
  const std::string catalogPath = app::CatalogPath(commandLine, programDir, system::WorkingDir());
  catalog::StarTable stars;
  const catalog::CatalogLoad load = catalog::LoadCatalogFile(stars, catalogPath);
  const std::time_t now = std::time(nullptr);
  astro::DateText today = astro::TodayText(now);
  astro::NormaliseDateText(today.text);
  app::Settings settings =
      app::StartUpSettings(programDir, commandLine.fileName, commandLine.installFont, today.text, today.dayName);
  settings.catalogPath = catalogPath;
  // A file that cannot be used leaves the classic sky, and is told once the screen is up.
  settings.settingsPath = settings::SettingsPathFromEnvironment();
  settings::SettingsLoad saved;
  if (!settings.settingsPath.empty()) saved = settings::LoadSettings(settings.settingsPath);
  settings.lasting = saved.settings;
  app::UpdateToday(settings, now);

  std::string error;
  std::unique_ptr<toolkit::Terminal> terminal = toolkit::OpenNcursesTerminal(error);
  if (!terminal) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "nokturn: cannot run on this terminal (TERM=%s): %s\n", term != nullptr ? term : "",
                 error.c_str());
    return 1;
  }
  if (settings.installFont) {
    font::LoadCzechFont();
    font::SelectFontBlocks(font::kCzechFontBlocks);
    toolkit::AddTerminalRestoreHook(font::RestoreConsoleFont);
    toolkit::AddTerminalResumeHook(font::ReshowCzechFont);
  }

  bool failed = false;
  std::string failure;
  try {
    // One clipboard and one set of search options for the whole run, over every application.
    editor::EditorContext editors;
    bool first = true;
    app::RunMinimaApp([&] {
      auto made = std::make_unique<app::MinimaApp>(*terminal, app::AppContext{settings, stars, editors});
      if (first) {  // not again after "Zavři všechny"
        made->TellCatalogLoadAtStart(catalogPath, load);
        if (!saved.error.empty()) made->TellSettingsLoadAtStart(settings.settingsPath, saved.problem);
      }
      first = false;
      return made;
    });
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  terminal.reset();  // the terminal as the shell had it
  if (settings.installFont) font::SelectFontBlocks(font::kOwnFontBlocks);
  if (failed) {
    std::fprintf(stderr, "nokturn: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
