// MinimaApp: the application object of the full-screen program. Menu bar and status line built
// from the settings, the clock at the right end of the status line, and the program's own
// commands: the date and report commands, the settings dialogs, the windows of the help texts and
// the catalog, another catalog file, the about box.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/clock.h"
#include "app/settings.h"
#include "catalog/catalog_reader.h"
#include "catalog/star_table.h"
#include "editor/editor_context.h"
#include "settings/settings_file.h"
#include "toolkit/views/program.h"

namespace nokturn::app {

// What the application works on. The settings, the star table and the editors' context (the
// clipboard slot, the search options and texts) outlive the application object: "Zavři
// všechny" makes a new one over the same three.
struct AppContext {
  Settings& settings;
  catalog::StarTable& stars;
  editor::EditorContext& editor;
  std::function<ClockReading()> readClock = ReadSystemClock;
  std::function<std::time_t()> readTime = [] { return std::time(nullptr); };  // "today" of the true sky
};

// The text of the about box: centred lines separated by line breaks.
std::string AboutText();

class ClockView;

class MinimaApp : public toolkit::Program {
 public:
  MinimaApp(toolkit::Terminal& terminal, AppContext context);
  ~MinimaApp() override;

  std::unique_ptr<toolkit::MenuBar> initMenuBar(const toolkit::Rect& extent) override;
  std::unique_ptr<toolkit::StatusLine> initStatusLine(const toolkit::Rect& extent) override;
  void handleEvent(toolkit::Event& event) override;
  void idle() override;  // UpdateClock

  // Replaces the menu bar by one built from the settings as they are now.
  void RebuildMenuBar();
  // Shows the current date and time at the right end of the status line when it changed; true
  // when it did. A reading like the last one costs no more than the reading: the report's
  // checks for Esc call it too, so that the clock ticks while a report is written.
  bool UpdateClock();
  void ShowAbout();
  void OpenCatalogDialog();
  // What went wrong with the catalog that start-up read from `path`, in a box as soon as the
  // loop runs, before any key is handled (nothing when it was read cleanly).
  void TellCatalogLoadAtStart(std::string path, catalog::CatalogLoad load);
  // What made the settings file at `path` unusable at start-up, in a box as soon as the loop runs
  // (after the catalog's).
  void TellSettingsLoadAtStart(std::string path, settings::SettingsProblem problem);

  // True when the loop ended for "Zavři všechny": the application is to be made anew.
  bool closeAllRequested() const { return closeAllRequested_; }

  Settings& settings() { return context_.settings; }
  catalog::StarTable& stars() { return context_.stars; }
  editor::EditorContext& editorContext() { return context_.editor; }

  // The number given to the next window is windowCounter + 1.
  int windowCounter = 0;
  // Set while a report must stop adding text (the editor's out-of-memory message sets it); the
  // report launchers clear it.
  bool reportAborted = false;

 protected:
  // The report launchers. The one-night report runs from the night of `firstNight` to that of
  // `lastNight` (the first night alone when it lies later); the one-star report over the days
  // `from` to `to`.
  virtual void RunNightReport(double firstNight, double lastNight);
  virtual void RunStarReport(double from, double to, const std::string& starName, bool allMinima);

 private:
  // Carries out one of the program's own commands; false for any other command.
  bool carryOut(std::uint16_t command);
  // Today by the rule of the sky in effect, the menus rebuilt when it changed.
  void updateToday();
  // Puts cmTellStartUp, once.
  void tellAtStart();

  AppContext context_;
  std::string startUpCatalog_;
  catalog::CatalogLoad startUpLoad_;
  std::string startUpSettingsPath_;
  settings::SettingsProblem startUpSettingsProblem_;
  bool startUpTellPut_ = false;
  int handling_ = 0;  // events being handled: loops of menus and dialogs run inside them
  ClockView* clock_ = nullptr;
  std::optional<ClockReading> clockReading_;  // the reading the clock shows
  bool closeAllRequested_ = false;
};

// Makes the application, runs it and destroys it, and again as long as it ends for "Zavři
// všechny". `make` builds a new application object each time.
void RunMinimaApp(const std::function<std::unique_ptr<MinimaApp>()>& make);

}  // namespace nokturn::app
