// The application object: the root group over a Terminal (not owned), with the menu bar on the
// top row, the status line on the bottom row and the desktop between them. It owns the screen
// buffer, runs the event loop, keeps the global command set and the palette.
//
// Construction builds nothing; the views are made on first use (run(), desktop(), ...) through
// the virtual initMenuBar, initStatusLine and initDesktop, so a derived application's overrides
// are the ones called (also from its constructor body).
//
// One pass of the event loop: take a waiting event (putEvent's first, then the terminal's); when
// none waits, call idle(), draw the whole view tree into the buffer, flush it to the terminal,
// and wait in Terminal::readEvent until the next full second at most. Routing of an event, in order:
//   1. the status line turns the key of one of its enabled items into that item's command;
//   2. the menu bar (ofPreProcess) turns the shortcut key of an enabled item into its command and
//      opens on cmMenu and Alt+hot letters (the key of a disabled item goes on as a plain key);
//   3. the focused view: the desktop's focused window and inside it the focused view;
//   4. views with ofPostProcess;
//   5. the application's own handleEvent code after Program::handleEvent (cmQuit ends the loop).
// A terminal resize (evResize) is handled while the event is taken, in every modal loop alike.
// Commands: enableCommands/disableCommands change the program's one set (views reach it through
// their owner chain, View::program()); the next idle pass broadcasts cmCommandSetChanged once.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "toolkit/base/commands.h"
#include "toolkit/terminal/terminal.h"
#include "toolkit/views/desktop.h"
#include "toolkit/views/dialog.h"
#include "toolkit/views/group.h"
#include "toolkit/views/menu_bar.h"
#include "toolkit/views/palette.h"
#include "toolkit/views/status_line.h"
#include "toolkit/views/window.h"

namespace nokturn::toolkit {

class Program : public Group {
 public:
  explicit Program(Terminal& terminal);
  ~Program() override;

  Program* program() override { return this; }

  // The views, made on first use.
  Desktop* desktop();
  MenuBar* menuBar();
  StatusLine* statusLine();
  // Replace the menu bar or the status line (the old one is destroyed); nullptr removes it.
  void replaceMenuBar(std::unique_ptr<MenuBar> bar);
  void replaceStatusLine(std::unique_ptr<StatusLine> line);
  void remove(View* view) override;  // forgets the menu bar, status line or desktop taken out

  virtual std::unique_ptr<MenuBar> initMenuBar(const Rect& extent);
  virtual std::unique_ptr<StatusLine> initStatusLine(const Rect& extent);
  virtual std::unique_ptr<Desktop> initDesktop(const Rect& extent);

  // Runs until cmQuit (when every window agrees to valid(cmQuit)) or until the input ends.
  void run();
  void handleEvent(Event& event) override;
  void getEvent(Event& event) override;
  void putEvent(const Event& event) override;
  virtual void idle();

  // Inserts a window into the desktop (which keeps it inside) and focuses it unless it is
  // hidden. Returns it, or nullptr after destroying it when !window->valid(cmValid) (an editor
  // that did not get its text has told why already), or when the focused window refuses to let
  // go of the focus.
  Window* insertWindow(Window* window);
  // Runs a dialog modally in the desktop (which keeps it inside): sets `data` in (if given),
  // runs it, reads the data back unless it ended with cmCancel, destroys it. Returns the ending
  // command, or cmCancel when the dialog could not be used.
  std::uint16_t executeDialog(Dialog* dialog, DialogRecord* data);

  // Command enabling: every command is enabled when the program is made.
  void enableCommands(const CommandSet& commands);
  void disableCommands(const CommandSet& commands);
  void enableCommand(std::uint16_t command);
  void disableCommand(std::uint16_t command);
  bool commandEnabled(std::uint16_t command) const { return commands_.has(command); }

  // Palettes.
  void setPalette(PaletteKind kind) { palette_ = kind; }
  PaletteKind palette() const { return palette_; }
  std::uint8_t attribute(PaletteRole role) const { return PaletteAttribute(palette_, role); }

  // Screen.
  Terminal& terminal() { return terminal_; }
  ScreenBuffer& buffer() { return buffer_; }
  void drawScreen();  // draws the whole tree into the buffer and flushes it once
  // Re-lays everything for a terminal of the given size (also done on evResize).
  void relayout(int width, int height);
  // The innermost running modal view (the application itself when no other runs).
  View* innermostModal();
  void pushModal(View* view);
  void popModal(View* view);

 protected:
  void initViews();  // makes the views if not made yet

 private:
  void updateCursor();
  Terminal& terminal_;
  ScreenBuffer buffer_;
  PaletteKind palette_ = PaletteKind::Colour;
  Desktop* desktop_ = nullptr;
  MenuBar* menuBar_ = nullptr;
  StatusLine* statusLine_ = nullptr;
  bool viewsMade_ = false;
  bool making_ = false;
  std::deque<Event> pending_;
  std::vector<View*> modal_;
  CommandSet commands_ = CommandSet::all();
  bool commandsChanged_ = false;
};

}  // namespace nokturn::toolkit
