/*
 * Carries report text into the focused window by way of the clipboard editor, and redraws the
 * screen and polls the keyboard itself while the report runs.
 */
#include "app/screen_report_port.h"

#include "app/minima_app.h"
#include "editor/editor_context.h"
#include "editor/editor_core.h"
#include "toolkit/base/commands.h"

namespace nokturn::app {

using namespace toolkit;

std::string WithLineFeeds(std::string_view chunk) {
  std::string text;
  text.reserve(chunk.size() * 2);
  for (char c : chunk) {
    text += c;
    // "a\rb" becomes "a\r\nb"; a chunk that already held CR LF would get a second LF.
    if (c == '\r') text += '\n';
  }
  return text;
}

bool ScreenReportPort::ReportAborted() const { return program_.reportAborted; }

void ScreenReportPort::ReportSink(std::string_view chunk) {
  if (program_.reportAborted) return;
  editor::EditorCore* clipboard = program_.editorContext().clipboard;
  if (clipboard == nullptr) return;
  // The chunk stays selected, which is what lets the next one replace it; if the insertion fails,
  // nothing is pasted.
  if (!clipboard->insertText(WithLineFeeds(chunk), true)) return;
  message(program_.desktop(), evCommand, cmPaste);
  show(chunk.empty());
}

void ScreenReportPort::show(bool now) {
  const auto time = std::chrono::steady_clock::now();
  // A skipped redraw loses no text: it is already in the window and appears with the next draw, at
  // the latest with the closing chunk.
  if (!now && shown_ && time - lastShown_ < kShowInterval) return;
  program_.drawScreen();
  lastShown_ = time;
  shown_ = true;
}

bool ScreenReportPort::DrainKeyboard(std::uint8_t key) {
  bool found = false;
  Event event;
  while (program_.terminal().readEvent(event, 0)) {
    if (event.what == evKeyDown) {
      // Reading goes on after a match, so no waiting key is left for later.
      if (event.keyDown.charCode() == key) found = true;
    } else if (event.what == evResize) {
      program_.relayout(program_.terminal().width(), program_.terminal().height());
      show(true);
    }
  }
  if (program_.UpdateClock()) show(true);
  return found;
}

}  // namespace nokturn::app
