/*
 * Runs the full-screen application: it builds the menu bar, status line, clipboard window and
 * clock, and turns menu commands into reports, windows and dialogs. An event goes through
 * handleEvent to the base class first, and a command still left goes to carryOut. Dialogs change
 * the Settings in the shared context, after which the menu bar is rebuilt where its texts show
 * them. Idle moments update the clock and today's date. RunMinimaApp makes another application
 * whenever the last one ended by cmCloseAll.
 */
#include "app/minima_app.h"

#include <utility>

#include "app/app_commands.h"
#include "app/catalog_messages.h"
#include "app/chart_window.h"
#include "app/dialogs.h"
#include "app/menu_tree.h"
#include "app/report_launchers.h"
#include "app/report_windows.h"
#include "app/settings_messages.h"
#include "app/site_dialog.h"
#include "catalog/catalog_reader.h"
#include "editor/editor_dialog.h"
#include "editor/file_editor.h"
#include "system/paths.h"
#include "system/program_files.h"
#include "text/code_page.h"
#include "toolkit/base/commands.h"
#include "toolkit/controls/static_text.h"
#include "toolkit/dialogs/file_dialog.h"
#include "toolkit/dialogs/message_box.h"

namespace nokturn::app {

using text::operator""_k;
using namespace toolkit;

// The clock: a text on the bottom row, over the status line and in its plain colour.
class ClockView : public View {
 public:
  ClockView(const Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) { growMode = gfGrowAll; }
  void draw() override {
    const std::uint8_t attr = getColor(PaletteRole::StatusNormal);
    // Blanks the full width first, since the text may be shorter than the view, as "00:00:00" is
    // in its 14 columns.
    writeChar(0, 0, ' ', attr, width());
    writeStr(0, 0, text_, attr);
  }
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

namespace {

// The history list of the file dialog of "Nová data hvězd".
inline constexpr std::uint8_t kCatalogHistory = 100;

}  // namespace

std::string AboutText() {
  std::string text;
  for (std::string_view line : {"Předpověď minim proměnných zákrytových dvojhvězd"_k, "v2.8  1995"_k, ""_k, "nokturn"_k,
                                "Plánovač pozorování zákrytových dvojhvězd"_k}) {
    if (!text.empty()) text += kLineBreak;
    text += kCentreLine;
    text += line;
  }
  return text;
}

// context_ must be set before the body runs, because desktop() reaches initMenuBar, which reads
// its settings. The call is made here because during the base constructor these overrides are not
// yet in force.
MinimaApp::MinimaApp(Terminal& terminal, AppContext context) : Program(terminal), context_(std::move(context)) {
  desktop();  // makes the menu bar, the status line and the desktop through the overrides below
  disableCommands(editor::kEditingCommands);
  MakeClipboardWindow(*this);
  disableCommands(kWindowCommands);
  const Rect extent = getExtent();
  clock_ = new ClockView(Rect(extent.b.x - 15, extent.b.y - 1, extent.b.x - 1, extent.b.y), "00:00:00");
  insert(clock_);
  windowCounter = 0;
}

MinimaApp::~MinimaApp() {
  // The context outlives this application; its editors' questions must not reach it any more.
  context_.editor.dialog = nullptr;
  context_.editor.printerPrompt = nullptr;
}

std::unique_ptr<MenuBar> MinimaApp::initMenuBar(const Rect& extent) {
  Rect r = extent;
  r.b.y = r.a.y + 1;
  return std::make_unique<MenuBar>(r, MenuTree(context_.settings));
}

std::unique_ptr<StatusLine> MinimaApp::initStatusLine(const Rect& extent) {
  Rect r = extent;
  r.a.y = r.b.y - 1;
  return std::make_unique<StatusLine>(r, std::vector<StatusItem>{{"", kbF10, cmMenu}, {"", kbAltX, cmQuit}});
}

void MinimaApp::RebuildMenuBar() { replaceMenuBar(initMenuBar(getExtent())); }

void MinimaApp::idle() {
  Program::idle();
  UpdateClock();
  // The menu bar is replaced only between events, never under a menu or dialog that runs.
  if (handling_ == 0) updateToday();
}

void MinimaApp::updateToday() {
  if (UpdateToday(context_.settings, context_.readTime())) RebuildMenuBar();
}

// Returns true when the shown text changed. Equal readings end the call before any formatting.
bool MinimaApp::UpdateClock() {
  const ClockReading reading = context_.readClock();
  if (clockReading_ == reading) return false;
  clockReading_ = reading;
  std::string text = ClockText(reading);
  if (text == clock_->text()) return false;
  const Rect extent = getExtent();
  // The full text takes 23 columns: two for the day name and 21 for the rest. On an 80-column
  // screen it covers columns 56 to 78, wider than the 14 columns the view starts with.
  clock_->locate(Rect(extent.b.x - 24, extent.b.y - 1, extent.b.x - 1, extent.b.y));
  clock_->setText(std::move(text));
  return true;
}

void MinimaApp::handleEvent(Event& event) {
  // A command may run a dialog that handles events of its own inside this call. The count stays
  // above zero until the outermost call ends, which keeps idle() from replacing the menu bar
  // meanwhile.
  ++handling_;
  Program::handleEvent(event);
  if (event.what == evCommand) {
    const std::uint16_t command = event.message.command;
    if (command == cmPrint) {
      // The print command is passed on to the desktop as the editors' own command.
      message(desktop(), evCommand, editor::cmEditorPrint);
      clearEvent(event);
    } else if (carryOut(command)) {
      clearEvent(event);
    }
  }
  --handling_;
}

// Returns false for a command it has no case for, and handleEvent then leaves the event uncleared.
// The range test below relies on the codes from cmNightToday to cmNightNextSaturday forming one
// run that holds the night commands between them.
bool MinimaApp::carryOut(std::uint16_t command) {
  Settings& s = context_.settings;
  // The clock may have passed noon since the last idle moment.
  if (command >= cmNightToday && command <= cmNightNextSaturday) updateToday();
  switch (command) {
    case cmAbout:
      ShowAbout();
      break;
    case cmHelpText:
      OpenViewWindow(*this, system::FindProgramFile(s.programDir, "Help.TXT"));
      break;
    case cmStarNotes:
      OpenViewWindow(*this, system::FindProgramFile(s.programDir, "Hvezdy.TXT"));
      break;
    case cmViewCatalog:
      OpenViewWindow(*this, system::FindFileIgnoringCase(s.catalogPath));
      break;
    case cmCloseAll:
      // cmQuit ends run(), and the flag tells RunMinimaApp to start over instead of leaving.
      closeAllRequested_ = true;
      endModal(cmQuit);
      break;
    case cmNightToday:
      RunNightReport(s.today.dayValue, s.nightsUntil.dayValue);
      break;
    case cmNightTomorrow:
      RunNightReport(s.today.dayValue + 1.0, s.nightsUntil.dayValue);
      break;
    case cmNightFriday:
      RunNightReport(FirstDayNamed(s, "PA"), s.nightsUntil.dayValue);
      break;
    case cmNightSaturday:
      RunNightReport(FirstDayNamed(s, "SO"), s.nightsUntil.dayValue);
      break;
    case cmNightNextFriday:
      // Day values count days, so a week later is + 7.0: from Friday the 7th to Friday the 14th.
      RunNightReport(FirstDayNamed(s, "PA") + 7.0, s.nightsUntil.dayValue);
      break;
    case cmNightNextSaturday:
      RunNightReport(FirstDayNamed(s, "SO") + 7.0, s.nightsUntil.dayValue);
      break;
    case cmNightChosen:
      RunNightReport(s.nightDate.dayValue, s.nightsUntil.dayValue);
      break;
    case cmNightChart:
      OpenChartWindow(*this);
      break;
    case cmSetNightsUntil:
      ChangeDate(*this, "Zadej do kdy počítat:"_k, s.nightsUntil);
      RebuildMenuBar();
      break;
    case cmSetNightDate:
      ChangeDate(*this, "   Zadej nové datum: "_k, s.nightDate);
      RebuildMenuBar();
      break;
    case cmStarVisible:
      RunStarReport(s.starFrom.dayValue, s.starTo.dayValue, s.starName, false);
      break;
    case cmStarAll:
      RunStarReport(s.starFrom.dayValue, s.starTo.dayValue, s.starName, true);
      break;
    case cmSetStarFrom:
      ChangeDate(*this, "Zadej od kdy počítat:"_k, s.starFrom);
      RebuildMenuBar();
      break;
    case cmSetStarTo:
      ChangeDate(*this, "Zadej do kdy počítat:"_k, s.starTo);
      RebuildMenuBar();
      break;
    case cmChooseStar:
      ChooseStar(*this, s, context_.stars);
      RebuildMenuBar();
      break;
    case cmVisibility:
      VisibilityDialog(*this, s);
      break;
    case cmColumns:
      ColumnsDialog(*this, s);
      break;
    case cmOpenCatalog:
      OpenCatalogDialog();
      break;
    case cmTellStartUp:
      // One event reports both, the catalog first and then the settings file. An empty path or a
      // fault of kNone means that side has nothing to tell.
      if (!startUpCatalog_.empty()) TellCatalogLoad(*this, startUpCatalog_, startUpLoad_, context_.stars.starCount());
      if (startUpSettingsProblem_.fault != settings::SettingsFault::kNone) {
        TellSettingsLoad(*this, startUpSettingsPath_, startUpSettingsProblem_);
      }
      break;
    case cmSite:
      if (SiteDialog(*this, s, context_.readTime())) RebuildMenuBar();
      break;
    default:
      return false;
  }
  return true;
}

void MinimaApp::ShowAbout() {
  const Rect extent = getExtent();
  const int left = extent.width() / 2 - 20;
  const int top = extent.height() / 2 - 6;
  MessageBoxRect(*this, Rect(left, top, left + 40, top + 13), AboutText(), mfInformation | mfOKButton);
}

// The load at the end runs either way: after a cancel catalogPath is as it was, and that file is
// loaded and reported again.
void MinimaApp::OpenCatalogDialog() {
  Settings& s = context_.settings;
  // Catalogs are offered where the bundled one lies: beside the program, or where it was installed.
  const std::string dataDir = system::DirectoryOf(system::FindProgramFile(s.programDir, "katal.dat"));
  // dataDir has to end with "/", since the pattern is appended directly; the result is cut to
  // kMaxPathLength, as a chosen path is below.
  const std::string mask = (dataDir + "*.dat").substr(0, kMaxPathLength);
  DialogRecord record{mask};
  auto* dialog = new FileDialog("*.*", "Open file", "~N~ame", fdOpenButton, kCatalogHistory);
  if (executeDialog(dialog, &record) != cmCancel && !record.empty()) {
    if (const auto* path = std::get_if<std::string>(&record.front())) s.catalogPath = path->substr(0, kMaxPathLength);
  }
  const std::string path = system::FindFileIgnoringCase(s.catalogPath);
  const catalog::CatalogLoad load = catalog::LoadCatalogFile(context_.stars, path);
  TellCatalogLoad(*this, path, load, context_.stars.starCount());
}

void MinimaApp::TellCatalogLoadAtStart(std::string path, catalog::CatalogLoad load) {
  startUpCatalog_ = std::move(path);
  startUpLoad_ = std::move(load);
  tellAtStart();
}

void MinimaApp::TellSettingsLoadAtStart(std::string path, settings::SettingsProblem problem) {
  startUpSettingsPath_ = std::move(path);
  startUpSettingsProblem_ = std::move(problem);
  tellAtStart();
}

void MinimaApp::tellAtStart() {
  // Posts the event once even when both loads are recorded; the case for cmTellStartUp reads them
  // from the members.
  if (!startUpTellPut_) putEvent(CommandEvent(cmTellStartUp));
  startUpTellPut_ = true;
}

void MinimaApp::RunNightReport(double firstNight, double lastNight) {
  // The `app::` is needed: inside the class the plain name finds this member and not the free
  // function.
  app::RunNightReport(*this, firstNight, lastNight);
}

void MinimaApp::RunStarReport(double from, double to, const std::string& starName, bool allMinima) {
  app::RunStarReport(*this, from, to, starName, allMinima);
}

void RunMinimaApp(const std::function<std::unique_ptr<MinimaApp>()>& make) {
  for (;;) {
    std::unique_ptr<MinimaApp> app = make();
    app->run();
    // Read before the application goes. Its destructor empties the callbacks in the editor
    // context, so it must be finished before make() builds the next one, or it would wipe what
    // that one had installed there.
    const bool again = app->closeAllRequested();
    app.reset();
    if (!again) return;
  }
}

}  // namespace nokturn::app
