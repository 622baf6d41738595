/*
 * Edits the Settings through modal dialogs: the columns and the visibility rules of the one-night
 * report, the star, and a date. Current values go into a dialog as a record, or as a string that
 * it updates, and come back from there once the user confirms. Dialogs run with executeDialog are
 * not touched after it returns; VisibilityDialog calls execView itself, so that it can show the
 * same dialog again, and must delete it. The secondary-minima switch alone is also written to the
 * settings file.
 */
#include "app/dialogs.h"

#include <optional>

#include "app/settings_messages.h"
#include "astro/calendar.h"
#include "astro/date_text.h"
#include "astro/decimal_text.h"
#include "catalog/star_names.h"
#include "text/code_page.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/cluster.h"
#include "toolkit/controls/input_line.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_viewer.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/static_text.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/views/dialog.h"

namespace nokturn::app {

using text::operator""_k;
using namespace toolkit;

namespace {

inline constexpr double kLowestAltitude = -45.0;
inline constexpr double kHighestAltitude = 45.0;
inline constexpr std::size_t kStarItemLength = 9;

// The star chooser's list: whatever it does, the text of its focused entry is remembered in
// `focusedItem`. Typed letters go to the first star whose name begins with them, its Greek
// letter written in any way.
class StarListBox : public ListBox {
 public:
  StarListBox(const Rect& bounds, ScrollBar* scrollBar, std::string& focusedItem)
      : ListBox(bounds, scrollBar), focusedItem_(focusedItem) {
    typedMatch = [](const std::string& item, std::string_view typed) {
      return catalog::StarNameBeginsWith(catalog::StarNameFromListItem(item), typed);
    };
  }
  // The base class acts first, so that `focused` already holds the new position when the text is
  // copied.
  void handleEvent(Event& event) override {
    ListBox::handleEvent(event);
    remember();
  }
  void focusItem(int item) override {
    ListBox::focusItem(item);
    remember();
  }

 private:
  // An empty list has no entry to read, so the earlier text stays.
  void remember() const {
    if (range > 0) focusedItem_ = getText(focused).substr(0, kStarItemLength);
  }

  // Belongs to the caller and must outlive the list; ChooseStar passes a string in Settings and
  // reads it after the dialog is gone.
  std::string& focusedItem_;
};

// The switch goes into the file as the file is now, so that nothing else in it changes. A file
// that does not load (the program then runs on the defaults) is left as the user wrote it, and
// the box says why.
void SaveSecondarySwitch(Program& app, const Settings& settings) {
  // Filled by whichever step fails, the load or the save, for the box at the end. With an empty
  // path neither runs, and the box gets the problem as default-constructed.
  settings::SettingsProblem problem;
  bool saved = false;
  if (!settings.settingsPath.empty()) {
    settings::SettingsLoad file = settings::LoadSettings(settings.settingsPath);
    if (file.error.empty()) {
      file.settings.reports.secondaryMinima = settings.lasting.reports.secondaryMinima;
      saved = settings::SaveSettings(settings.settingsPath, file.settings, &problem).empty();
    } else {
      problem = file.problem;
    }
  }
  if (!saved) TellSettingsSave(app, settings.settingsPath, problem);
}

}  // namespace

void ColumnsDialog(Program& app, Settings& settings) {
  auto* dialog = new Dialog(Rect(15, 4, 62, 18), std::string("Změna výpisu na jednu noc"_k));
  dialog->insert(
      new StaticText(Rect(6, 2, 41, 4), std::string("Za  předpovězené  časy  a  jasnosti hvězd se bude vypisovat:"_k)));
  auto* columns =
      new RadioButtons(Rect(6, 5, 41, 9), {std::string("nic"_k), std::string("P,D  (perioda a šířka minima)"_k),
                                           std::string("V,Z  (východy a západy hvězd)"_k), std::string("P,D,V,Z"_k)});
  dialog->insert(columns);
  dialog->insert(new Button(Rect(8, 11, 20, 13), "OK", cmOK, bfDefault));
  dialog->insert(new Button(Rect(27, 11, 39, 13), std::string("~Z~ruš"_k), cmCancel, bfNormal));
  columns->select();
  // The record has a single field, because the radio buttons are the one control here that holds a
  // value.
  DialogRecord record{settings.columnMode};
  if (app.executeDialog(dialog, &record) == cmOK) settings.columnMode = RecordValue(record, 0, settings.columnMode);
}

void VisibilityDialog(Program& app, Settings& settings) {
  auto* dialog = new Dialog(Rect(12, 6, 67, 19), std::string("Viditelnost hvězd"_k));
  dialog->insert(new StaticText(Rect(41, 7, 42, 8), std::string("°"_k)));
  auto* altitude = new InputLine(Rect(36, 7, 40, 8), 2);
  dialog->insert(altitude);
  dialog->insert(new Label(Rect(8, 7, 35, 8), std::string("Výška hvězdy nad obzorem:"_k), altitude));
  auto* secondary = new CheckBoxes(Rect(3, 8, 52, 9), {std::string("Vypisovat i ~v~edlejší minima"_k)});
  dialog->insert(secondary);
  dialog->insert(new Button(Rect(13, 10, 26, 12), "~K~onec", cmOK, bfDefault));
  dialog->insert(new Button(Rect(30, 10, 42, 12), std::string("~Z~ruš"_k), cmCancel, bfNormal));
  auto* modes = new RadioButtons(Rect(3, 3, 52, 7), {std::string("Vypisovat všechny minima nastávající v noci"_k),
                                                     std::string("Vypisovat jen minima nad obzorem"_k),
                                                     std::string("Vypisovat jen minima pozorovatelná celá"_k),
                                                     std::string("Vypisovat i minima pozorovatelná zčásti"_k)});
  dialog->insert(modes);
  dialog->insert(new Label(Rect(18, 2, 45, 3), std::string("Výpis proměnných"_k), modes));
  modes->select();

  // The record: the altitude, the secondary minima's box, the mode.
  constexpr std::size_t kSecondaryField = 1;
  // The fields follow the order in which the controls were inserted, not their place on the
  // screen: the radio buttons stand at the top but come last. Moving an insert call changes these
  // indexes.
  constexpr std::size_t kModeField = 2;
  const bool secondaryBefore = settings.lasting.reports.secondaryMinima;
  // Both stay empty until an OK. The mode is noted at each OK, even one whose altitude is
  // rejected, while the switch is noted just with an accepted altitude.
  std::optional<std::uint16_t> acceptedMode;
  std::optional<bool> acceptedSecondary;
  dialog->setRecord(
      DialogRecord{settings.altitudeText, std::uint16_t{secondaryBefore}, std::uint16_t{settings.visibilityMode}});
  // The dialog stays up, showing a rejected altitude, until it is accepted or cancelled.
  while (app.desktop()->execView(dialog) == cmOK) {
    const DialogRecord record = dialog->getRecord();
    acceptedMode = RecordValue(record, kModeField, settings.visibilityMode);
    const std::string text = RecordText(record, 0);
    const std::optional<double> value = astro::ParseDecimal(text);
    // Text that is not a number is turned down like a number out of range; the two bounds
    // themselves pass.
    if (value && *value >= kLowestAltitude && *value <= kHighestAltitude) {
      settings.minAltitude = *value;
      settings.altitudeText = text;
      acceptedSecondary = (RecordValue(record, kSecondaryField, secondaryBefore) & 1) != 0;
      break;
    }
    MessageBox(app, CentredMessage("Výška musí být v rozmezí -9° až 45°"_k), mfError | mfOKButton);
  }
  if (acceptedMode) settings.visibilityMode = static_cast<std::uint8_t>(*acceptedMode);
  // The record has been read by now, and the dialog is gone before a failed save can put up its
  // own box.
  delete dialog;
  // The switch lasts: it is saved in the settings file, as the site is.
  if (acceptedSecondary && *acceptedSecondary != secondaryBefore) {
    settings.lasting.reports.secondaryMinima = *acceptedSecondary;
    SaveSecondarySwitch(app, settings);
  }
}

void ChooseStar(Program& app, Settings& settings, const catalog::StarTable& stars) {
  auto* dialog = new Dialog(Rect(0, 0, 36, 15), std::string("Výběr hvězdy"_k));
  dialog->centreIn(app.desktop()->getExtent());
  dialog->insert(new Button(Rect(22, 8, 32, 10), "~K~onec", cmOK, bfDefault));
  dialog->insert(new Button(Rect(22, 11, 32, 13), std::string("~Z~ruš"_k), cmCancel, bfNormal));
  auto* scrollBar = new ScrollBar(Rect(17, 3, 18, 13));
  dialog->insert(scrollBar);
  // The list writes into settings.focusedStarItem as the focus moves, so that string changes even
  // when the dialog is cancelled; starName changes on OK alone.
  auto* list = new StarListBox(Rect(5, 3, 17, 13), scrollBar, settings.focusedStarItem);
  dialog->insert(list);
  list->newList(catalog::BuildStarList(stars));
  dialog->insert(new Label(Rect(4, 2, 20, 3), std::string("Vyber hvězdu:"_k), list));
  list->select();
  if (app.executeDialog(dialog, nullptr) == cmOK)
    settings.starName = catalog::StarNameFromListItem(settings.focusedStarItem);
}

void ChangeDate(Program& app, std::string_view prompt, DateSetting& date) {
  const DateSetting old = date;
  const Rect extent = app.getExtent();
  // Centres a box of 40 by 8: on an 80 by 25 screen it starts at column 40 - 20 = 20 and row 12 -
  // 4 = 8.
  const int left = extent.width() / 2 - 20;
  const int top = extent.height() / 2 - 4;
  const Rect bounds(left, top, left + 40, top + 8);
  for (;;) {
    std::string text = date.text;
    if (InputBoxRect(app, bounds, "Změna data"_k, prompt, text, 10) != cmOK) {
      date = old;
      break;
    }
    // A rejected text is kept in `date`, so the next round offers it for correction; `old` brings
    // back the full setting on cancel.
    date.text = text;
    const astro::DateCheck check = astro::CheckDateText(date.text);
    date.dayValue = check.dayValue;
    if (check.valid) break;
  }
  // Worked out on both ways out of the loop; after a cancel dayValue is the old one again.
  date.dayName = std::string(astro::DayName(date.dayValue));
}

}  // namespace nokturn::app
