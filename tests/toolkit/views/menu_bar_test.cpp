// The menu bar and its drop-down menus, driven by keys and the mouse through MemoryTerminal.
#include <gtest/gtest.h>

#include <functional>

#include "support/view_harness.h"
#include "text/code_page.h"

namespace nokturn::toolkit {
namespace {

using text::operator""_k;
using support::StandardKeys;
using support::TestApp;

// Drives a menu bar with two menus, one of them with a nested submenu, and checks what is drawn
// and which commands reach the application. Input is queued before the run. Checks of an open menu
// have to happen inside the run, in callbacks that fire in turn whenever the queue is empty and
// that may push more input. The run ends when the input runs out with no callback left to supply
// more. In the recorded commands a 0 stands for a plain key that no menu took, which is how the
// tests see that a menu was closed.
constexpr std::uint16_t cmOpen = 160, cmSaveIt = 161, cmNote = 162, cmEnd = 163;

// Texts in the source are UTF-8; the menus hold Kamenický bytes.
std::string K(std::string_view kamenicky) { return std::string(kamenicky); }

// The titles carry two blanks on each side, so the first takes columns 0 to 10 and the second
// starts at column 11 with its hot letter at 13. The positions in the tests below depend on these
// texts.
std::vector<MenuItem> Menus() {
  return {Submenu("  ~S~oubory  ", {{K("~O~tevři"_k), "F3", kbF3, cmOpen},
                                    MenuItem::separator(),
                                    {K("~U~lož"_k), "F2", kbF2, cmSaveIt},
                                    {"~K~onec", "Alt+X", kbAltX, cmEnd}}),
          Submenu("  ~E~ditace  ", {{K("~V~ložit"_k), "Alt+V", kbAltV, cmPaste},
                                    Submenu(K("~D~alší"_k), {{K("~P~oznámka"_k), "", kbNoKey, cmNote}})})};
}

// Runs the application and checks the screen when the input has run out the first time.
void RunAndCheck(MemoryTerminal& term, TestApp& app, const std::function<void()>& check) {
  // The callback sees the screen while a menu is still open; after run() it would be too late for
  // that.
  term.onEmpty(check);
  app.run();
}

std::uint8_t Colour(PaletteRole role) { return PaletteAttribute(PaletteKind::Colour, role); }

TEST(Menu, BarShowsTitlesWithoutTildesAndTheHotLettersHighlighted) {
  MemoryTerminal term;
  TestApp app(term, Menus(), StandardKeys());
  RunAndCheck(term, app, [&] {
    EXPECT_EQ(term.text(0, 0, 24), "  Soubory    Editace    ");
    EXPECT_EQ(term.attrAt(2, 0), Colour(PaletteRole::MenuHot));      // S
    EXPECT_EQ(term.attrAt(3, 0), Colour(PaletteRole::MenuNormal));   // o
    EXPECT_EQ(term.attrAt(13, 0), Colour(PaletteRole::MenuHot));     // E
    EXPECT_EQ(term.attrAt(79, 0), Colour(PaletteRole::MenuNormal));  // the rest of the row
  });
}

TEST(Menu, DropDownShowsItemsSeparatorsAndShortcutTextsAtTheRight) {
  MemoryTerminal term;
  TestApp app(term, Menus(), StandardKeys());
  // F10 only activates the bar; Down then drops the first menu.
  term.pushKey(kbF10);
  term.pushKey(kbDown);
  RunAndCheck(term, app, [&] {
    EXPECT_EQ(term.text(0, 1, 18), "┌────────────────┐");
    EXPECT_EQ(term.text(0, 2, 18), "│ Otevři      F3 │");
    // The separator joins the frame on both sides and takes a row of its own, so the second item
    // is in row 4.
    EXPECT_EQ(term.text(0, 3, 18), "├────────────────┤");
    EXPECT_EQ(term.text(0, 4, 18), "│ Ulož        F2 │");
    EXPECT_EQ(term.text(0, 5, 18), "│ Konec    Alt+X │");
    EXPECT_EQ(term.text(0, 6, 18), "└────────────────┘");
    // The first item is selected, its hot letter in the selected hot colour.
    EXPECT_EQ(term.attrAt(2, 2), Colour(PaletteRole::MenuSelectedHot));
    // Only the hot letter differs from the rest of the selected row; the pair at row 4 shows the
    // same for an item that is not selected.
    EXPECT_EQ(term.attrAt(3, 2), Colour(PaletteRole::MenuSelected));
    EXPECT_EQ(term.attrAt(2, 4), Colour(PaletteRole::MenuHot));
    EXPECT_EQ(term.attrAt(3, 4), Colour(PaletteRole::MenuNormal));
  });
  // Moving through the menu gives no command, and the keys used for it don't come back to the
  // application.
  EXPECT_TRUE(app.commands.empty());
}

struct KeysCase {
  const char* what;
  std::vector<KeyCode> keys;
  std::vector<std::uint16_t> commands;  // as they reached the application
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.what; }

class MenuKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(MenuKeys, ChooseCommands) {
  MemoryTerminal term;
  TestApp app(term, Menus(), StandardKeys());
  for (KeyCode k : GetParam().keys) term.pushKey(k);
  app.run();
  EXPECT_EQ(app.commands, GetParam().commands);
  // Each case must leave the menus closed, whether it ended by a choice, a shortcut or an escape.
  EXPECT_FALSE(app.menuBar()->isOpen());
}

// Keys are traced from the first item of a menu: Alt+S, Down, Enter goes from F3's item over the
// separator to F2's. A trailing 'u' tests closure: with the menu open it would choose cmSaveIt,
// closed it is recorded as 0. In the last case Alt+X ends the application, so the F2 behind it is
// never handled and the list stays empty.
INSTANTIATE_TEST_SUITE_P(
    Toolkit, MenuKeys,
    ::testing::Values(KeysCase{"Enter on the first item", {kbF10, kbDown, kbEnter}, {cmOpen}},
                      KeysCase{"F10 then Enter drops the menu, Enter chooses", {kbF10, kbEnter, kbEnter}, {cmOpen}},
                      KeysCase{"Alt+hot letter opens that menu; a hot letter chooses", {kbAltS, 'u'}, {cmSaveIt}},
                      KeysCase{"hot letters ignore case", {kbAltS, 'U'}, {cmSaveIt}},
                      KeysCase{"Down skips the separator", {kbAltS, kbDown, kbEnter}, {cmSaveIt}},
                      KeysCase{"Up wraps to the last item", {kbAltS, kbUp, kbEnter}, {cmEnd}},
                      KeysCase{"Right goes to the next menu", {kbAltS, kbRight, kbEnter}, {cmPaste}},
                      KeysCase{"Left wraps to the last menu", {kbAltS, kbLeft, kbEnter}, {cmPaste}},
                      KeysCase{"a submenu opens with Enter", {kbAltE, kbDown, kbEnter, kbEnter}, {cmNote}},
                      KeysCase{"Esc closes the drop-down, the second Esc the bar", {kbAltS, kbEsc, kbEsc, 'u'}, {0}},
                      KeysCase{"a shortcut key works with the menus closed", {kbF2}, {cmSaveIt}},
                      KeysCase{"a shortcut key works with the menus open", {kbAltE, kbF3}, {cmOpen}},
                      KeysCase{"an Alt shortcut works with the menus open", {kbAltS, kbAltV}, {cmPaste}},
                      KeysCase{"an Alt shortcut works with only the bar active", {kbF10, kbAltV}, {cmPaste}},
                      KeysCase{"F10 leaves the bar", {kbF10, kbF10, kbF3}, {cmOpen}},
                      KeysCase{"F10 leaves an open menu", {kbAltS, kbF10, 'u'}, {0}},
                      KeysCase{"a status-line key is carried out after the menus close", {kbAltS, kbAltX, kbF2}, {}}));

TEST(Menu, DisabledItemsAreDimmedCannotBeChosenAndTheirKeysGiveNoCommand) {
  MemoryTerminal term;
  TestApp app(term, Menus(), StandardKeys());
  // Done before the run, so the F2 at the head of the queue already finds its item disabled.
  app.disableCommand(cmSaveIt);
  term.pushKey(kbF2);  // the key of the disabled item: no command
  term.pushKey(kbAltS);
  // A disabled item can be selected, unlike a separator. Enter and the hot letter do nothing on it
  // and leave the menu open, so the first callback still finds it in the selected disabled colour.
  term.pushKey(kbDown);
  term.pushKey(kbEnter);  // on Ulož: nothing
  term.pushKey('u');      // its hot letter: nothing
  term.onEmpty([&] {
    EXPECT_EQ(term.attrAt(3, 4), Colour(PaletteRole::MenuSelectedDisabled));
    term.pushKey(kbDown);  // to Konec
  });
  // The second callback fires after the Down pushed by the first one. Row 4 has lost the selection
  // and shows the plain disabled colour.
  term.onEmpty([&] { EXPECT_EQ(term.attrAt(3, 4), Colour(PaletteRole::MenuDisabled)); });
  app.run();
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{0}));  // F2 came back to the app as a key
}

TEST(Menu, TitleWithOnlyDisabledItemsIsDimmed) {
  MemoryTerminal term;
  TestApp app(term, Menus(), StandardKeys());
  // These are all the commands below the second title, counting the one in its nested submenu. One
  // enabled item would keep the title enabled.
  app.disableCommands({cmPaste, cmNote});
  app.drawScreen();
  EXPECT_EQ(term.attrAt(13, 0), Colour(PaletteRole::MenuDisabled));
  term.pushKey(kbAltE);  // opens nothing
  term.pushKey('v');
  app.run();
  // With no menu opened, both Alt+E and 'v' come back to the application as plain keys.
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{0, 0}));
}

TEST(Menu, MouseClicksTitleThenItem) {
  MemoryTerminal term;
  TestApp app(term, Menus(), StandardKeys());
  term.pushClick({15, 0});  // Editace
  // Row 1 is the top frame of the box, so its first item is in row 2.
  term.pushClick({16, 2});  // Vložit, the first row of its box
  app.run();
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmPaste}));
}

TEST(Menu, MouseDragsFromTitleToItemAndChoosesOnRelease) {
  MemoryTerminal term;
  TestApp app(term, Menus(), StandardKeys());
  // One press on the title, a move to row 4 and one release there; the release chooses, without a
  // second click.
  term.pushDrag({4, 0}, {4, 4});  // Soubory, down to Ulož
  app.run();
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmSaveIt}));
}

TEST(Menu, ClickOutsideClosesWithoutCommand) {
  MemoryTerminal term;
  TestApp app(term, Menus(), StandardKeys());
  term.pushKey(kbAltS);
  term.pushClick({60, 15});
  // With the menu still open this letter would have chosen cmOpen.
  term.pushKey('o');  // no menu is open any more: a plain key
  app.run();
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{0}));
}

TEST(Menu, DropDownTallerThanTheScreenScrollsToTheSelectedItem) {
  // On 12 rows the box can take rows 1 to 11. Less its two frame rows, 9 of the 14 items fit: 'a'
  // to 'i' at first, 'f' to 'n' after End.
  MemoryTerminal term(40, 12);
  std::vector<MenuItem> items;
  for (int i = 0; i < 14; ++i) {
    // The command is 200 plus the index, so the command that arrives tells which item was hit
    // after scrolling.
    items.push_back({"~" + std::string(1, static_cast<char>('a' + i)) + "~ item", "", kbNoKey,
                     static_cast<std::uint16_t>(200 + i)});
  }
  TestApp app(term, {Submenu("~L~ong", items)}, StandardKeys());
  term.pushKey(kbAltL);
  term.onEmpty([&] {
    EXPECT_EQ(term.text(0, 10, 12), "│ i item   │");  // the box ends on the last row: 9 items show
    EXPECT_EQ(term.text(0, 11, 12), "└────────▼─┘");
    term.pushKey(kbEnd);
  });
  term.onEmpty([&] {
    EXPECT_EQ(term.text(0, 1, 12), "┌────────▲─┐");
    EXPECT_EQ(term.text(0, 10, 12), "│ n item   │");
    // Row 10 shows 'n', so row 9 is 'm', with index 12 and command 212. A click that ignored the
    // scrolling would choose 'h' and give 207.
    term.pushClick({3, 9});  // the row above the last: item m
  });
  app.run();
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{212}));
}

TEST(Menu, ReplacedBarShowsItsNewTexts) {
  MemoryTerminal term;
  TestApp app(term, Menus(), StandardKeys());
  // The application takes ownership of the new bar. Its keys and its texts must both come from the
  // new menus, so one item is chosen by keys and the row is read afterwards.
  app.replaceMenuBar(std::make_unique<MenuBar>(
      Rect(0, 0, 80, 1), std::vector<MenuItem>{Submenu(K(" ~N~ová "_k), {{"~A~", "", kbNoKey, cmOpen}})}));
  term.pushKey(kbAltN);
  term.pushKey('a');
  app.run();
  EXPECT_EQ(term.text(0, 0, 7), " Nová  ");
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmOpen}));
}

}  // namespace
}  // namespace nokturn::toolkit
