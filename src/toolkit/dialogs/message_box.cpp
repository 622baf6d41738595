/*
 * Builds small modal dialogs, runs them through the program and returns the command that ended
 * them. The message boxes and the retry prompt differ only in title, text and buttons and meet in
 * RunTextBox(); the input boxes build their own dialog and pass their text in and out through a
 * dialog record. The variants without a rectangle get one from CentredInDesktop().
 */
#include "toolkit/dialogs/message_box.h"

#include <array>
#include <vector>

#include "toolkit/controls/button.h"
#include "toolkit/controls/input_line.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/static_text.h"
#include "toolkit/views/program.h"

namespace nokturn::toolkit {

namespace {

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

struct ButtonSpec {
  std::string_view title;
  std::uint16_t command;
  std::uint8_t flags;
};

std::string_view Title(std::uint16_t flags) {
  static constexpr std::array<std::string_view, 4> kTitles = {"Warning", "Error", "Information", "Confirm"};
  // The two low bits pick the title, so the index cannot leave the table of four.
  return kTitles[flags & 0x03];
}

// A dialog with the text over the buttons, right-aligned on the two rows above the bottom frame.
std::uint16_t RunTextBox(Program& app, const Rect& bounds, std::string_view title, std::string_view text,
                         const std::vector<ButtonSpec>& buttons) {
  auto* dialog = new Dialog(bounds, std::string(title));
  const int w = dialog->width();
  const int h = dialog->height();
  dialog->insert(new StaticText(Rect(3, 2, w - 2, h - 3), std::string(text)));
  const int count = static_cast<int>(buttons.size());
  // Starts far enough left for the last button to end at w - 2: with w = 40, two buttons give x =
  // 40 - 2 - 20 - 2 = 16 and cover columns 16 to 25 and 28 to 37.
  int x = w - 2 - count * kButtonWidth - (count - 1) * kButtonGap;
  for (const ButtonSpec& b : buttons) {
    dialog->insert(new Button(Rect(x, h - 3, x + kButtonWidth, h - 1), std::string(b.title), b.command, b.flags));
    x += kButtonWidth + kButtonGap;
  }
  return app.executeDialog(dialog, nullptr);
}

}  // namespace

Rect CentredInDesktop(Program& app, int width, int height) {
  Rect r(0, 0, width, height);
  // Without a desktop the rectangle stays at the origin. In a desktop of 80 by 23, a box of 60 by
  // 8 moves to (10, 7).
  if (const Desktop* desktop = app.desktop()) {
    const Rect d = desktop->getExtent();
    r.move((d.width() - width) / 2, (d.height() - height) / 2);
  }
  return r;
}

std::uint16_t MessageBox(Program& app, std::string_view text, std::uint16_t flags) {
  return MessageBoxRect(app, CentredInDesktop(app, kMessageBoxWidth, kMessageBoxHeight), text, flags);
}

std::uint16_t MessageBoxRect(Program& app, const Rect& bounds, std::string_view text, std::uint16_t flags) {
  // Row i belongs to the flag mfYesButton << i, so the rows must keep the order of the flag bits.
  // That order is also the one on screen, from left to right.
  static constexpr std::array<ButtonSpec, 4> kButtons = {{
      {"~Y~es", cmYes, bfNormal},
      {"~N~o", cmNo, bfNormal},
      {"O~K~", cmOK, bfNormal},
      {"Cancel", cmCancel, bfNormal},
  }};
  std::vector<ButtonSpec> buttons;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    if (flags & (mfYesButton << i)) buttons.push_back(kButtons[i]);
  }
  return RunTextBox(app, bounds, Title(flags), text, buttons);
}

std::uint16_t InputBox(Program& app, std::string_view title, std::string_view label, std::string& text, int limit) {
  return InputBoxRect(app, CentredInDesktop(app, 60, 8), title, label, text, limit);
}

std::uint16_t InputBoxRect(Program& app, const Rect& bounds, std::string_view title, std::string_view label,
                           std::string& text, int limit) {
  auto* dialog = new Dialog(bounds, std::string(title));
  const int w = dialog->width();
  const int h = dialog->height();
  const int n = HotTextLength(label);
  // The label's length sets where the line begins, so a longer label leaves a shorter field.
  auto* line = new InputLine(Rect(n + 4, 2, w - 3, 3), limit);
  dialog->insert(line);
  dialog->insert(new Label(Rect(2, 2, n + 3, 3), std::string(label), line));
  dialog->insert(new Button(Rect(w - 24, h - 4, w - 14, h - 2), std::string("O~K~"), cmOK, bfDefault));
  dialog->insert(new Button(Rect(w - 12, h - 4, w - 2, h - 2), std::string("Cancel"), cmCancel, bfNormal));
  line->select();
  // The record carries the initial text in and the edited one out.
  DialogRecord record{text};
  const std::uint16_t result = app.executeDialog(dialog, &record);
  // `text` changes only when the box was not cancelled; the other checks guard against a record
  // without a text at its front.
  if (result != cmCancel && !record.empty()) {
    if (const auto* s = std::get_if<std::string>(&record.front())) text = *s;
  }
  return result;
}

// The Retry button carries cmYes, so any other way of ending the box counts as giving up. It calls
// RunTextBox() directly because the table in MessageBoxRect() has no such title and no default
// button.
bool CriticalErrorPrompt(Program& app, std::string_view text) {
  const std::string shown = CentredMessage(text);
  const std::vector<ButtonSpec> buttons = {{"~R~etry", cmYes, bfDefault}, {"Cancel", cmCancel, bfNormal}};
  return RunTextBox(app, CentredInDesktop(app, kMessageBoxWidth, kMessageBoxHeight), Title(mfError), shown, buttons) ==
         cmYes;
}

}  // namespace nokturn::toolkit
