/*
 * Builds the menu bar's tree from the Settings as plain values. The dates and the star's name are
 * copied into the texts, so a tree shows the settings of the moment it was built; MinimaApp
 * therefore calls MenuTree again through RebuildMenuBar after a change to them. Each item carries
 * a command code, which MinimaApp::handleEvent carries out or leaves uncleared when it has no case
 * for it.
 */
#include "app/menu_tree.h"

#include "app/app_commands.h"
#include "text/code_page.h"
#include "toolkit/base/commands.h"

namespace nokturn::app {

using text::operator""_k;
using namespace toolkit;

namespace {

// A day name "PA" with the text "07.07.1995" gives "PA 07.07.1995".
std::string DateText(const DateSetting& date) { return date.dayName + " " + date.text; }

// Copies both texts, so a caller may pass a string joined on the spot: such a temporary lives
// until the end of the full expression, past this call. `shortcut` is the text shown and `key` the
// key itself; nothing here ties them together, so change both at once.
MenuItem Item(std::string_view text, std::string_view shortcut, KeyCode key, std::uint16_t command) {
  return MenuItem(std::string(text), std::string(shortcut), key, command);
}

// For items without a shortcut, among them those whose text is joined from a date or the star's
// name.
MenuItem Item(std::string_view text, std::uint16_t command) {
  return MenuItem(std::string(text), {}, kbNoKey, command);
}

MenuItem Separator() { return MenuItem::separator(); }

}  // namespace

// Within one submenu no hot letter occurs twice, and the five submenus' own letters, S, E, N, J
// and Z, differ too. No key is given to two items, and none of the Alt keys used here is Alt with
// one of those five letters. A new item has to keep to this for its letter and key to stay
// unambiguous.
std::vector<MenuItem> MenuTree(const Settings& s) {
  return {
      Submenu(std::string("  ~S~oubory  "_k),
              {
                  Item("~U~lož"_k, "F2", kbF2, cmSave),
                  Item("Ulož ~j~ako "_k, cmSaveAs),
                  Item("~Z~avři"_k, "Alt+F3", kbAltF3, cmClose),
                  Item("Zavři ~v~šechny"_k, cmCloseAll),
                  Item("Vy~t~iskni"_k, "Alt+T", kbAltT, cmPrint),
                  Separator(),
                  Item("~P~rogram"_k, "Alt+Q", kbAltQ, cmAbout),
                  Item("Pop~i~s"_k, "F1", kbF1, cmHelpText),
                  Item("Popis ~h~vězd"_k, "Alt+H", kbAltH, cmStarNotes),
                  Item("~K~onec"_k, "Alt+X", kbAltX, cmQuit),
              }),
      Submenu(std::string("  ~E~ditace  "_k),
              {
                  Item("Z~p~ět"_k, "Alt+Back", kbAltBack, cmUndo),
                  Separator(),
                  Item("S~m~azat s úschovou"_k, "Shift+Del", kbShiftDel, cmCut),
                  Item("Zkopírovat do úschov~y~"_k, "Ctrl+Ins", kbCtrlIns, cmCopy),
                  Item("Vložit úschov~u~"_k, "Shift+Ins", kbShiftIns, cmPaste),
                  Item("~S~mazat"_k, "Ctrl+Del", kbCtrlDel, cmClear),
                  Separator(),
                  Item("~N~ajdi"_k, "Alt+F", kbAltF, cmFind),
                  Item("~Z~aměň"_k, "Alt+R", kbAltR, cmReplace),
                  Item("~D~alší"_k, "Alt+D", kbAltD, cmSearchAgain),
                  Separator(),
                  Item("~K~askada"_k, "Alt+K", kbAltK, cmCascade),
                  Item("Da~l~ší okno"_k, "F6", kbF6, cmNext),
                  Item("M~i~nulé okno"_k, "Shift+F6", kbShiftF6, cmPrev),
                  Item("~V~elikost okna"_k, "F5", kbF5, cmZoom),
              }),
      Submenu(std::string("  Jedna ~n~oc  "_k),
              {
                  Item("Předpověď na dn~e~s"_k, "Alt+A", kbAltA, cmNightToday),
                  Item("Předpověď na zí~t~řek"_k, "Alt+B", kbAltB, cmNightTomorrow),
                  Item("Předpověď na ~p~átek"_k, cmNightFriday),
                  Item("Předpověď na ~s~obotu"_k, cmNightSaturday),
                  Item("Předpověď na další páte~k~"_k, cmNightNextFriday),
                  Item("Předpověď na další sobot~u~"_k, cmNightNextSaturday),
                  Item(std::string("Předpověď ~n~a "_k) + DateText(s.nightDate), cmNightChosen),
                  Separator(),
                  Item("~Z~měna datumu"_k, cmSetNightDate),
                  Item(std::string("Předpověď ~d~o "_k) + DateText(s.nightsUntil), cmSetNightsUntil),
                  Separator(),
                  Item("~G~raf noci"_k, cmNightChart),
              }),
      Submenu(std::string("  ~J~edna proměnná  "_k),
              {
                  Item("Předpovědi viditelných ~m~inim"_k, cmStarVisible),
                  Item("Předpovědi ~v~šech minim"_k, cmStarAll),
                  Separator(),
                  Item(std::string("Předpověď ~o~d: "_k) + DateText(s.starFrom), cmSetStarFrom),
                  Item(std::string("Předpověď ~d~o: "_k) + DateText(s.starTo), cmSetStarTo),
                  Item(std::string("~J~méno proměnné: "_k) + s.starName, cmChooseStar),
              }),
      Submenu(std::string("  ~Z~měny  "_k),
              {
                  Item("~P~řehled všech proměnných"_k, "Alt+P", kbAltP, cmViewCatalog),
                  Item("~V~iditelnost hvězd"_k, "Alt+V", kbAltV, cmVisibility),
                  Item("V~ý~pis hvězd na jednu noc"_k, "Alt+Y", kbAltY, cmColumns),
                  Item("~N~ová data hvězd"_k, "F3", kbF3, cmOpenCatalog),
                  Item("~M~ísto pozorování"_k, "Alt+M", kbAltM, cmSite),
              }),
  };
}

}  // namespace nokturn::app
