/*
 * Puts the editor's questions on the screen as boxes and dialogs and brings the answers back.
 * StandardEditorDialog picks the box by the request's kind; for Save As, Find and Replace it
 * copies the request's fields into a DialogRecord, runs the dialog on it and copies the record
 * back unless the answer is cmCancel. The record's fields stand in the order in which the builders
 * insert the input lines and check boxes, so the two must change together.
 */
#include "editor/standard_dialogs.h"

#include <string>

#include "editor/editor_options.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/cluster.h"
#include "toolkit/controls/history.h"
#include "toolkit/controls/input_line.h"
#include "toolkit/controls/label.h"
#include "toolkit/dialogs/file_dialog.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/views/program.h"

namespace nokturn::editor {

using namespace toolkit;

namespace {

constexpr int kInputLength = static_cast<int>(kMaxSearchText);

// An input line with its label and history list.
void InsertInput(Dialog* d, const Rect& line, const Rect& label, const char* text, const Rect& history,
                 std::uint8_t historyId) {
  // The input line is made first because the label and the history list are both built with a
  // pointer to it.
  auto* input = new InputLine(line, kInputLength);
  d->insert(input);
  d->insert(new Label(label, text, input));
  d->insert(new History(history, input, historyId));
}

}  // namespace

Dialog* MakeFindDialog() {
  auto* d = new Dialog(Rect(0, 0, 38, 12), "Find");
  d->options |= ofCentered;
  InsertInput(d, Rect(3, 3, 32, 4), Rect(2, 2, 15, 3), "~T~ext to find", Rect(32, 3, 35, 4), kFindHistory);
  d->insert(new CheckBoxes(Rect(3, 5, 35, 7), {"~C~ase sensitive", "~W~hole words only"}));
  d->insert(new Button(Rect(14, 9, 24, 11), "O~K~", cmOK, bfDefault));
  d->insert(new Button(Rect(26, 9, 36, 11), "Cancel", cmCancel, bfNormal));
  return d;
}

Dialog* MakeReplaceDialog() {
  auto* d = new Dialog(Rect(0, 0, 40, 16), "Replace");
  d->options |= ofCentered;
  InsertInput(d, Rect(3, 3, 34, 4), Rect(2, 2, 15, 3), "~T~ext to find", Rect(34, 3, 37, 4), kFindHistory);
  InsertInput(d, Rect(3, 6, 34, 7), Rect(2, 5, 12, 6), "~N~ew text", Rect(34, 6, 37, 7), kReplaceHistory);
  // The first two boxes repeat those of the Find dialog in the same order, since both dialogs load
  // and store the same request.options; reordering one of them alone would give its bits another
  // meaning there.
  d->insert(new CheckBoxes(Rect(3, 8, 37, 12),
                           {"~C~ase sensitive", "~W~hole words only", "~P~rompt on replace", "~R~eplace all"}));
  d->insert(new Button(Rect(17, 13, 27, 15), "O~K~", cmOK, bfDefault));
  d->insert(new Button(Rect(28, 13, 38, 15), "Cancel", cmCancel, bfNormal));
  return d;
}

std::uint16_t StandardEditorDialog(Program& app, EditorDialogRequest& request) {
  switch (request.kind) {
    case EditorDialogKind::OutOfMemory:
      return MessageBox(app, OutOfMemoryText(), mfError | mfOKButton);
    case EditorDialogKind::ReadError:
    case EditorDialogKind::WriteError:
    case EditorDialogKind::CreateError:
      return MessageBox(app, FileErrorText(request.kind, request.fileName, request.error), mfError | mfOKButton);
    case EditorDialogKind::SearchFailed:
      return MessageBox(app, kSearchFailedText, mfError | mfOKButton);
    case EditorDialogKind::ReplacePrompt:
      return MessageBoxRect(app, ReplacePromptRect(app.desktop()->getBounds(), request.cursor), kReplacePromptText,
                            mfInformation | mfYesNoCancel);
    case EditorDialogKind::SaveAs: {
      DialogRecord data{request.fileName};
      std::uint16_t answer =
          app.executeDialog(new FileDialog("*.*", "Save file as", "~N~ame", fdOKButton, kSaveAsHistory), &data);
      // A cancelled dialog leaves the request's file name as it was, whatever was typed.
      if (answer != cmCancel) request.fileName = RecordText(data, 0);
      return answer;
    }
    case EditorDialogKind::Find: {
      DialogRecord data{request.findText, request.options};
      std::uint16_t answer = app.executeDialog(MakeFindDialog(), &data);
      if (answer != cmCancel) {
        request.findText = RecordText(data, 0);
        request.options = RecordValue(data, 1, request.options);
      }
      return answer;
    }
    case EditorDialogKind::Replace: {
      DialogRecord data{request.findText, request.replaceText, request.options};
      std::uint16_t answer = app.executeDialog(MakeReplaceDialog(), &data);
      if (answer != cmCancel) {
        request.findText = RecordText(data, 0);
        request.replaceText = RecordText(data, 1);
        // The options are field 2 here but field 1 in Find, because the new text stands between
        // them and the search text.
        request.options = RecordValue(data, 2, request.options);
      }
      return answer;
    }
  }
  // Reached only by a kind that matches no case; the caller gets the same answer as after a
  // cancel.
  return cmCancel;
}

// The destination goes unused: the box shows the same text for every printer.
bool StandardPrinterErrorPrompt(Program& app, const std::string&) {
  return CriticalErrorPrompt(app, "Printer not ready");
}

}  // namespace nokturn::editor
