// The real terminal: the process's standard input and output, described by terminfo through
// ncursesw. Input is read raw and decoded by the escape-sequence parser (keys of xterm, tmux,
// screen and the Linux console, SGR mouse reports); output goes through ScreenWriter, so only the
// cells that changed are sent. The terminal is set up and given back by terminal_restore, on
// every way out. Ctrl+Z stops the program as in the shell; after it continues, and after a change
// of size, readEvent gives evResize and the next flush repaints the whole screen.
//
// Environment: TERM names the terminal; ESCDELAY is how many milliseconds a lone ESC waits to
// become Esc (default 50); NO_COLOR (set and not empty) asks for no colours. The locale's
// character set decides the output: UTF-8 shows each byte's character, any other charset shows
// what it has, the terminal's line characters for frames, and letters without accents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/terminal/terminal.h"

namespace nokturn::toolkit {

class NcursesTerminal : public Terminal {
 public:
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  int width() const override;
  int height() const override;
  ColourSupport colourSupport() const override;
  void flush(const ScreenBuffer& screen) override;
  void setCursor(Point where, bool visible) override;
  bool readEvent(Event& event, int timeoutMs) override;

  // Bytes of screen output (cells, attributes, cursor) written since the terminal was opened.
  std::uint64_t bytesWritten() const;

 private:
  struct State;
  explicit NcursesTerminal(std::unique_ptr<State> state);
  friend std::unique_ptr<NcursesTerminal> OpenNcursesTerminal(std::string& error);

  void write(const std::string& bytes);
  void updateSize();

  std::unique_ptr<State> state_;
};

// Opens the terminal for full-screen use. Null, with a message for the user in `error`, when
// standard input or output is not a terminal, TERM is not set, terminfo does not know it, or the
// terminal cannot place its cursor (TERM=dumb); the terminal is then left as it was.
std::unique_ptr<NcursesTerminal> OpenNcursesTerminal(std::string& error);

}  // namespace nokturn::toolkit
