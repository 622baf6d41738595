/*
 * Composes the rows of the two error boxes about the settings file and shows them through RowBox.
 * ProblemRow words the fault: a system error goes on to SystemReason, a bad value to KeyRule,
 * which says what the key accepts. The two callers hand down different fallbacks for an errno
 * without words, so that a failed read and a failed write are told apart.
 */
#include "app/settings_messages.h"

#include <string_view>
#include <vector>

#include "app/row_box.h"
#include "app/system_reason.h"
#include "text/code_page.h"
#include "toolkit/dialogs/message_box.h"

namespace nokturn::app {

using text::operator""_k;
using namespace toolkit;

namespace {

// What a key of the file must hold.
std::string KeyRule(const std::string& key) {
  // Keys inside a table carry its name in front, as "site.height". The limits are literal text
  // here and do not follow a change of constants such as settings::kMaxLatitudeDegrees.
  if (key == "sky") return std::string("chybná hodnota, má být \"classic\" nebo \"true\""_k);
  if (key == "zone") return std::string("neznámé časové pásmo"_k);
  if (key == "twilight") return std::string("chybná hodnota, má být -18 až 0 stupňů"_k);
  if (key == "epochs") return std::string("chybná hodnota, má být \"jd\", \"hjd\" nebo \"bjd\""_k);
  if (key == "site") return std::string("má být tabulka"_k);
  if (key == "site.latitude") return std::string("chybná hodnota, má být -90 až 90 stupňů"_k);
  if (key == "site.longitude") return std::string("chybná hodnota, má být -180 až 180 stupňů"_k);
  if (key == "site.height") return std::string("chybná hodnota, má být -500 až 9000 metrů"_k);
  if (key == "reports") return std::string("má být tabulka"_k);
  if (key == "reports.secondary") return std::string("chybná hodnota, má být true nebo false"_k);
  if (key == "reports.moon_distance") return std::string("chybná hodnota, má být 0 až 180 stupňů"_k);
  return std::string("chybná hodnota"_k);
}

std::string ProblemRow(const settings::SettingsProblem& problem, std::string_view systemOtherwise) {
  const std::string at = problem.line != 0 ? std::string("řádek "_k) + std::to_string(problem.line) + ": " : "";
  switch (problem.fault) {
    case settings::SettingsFault::kSystem:
      return SystemReason(problem.systemError, systemOtherwise);
    case settings::SettingsFault::kNotRegularFile:
      return std::string("není obyčejný soubor"_k);
    case settings::SettingsFault::kTooLarge:
      return std::string("větší než 64 KiB, není to soubor nastavení"_k);
    case settings::SettingsFault::kSyntax:
      return at + std::string("chybný zápis TOML"_k);
    case settings::SettingsFault::kTooDeep:
      return at + std::string("pole nebo tabulky vnořeny příliš hluboko"_k);
    case settings::SettingsFault::kBadValue:
      return at + std::string("klíč "_k) + problem.key + ": " + KeyRule(problem.key);
    case settings::SettingsFault::kWouldNotReadBack:
      return std::string("zapsané nastavení by se nepřečetlo zpět"_k);
    case settings::SettingsFault::kNone:
      break;
  }
  return {};
}

}  // namespace

void TellSettingsLoad(Program& app, const std::string& path, const settings::SettingsProblem& problem) {
  RowBox(app,
         {std::string("Nastavení \""_k) + path + "\":", ProblemRow(problem, "nelze přečíst"_k),
          std::string("Platí klasická obloha."_k)},
         mfError);
}

void TellSettingsSave(Program& app, const std::string& path, const settings::SettingsProblem& problem) {
  std::vector<std::string> rows;
  // With no path there was nothing to try, so `problem` is not looked at; SiteDialog passes it
  // untouched in that case.
  if (path.empty()) {
    rows.emplace_back("Nastavení nelze uložit:"_k);
    rows.emplace_back("není nastaveno HOME ani XDG_CONFIG_HOME"_k);
  } else {
    rows.push_back(std::string("Nastavení nelze uložit do \""_k) + path + "\":");
    rows.push_back(ProblemRow(problem, "nelze zapsat"_k));
    // This row holds only while SaveSettings leaves the old file whole when it fails.
    rows.emplace_back("Soubor zůstal, jak byl."_k);
  }
  // Fits both branches, since SiteDialog changes the running settings before it tries to save.
  rows.emplace_back("Nové nastavení platí do konce programu."_k);
  RowBox(app, rows, mfError);
}

}  // namespace nokturn::app
