// The shell's windows: the hidden clipboard window made with the application, report windows,
// view windows of the help text, the star notes, the catalog and the night chart, the view
// window's filter, and closing them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/report_fixture.h"
#include "app/report_windows.h"
#include "editor/editor_core.h"
#include "editor/editor_options.h"
#include "toolkit/base/commands.h"
#include "toolkit/base/keys.h"

namespace nokturn::app {
namespace {

using namespace toolkit;

class ShellWindows : public ReportTest {
 protected:
  void Make() { app = MakeApp(); }
  void WriteFile(const std::string& name, std::string_view bytes) {
    support::WriteFile(dir_ + name, std::string(bytes));
  }
};

TEST_F(ShellWindows, ClipboardWindowIsHiddenUntitledClipboardWithoutUndoAndLeavesWindowCommandsOff) {
  Make();
  editor::EditorCore* clipboard = editors.clipboard;
  ASSERT_NE(clipboard, nullptr);
  auto* window = dynamic_cast<editor::EditorWindow*>(OwnerWindow(static_cast<editor::Editor*>(clipboard)));
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->state & sfVisible);
  EXPECT_EQ(window->getTitle(), "Clipboard");
  EXPECT_FALSE(clipboard->canUndo);
  EXPECT_EQ(VisibleWindows(), 0);
  for (std::uint16_t command : {cmCascade, cmPrint, cmCloseAll}) EXPECT_FALSE(app->commandEnabled(command)) << command;

  // Closing the clipboard's window only hides it: the clipboard stays.
  message(window, evCommand, cmClose);
  EXPECT_EQ(editors.clipboard, clipboard);
}

TEST_F(ShellWindows, NoWindowCommandShowsTheClipboardWindow) {
  // The clipboard's window was made with number 1 too; the first report window has it as well.
  PushCommand(cmNightToday);
  for (KeyCode key : {kbAlt1, kbF6, kbShiftF6, kbAltK, kbF5, kbAltF3, kbAlt1, kbF6, kbAltK}) terminal.pushKey(key);
  Run();
  auto* window = OwnerWindow(static_cast<editor::Editor*>(editors.clipboard));
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->state & sfVisible);
  EXPECT_EQ(VisibleWindows(), 0);
  EXPECT_EQ(terminal.find("Clipboard").x, -1);
}

TEST_F(ShellWindows, FirstReportWindowIsNumberOneOverTheWholeDesktopUntitledAndEnablesWindowCommands) {
  PushCommand(cmNightToday);
  Run();
  editor::EditorWindow* window = TopEditorWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->number, 1);
  EXPECT_EQ(window->getBounds(), app->desktop()->getExtent());
  EXPECT_EQ(window->getTitle(), "");
  EXPECT_TRUE(window->editor->fileName.empty());
  for (std::uint16_t command : {cmCascade, cmPrint, cmCloseAll}) EXPECT_TRUE(app->commandEnabled(command)) << command;

  // Every report opens a new window; the earlier one keeps its text.
  const std::string first = window->editor->text();
  PushCommand(cmNightTomorrow);
  Run();
  ASSERT_NE(TopEditorWindow(), window);
  EXPECT_EQ(TopEditorWindow()->number, 2);
  EXPECT_EQ(window->editor->text(), first);
  EXPECT_EQ(VisibleWindows(), 2);
}

TEST_F(ShellWindows, ViewCommandsOpenTheirFileInsetInTheDesktop) {
  const std::string help =
      "N\xA0pov\x82"
      "da\r\n\tF1\r\n";
  const std::string notes = "Hv\x88zdy\r\n";
  WriteFile("help.txt", help);  // found whatever the case of its letters
  WriteFile("Hvezdy.TXT", notes);
  struct Case {
    std::uint16_t command;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {cmHelpText, help}, {cmStarNotes, notes}, {cmViewCatalog, std::string(kReportCatalog)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    app.reset();
    PushCommand(c.command);
    Run();
    auto* window = dynamic_cast<ViewWindow*>(app->desktop()->topWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->number, 1);
    const Rect d = app->desktop()->getExtent();
    EXPECT_EQ(window->getBounds(), Rect(d.a.x + 2, d.a.y + 1, d.b.x - 3, d.b.y - 1));
    EXPECT_EQ(window->editor->text(), c.bytes);
    EXPECT_FALSE(window->editor->modified);
    EXPECT_EQ(window->getTitle(), "");
    EXPECT_TRUE(app->commandEnabled(cmPrint));
  }
}

TEST_F(ShellWindows, UnreadableViewFileGivesTheReadErrorAndNoWindow) {
  EXPECT_TRUE(RunToBox(cmHelpText, "Error reading file")) << terminal.screenText();
  EXPECT_EQ(VisibleWindows(), 0);
  EXPECT_EQ(terminal.find("Error reading").x, -1);
}

// Every kind of window closed in each of the three ways, through the program's own loop. The
// window leaves the desktop and the screen, and the program goes on to open the next one.
TEST_F(ShellWindows, EveryKindOfWindowClosesByAltF3ByTheMenuAndByItsCloseIcon) {
  WriteFile("Help.TXT", "help\r\n");
  WriteFile("Hvezdy.TXT", "notes\r\n");
  struct Kind {
    const char* name;
    std::vector<KeyCode> open;
    Point closeIcon;  // on the screen
  };
  // A report window covers the desktop, whose top row is the screen's second; a view window is
  // inset by 2 columns and 1 row.
  const std::vector<Kind> kinds = {
      {"report window", {kbAltA}, {3, 1}},
      {"report window with typed text", {kbAltA, 'x'}, {3, 1}},
      {"help", {kbF1}, {5, 2}},
      {"star notes", {kbAltH}, {5, 2}},
      {"catalog", {kbAltP}, {5, 2}},
      {"night chart", {kbAltN, 'g'}, {5, 2}},
  };
  struct Way {
    const char* name;
    std::function<void(const Kind&)> close;
  };
  const std::vector<Way> ways = {
      {"Alt+F3", [&](const Kind&) { terminal.pushKey(kbAltF3); }},
      {"Soubory > Zavři",
       [&](const Kind&) {
         terminal.pushKey(kbAltS);
         terminal.pushText("z");
       }},
      {"close icon", [&](const Kind& kind) { terminal.pushClick(kind.closeIcon); }},
  };
  const std::string background = [] {
    std::string row;
    for (int x = 0; x < 80; ++x) row += "░";
    return row;
  }();
  for (const Kind& kind : kinds) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(kind.name) + " closed by " + way.name);
      app.reset();
      for (KeyCode key : kind.open) terminal.pushKey(key);
      int opened = -1;
      terminal.onEmpty([&] {
        opened = VisibleWindows();
        way.close(kind);
      });
      // The program goes on: the next window gets the next number.
      terminal.onEmpty([&] {
        EXPECT_EQ(VisibleWindows(), 0);
        EXPECT_EQ(terminal.row(2), background);
        terminal.pushKey(kbF1);
      });
      Run();
      EXPECT_EQ(opened, 1) << terminal.screenText();
      ASSERT_NE(TopEditorWindow(), nullptr);
      EXPECT_EQ(TopEditorWindow()->number, 2);
      EXPECT_EQ(VisibleWindows(), 1);
    }
  }
}

// A view window closed over a report window hands the focus back to it, with its editing
// commands: what was copied from the view pastes into the report.
TEST_F(ShellWindows, ReportWindowUnderAClosedViewWindowIsFocusedAndEditableAgain) {
  WriteFile("Help.TXT", "help\r\n");
  PushCommand(cmNightToday);
  terminal.pushKey(kbF1);
  terminal.pushKey(kbRight, kbShift);
  terminal.pushKey(kbRight, kbShift);
  terminal.pushKey(kbCtrlIns);
  terminal.pushKey(kbAltF3);
  terminal.pushKey(kbShiftIns);
  Run();
  editor::EditorWindow* window = TopEditorWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(dynamic_cast<ViewWindow*>(window), nullptr);
  EXPECT_EQ(window->number, 1);
  // A finished report has its cursor at the start of its text.
  EXPECT_EQ(window->editor->text(), "he" + BatchNight("22.12.2026", "22.12.2026"));
  EXPECT_EQ(VisibleWindows(), 1);
}

// "Zavři všechny" with a window of every kind open: the application is made anew, without them.
TEST_F(ShellWindows, CloseAllWithEveryKindOfWindowOpenStartsAnEmptyApplication) {
  WriteFile("Help.TXT", "help\r\n");
  WriteFile("Hvezdy.TXT", "notes\r\n");
  MinimaApp* current = nullptr;
  int made = 0;
  auto windows = [&] {
    int count = 0;
    current->desktop()->forEach(
        [&](View* v) { count += dynamic_cast<Window*>(v) != nullptr && (v->state & sfVisible); });
    return count;
  };
  for (KeyCode key : {kbAltA, kbF1, kbAltH, kbAltP, kbAltN, KeyCode{'g'}}) terminal.pushKey(key);
  terminal.onEmpty([&] {
    EXPECT_EQ(windows(), 5);
    terminal.pushKey(kbAltS);
    terminal.pushText("v");
  });
  terminal.onEmpty([&] {
    EXPECT_EQ(made, 2);
    EXPECT_EQ(windows(), 0);
    terminal.pushKey(kbF1);
  });
  terminal.onEmpty([&] {
    auto* window = dynamic_cast<ViewWindow*>(current->desktop()->topWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->number, 1);
  });
  RunMinimaApp([&] {
    ++made;
    std::unique_ptr<MinimaApp> next = MakeApp();
    current = next.get();
    return next;
  });
  EXPECT_EQ(made, 2);
}

// The editors' context outlives the application that "Zavři všechny" makes anew: the text and
// options of the last find stay for "Další", while the clipboard starts empty with its new window.
TEST_F(ShellWindows, CloseAllKeepsTheSearchAndEmptiesTheClipboard) {
  MinimaApp* current = nullptr;
  terminal.pushKey(kbAltA);
  terminal.pushKey(kbAltF);
  terminal.onEmpty([&] {
    terminal.pushText("Per");
    terminal.pushKey(kbAltC);  // case sensitive
    terminal.pushKey(kbEnter);
    terminal.pushKey(kbCtrlIns);
  });
  terminal.onEmpty([&] {
    ASSERT_NE(editors.clipboard, nullptr);
    EXPECT_EQ(editors.clipboard->selectedText(), "Per");
    terminal.pushKey(kbAltS);
    terminal.pushText("v");
    terminal.pushKey(kbAltA);
    terminal.pushKey(kbCtrlL);
  });
  bool checked = false;
  terminal.onEmpty([&] {
    checked = true;
    EXPECT_EQ(editors.findText, "Per");
    EXPECT_NE(editors.options & editor::efCaseSensitive, 0);
    auto* window = dynamic_cast<editor::EditorWindow*>(current->desktop()->topWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->number, 1);
    const std::string text = window->editor->text();
    ASSERT_NE(text.find("Per"), std::string::npos);
    EXPECT_EQ(window->editor->selStart(), text.find("Per"));
    EXPECT_EQ(window->editor->selectedText(), "Per");
    ASSERT_NE(editors.clipboard, nullptr);
    EXPECT_EQ(editors.clipboard->text(), "");
  });
  RunMinimaApp([&] {
    std::unique_ptr<MinimaApp> next = MakeApp();
    current = next.get();
    return next;
  });
  EXPECT_TRUE(checked);
}

// The view window's filter: each event is given to a view window holding "abc\r\ndef\r\n" with
// "ab" selected with Shift+Right and "ZZ" in the clipboard.
TEST_F(ShellWindows, ViewWindowDropsTypingEditingKeysAndChangingCommandsButNotTheRest) {
  WriteFile("Help.TXT", "abc\r\ndef\r\n");
  struct Case {
    const char* name;
    std::uint16_t what;
    std::uint16_t code;     // key code or command
    std::string text;       // text after
    std::string clipboard;  // clipboard's selection after
    bool selectionKept;
  };
  const std::string same = "abc\r\ndef\r\n";
  const std::vector<Case> cases = {
      {"letter", evKeyDown, 'x', same, "ZZ", true},
      {"Backspace", evKeyDown, kbBack, same, "ZZ", true},
      {"Enter", evKeyDown, kbEnter, same, "ZZ", true},
      {"Tab", evKeyDown, kbTab, same, "ZZ", true},
      {"Ctrl+Y", evKeyDown, kbCtrlY, same, "ZZ", true},
      {"Delete", evKeyDown, kbDel, same, "ZZ", true},
      {"Shift+Insert", evKeyDown, kbShiftIns, same, "ZZ", true},
      {"cmCut", evCommand, cmCut, same, "ZZ", true},
      {"cmPaste", evCommand, cmPaste, same, "ZZ", true},
      {"cmClear", evCommand, cmClear, same, "ZZ", true},
      {"cmSearchAgain", evCommand, cmSearchAgain, same, "ZZ", true},
      {"cmReplace", evCommand, cmReplace, same, "ZZ", true},
      {"Shift+Delete cuts", evKeyDown, kbShiftDel, "c\r\ndef\r\n", "ab", false},
      {"Ctrl+Delete clears", evKeyDown, kbCtrlDel, "c\r\ndef\r\n", "ZZ", false},
      {"Ctrl+Insert copies", evKeyDown, kbCtrlIns, same, "ab", true},
      {"cmCopy", evCommand, cmCopy, same, "ab", true},
      {"Down moves", evKeyDown, kbDown, same, "ZZ", false},
  };
  editors.findText = "def";  // cmSearchAgain would select it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.reset();
    Make();
    ViewWindow* window = OpenViewWindow(*app, dir_ + "Help.TXT");
    ASSERT_NE(window, nullptr);
    editors.clipboard->insertText("ZZ", true);
    terminal.pushKey(kbRight, kbShift);  // selects "ab" as the user does
    terminal.pushKey(kbRight, kbShift);
    Event event;
    event.what = c.what;
    if (c.what == evKeyDown)
      event.keyDown.keyCode = c.code;
    else
      event.message.command = c.code;
    terminal.pushEvent(event);
    Run();
    EXPECT_EQ(window->editor->text(), c.text);
    EXPECT_EQ(editors.clipboard->selectedText(), c.clipboard);
    const bool kept = window->editor->selStart() == 0 && window->editor->selEnd() == 2;
    EXPECT_EQ(kept, c.selectionKept);
    // The dropped commands are dimmed in the menus while the view window is focused.
    for (std::uint16_t command : {cmCut, cmPaste, cmClear, cmReplace, cmSearchAgain})
      EXPECT_FALSE(app->commandEnabled(command)) << command;
    EXPECT_TRUE(app->commandEnabled(cmFind));
  }
}

}  // namespace
}  // namespace nokturn::app
