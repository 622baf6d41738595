/*
 * Lets the user edit the lasting sky settings in a modal dialog and puts them in effect once every
 * field reads well. RecordOf turns the settings into a record for the controls, and ReadRecord
 * turns the edited record back into settings or names the first bad field. The Field values index
 * both the record and the array of controls, so the enum, the order in which the controls are
 * inserted and the two conversions must change together. The running settings stay untouched until
 * the loop ends with a good reading; saving comes after that and cannot undo it.
 */
#include "app/site_dialog.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "app/settings_messages.h"
#include "astro/decimal_text.h"
#include "settings/sky_setting.h"
#include "text/code_page.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/cluster.h"
#include "toolkit/controls/input_line.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/static_text.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/views/dialog.h"

namespace nokturn::app {

using text::operator""_k;
using namespace toolkit;

namespace {

// Long enough for any double in its shortest form, and for the longest IANA names.
constexpr int kNumberLength = 24;
constexpr int kZoneLength = 64;

// The fields of the dialog's record, in the order of its controls.
enum Field : std::size_t { kSky, kLatitude, kLongitude, kHeight, kZone, kTwilight, kEpochs, kMoon, kFieldCount };

std::string NumberText(double value) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text of blanks alone must leave here, as substr throws when it is given npos as its start.
  if (first == std::string_view::npos) return {};
  // In "  50 " the first non-blank is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters remain.
  // Tabs are not stripped.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A decimal number with a point or a decimal comma, from `lowest` to `highest`.
std::optional<double> NumberIn(std::string_view typed, double lowest, double highest) {
  // Works on a copy, since the commas are replaced in place. "49,5" becomes "49.5", while
  // "1,234.5" becomes "1.234.5", which ParseDecimal refuses, so a comma cannot pass as a thousands
  // separator.
  std::string text(Trimmed(typed));
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  const std::optional<double> value = astro::ParseDecimal(text);
  // Both limits are themselves accepted. An empty field fails here too, because ParseDecimal needs
  // at least one digit.
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

DialogRecord RecordOf(const settings::Settings& lasting) {
  const settings::SkySetting& sky = lasting.sky;
  DialogRecord record(kFieldCount);
  // A group of radio buttons is held as the index of the chosen button: 0 the classic sky, 1 the
  // true one.
  record[kSky] = static_cast<std::uint16_t>(sky.model == settings::SkyModel::kTrue ? 1 : 0);
  record[kLatitude] = NumberText(sky.site.latitudeDegrees);
  record[kLongitude] = NumberText(sky.site.longitudeDegrees);
  record[kHeight] = NumberText(sky.site.heightMetres);
  record[kZone] = sky.zone.Name();
  record[kTwilight] = NumberText(sky.twilightDegrees);
  // The cast needs the enum values to match the buttons: 0 JD, 1 HJD, 2 BJD. ReadRecord maps them
  // back by name.
  record[kEpochs] = static_cast<std::uint16_t>(sky.epochs);
  record[kMoon] = NumberText(lasting.reports.moonDistanceDegrees);
  return record;
}

// The sky and the distance from the Moon that the record holds, or the first field that holds no
// good value with its message.
struct Reading {
  settings::SkySetting sky;
  double moonDistanceDegrees = 0;
  // Empty when the whole record was good. Once it is set, the fields after the bad one have not
  // been read, and `sky` is not fit for use.
  std::optional<Field> bad;
  // A view that does not own its text, so what it points at must outlive the Reading.
  std::string_view message;
};

Reading ReadRecord(const DialogRecord& record) {
  Reading r;
  settings::SkySetting& sky = r.sky;
  sky.model = RecordValue(record, kSky, 0) == 1 ? settings::SkyModel::kTrue : settings::SkyModel::kClassic;
  const std::uint16_t epochs = RecordValue(record, kEpochs, 1);
  // Any value besides 0 and 2 counts as HJD, as does a missing one through the default of 1.
  sky.epochs = epochs == 0 ? sky::EpochScale::kJd : epochs == 2 ? sky::EpochScale::kBjd : sky::EpochScale::kHjd;
  // Once a field is bad, later calls return at once, so the order of the calls decides which error
  // is told. A latitude of 91 is reported even when the height is wrong as well.
  auto number = [&](Field field, double lowest, double highest, double& value, std::string_view message) {
    if (r.bad) return;
    if (const std::optional<double> read = NumberIn(RecordText(record, field), lowest, highest)) {
      value = *read;
    } else {
      r.bad = field;
      r.message = message;
    }
  };
  number(kLatitude, -settings::kMaxLatitudeDegrees, settings::kMaxLatitudeDegrees, sky.site.latitudeDegrees,
         "Zeměpisná šířka musí být v rozmezí -90° až 90°"_k);
  number(kLongitude, -settings::kMaxLongitudeDegrees, settings::kMaxLongitudeDegrees, sky.site.longitudeDegrees,
         "Zeměpisná délka musí být v rozmezí -180° až 180°"_k);
  number(kHeight, settings::kLowestHeightMetres, settings::kHighestHeightMetres, sky.site.heightMetres,
         "Nadmořská výška musí být v rozmezí -500 až 9000 m"_k);
  // The zone is not a number and bypasses the lambda, so it needs the same guard; without it a bad
  // zone would replace an earlier bad field.
  if (!r.bad) {
    if (const std::optional<sky::Zone> zone = sky::ParseZone(Trimmed(RecordText(record, kZone)))) {
      sky.zone = *zone;
    } else {
      r.bad = kZone;
      r.message = "Neznámé časové pásmo: zadej jméno jako Europe/Prague, UTC nebo +01:00"_k;
    }
  }
  number(kTwilight, settings::kLowestTwilightDegrees, settings::kHighestTwilightDegrees, sky.twilightDegrees,
         "Výška Slunce na konci soumraku musí být v rozmezí -18° až 0°"_k);
  number(kMoon, 0, settings::kMaxMoonDistanceDegrees, r.moonDistanceDegrees,
         "Vzdálenost od Měsíce musí být v rozmezí 0° až 180°"_k);
  return r;
}

// An input line with its label to the left and a note to the right, on row `y`.
InputLine* InsertField(Dialog& dialog, int y, std::string_view label, int right, int maxLength, std::string_view note) {
  // Created before its label, which is given a pointer to it. The note starts one column after
  // `right` and ends at column 61, so a wide input leaves it little room.
  auto* input = new InputLine(Rect(22, y, right, y + 1), maxLength);
  dialog.insert(input);
  dialog.insert(new Label(Rect(2, y, 21, y + 1), std::string(label), input));
  if (!note.empty()) dialog.insert(new StaticText(Rect(right + 1, y, 61, y + 1), std::string(note)));
  return input;
}

}  // namespace

bool SiteDialog(Program& app, Settings& s, std::time_t now) {
  auto* dialog = new Dialog(Rect(0, 0, 63, 19), std::string("Místo pozorování"_k));
  dialog->centreIn(app.desktop()->getExtent());
  auto* skies = new RadioButtons(Rect(4, 3, 58, 5), {std::string("klasická (jako vždy: 49,5° s. š., čas SEČ)"_k),
                                                     std::string("skutečná pro místo, pásmo a soumrak níže"_k)});
  dialog->insert(skies);
  dialog->insert(new Label(Rect(2, 2, 12, 3), std::string("~O~bloha:"_k), skies));
  // Keeps the control of each field, so that the loop below can focus the one that ReadRecord
  // found bad.
  std::array<View*, kFieldCount> fields{};
  fields[kSky] = skies;
  fields[kLatitude] = InsertField(*dialog, 6, "Zeměpisná šíř~k~a:"_k, 36, kNumberLength, "° (sever +, jih -)"_k);
  fields[kLongitude] = InsertField(*dialog, 7, "Zeměpisná ~d~élka:"_k, 36, kNumberLength, "° (východ +, západ -)"_k);
  fields[kHeight] = InsertField(*dialog, 8, "~N~admořská výška:"_k, 36, kNumberLength, "m"_k);
  fields[kZone] = InsertField(*dialog, 9, "Časové ~p~ásmo:"_k, 58, kZoneLength, ""_k);
  // The zone input reaches column 58, so its examples go on the row below instead of in a note.
  dialog->insert(new StaticText(Rect(23, 10, 61, 11), std::string("např. Europe/Prague, UTC, -05:30"_k)));
  fields[kTwilight] = InsertField(*dialog, 11, "Konec ~s~oumraku:"_k, 30, kNumberLength, "° výšky Slunce (-18 až 0)"_k);
  auto* epochs = new RadioButtons(Rect(22, 13, 50, 14), {"JD", "HJD", "BJD"});
  dialog->insert(epochs);
  dialog->insert(new Label(Rect(2, 13, 21, 14), std::string("~E~pochy katalogu:"_k), epochs));
  dialog->insert(new StaticText(Rect(50, 13, 61, 14), std::string("(GCVS: HJD)"_k)));
  fields[kEpochs] = epochs;
  fields[kMoon] = InsertField(*dialog, 14, "~M~ěsíc blíž než:"_k, 30, kNumberLength, "° vynechat (0: jen značka M)"_k);
  dialog->insert(new Button(Rect(15, 16, 27, 18), "OK", cmOK, bfDefault));
  dialog->insert(new Button(Rect(35, 16, 47, 18), std::string("~Z~ruš"_k), cmCancel, bfNormal));
  skies->select();

  // Filled once, outside the loop; doing it on each round would overwrite what was typed.
  dialog->setRecord(RecordOf(s.lasting));
  std::optional<Reading> accepted;
  // The dialog stays up, with the values as typed, until they are all good or it is cancelled.
  while (app.desktop()->execView(dialog) == cmOK) {
    const Reading reading = ReadRecord(dialog->getRecord());
    if (!reading.bad) {
      accepted = reading;
      break;
    }
    MessageBox(app, CentredMessage(reading.message), mfError | mfOKButton);
    fields[*reading.bad]->select();
  }
  // Reached after a good OK and after a cancel alike, so the dialog is freed in one place.
  delete dialog;
  if (!accepted) return false;

  s.lasting.sky = accepted->sky;
  // Just the distance is replaced, so that report settings which the dialog does not show keep
  // their values.
  s.lasting.reports.moonDistanceDegrees = accepted->moonDistanceDegrees;
  settings::SettingsProblem problem;
  // An empty path skips SaveSettings and counts as not saved; otherwise an empty result means
  // success.
  const bool saved = !s.settingsPath.empty() && settings::SaveSettings(s.settingsPath, s.lasting, &problem).empty();
  // Runs whether or not the save worked, and before the error box, as the new sky is already in
  // effect.
  UpdateToday(s, now);
  if (!saved) TellSettingsSave(app, s.settingsPath, problem);
  return true;
}

}  // namespace nokturn::app
