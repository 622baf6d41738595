// Drives a program in a real pseudo-terminal: a private tmux server with one pane.
#pragma once

#include <string>

namespace nokturn::support {

struct PaneOptions {
  std::string term;  // the pane's TERM; tmux's own default when empty
  int width = 80;
  int height = 25;
  bool remainOnExit = false;  // the pane stays, dead, once its command has ended
};

// One tmux server on its own socket (in the test program's scratch directory) with one pane
// running `command` under the shell; the server ends with the object.
class TmuxPane {
 public:
  explicit TmuxPane(const std::string& command, const PaneOptions& options = {});
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The pane's rows as text, each ended by a line feed; with `escapes`, with the escape
  // sequences of their attributes and character sets.
  std::string Screen(bool escapes = false) const;
  // One row of the screen, counted from 0; empty below the last.
  std::string Line(int row, bool escapes = false) const;

  // Waits up to five seconds for `text` to appear on the screen.
  bool WaitFor(const std::string& text) const;
  // Waits up to five seconds for `text` to leave the screen.
  bool WaitForGone(const std::string& text) const;

  // tmux's send-keys with `keys` as its arguments ("F10", "M-x", "-l text", "-H 1b 5b").
  void SendKeys(const std::string& keys) const;
  // Longer than a lone Esc waits to become Esc, so that the next key does not join it.
  void Pause() const;
  void Resize(int width, int height) const;

  // A tmux format of the pane, such as "#{pane_dead}".
  std::string Format(const std::string& format) const;

 private:
  std::string Tmux(const std::string& arguments) const;

  std::string socket_;
};

}  // namespace nokturn::support
