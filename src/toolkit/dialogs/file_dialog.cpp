/*
 * Runs the file dialog: a list of entries, a pane describing the focused one and an input line
 * that holds the answer. Moves in the list reach entryFocused() through onFocus, which updates the
 * pane and, unless the user is in the input line, the line's text. On cmOK, valid() resolves that
 * text and either moves to another directory or mask through changeTo(), keeping the dialog open,
 * or lets the dialog end.
 */
#include "toolkit/dialogs/file_dialog.h"

#include <algorithm>
#include <cstdio>

#include "system/paths.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/history.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/views/program.h"

namespace nokturn::toolkit {

namespace {

constexpr int kDialogWidth = 49;
constexpr int kDialogHeight = 19;

// The working directory, or the root when the system does not tell.
std::string StartDirectory() {
  const std::string dir = system::WorkingDir();
  return dir.empty() ? "/" : dir;
}

}  // namespace

FileList::FileList(const Rect& bounds, ScrollBar* scrollBar) : ListViewer(bounds, scrollBar) {}

std::string FileList::getText(int item) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<std::size_t>(item)].shownName();
}

void FileList::focusItem(int item) {
  // The base class goes first, so that onFocus already finds the new entry in `focused`.
  ListViewer::focusItem(item);
  if (onFocus) onFocus();
}

void FileList::setState(std::uint16_t flag, bool enable) {
  ListViewer::setState(flag, enable);
  // Reports made while the input line was selected left its text alone, so the entry is reported
  // again once the list is selected.
  if (flag == sfSelected && enable && onFocus) onFocus();
}

// The pointer leads into entries_ and is good only until the next readDirectory(); it is null for
// an empty list.
const system::FileEntry* FileList::focusedEntry() const {
  if (focused < 0 || focused >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(focused)];
}

void FileList::readDirectory(const std::string& directory, std::string_view mask) {
  // Replacing the entries ends the life of pointers from focusedEntry(). Both branches below
  // therefore end in onFocus, which lets the dialog renew the pane's pointer or set it to null.
  entries_ = system::ReadDirectory(directory, mask);
  focused = 0;
  topItem = 0;
  setRange(static_cast<int>(entries_.size()));
  if (range > 0) {
    // Called directly, since focusItemNum() does nothing for an item that is focused already, as
    // item 0 is here.
    focusItem(0);
  } else if (onFocus) {
    onFocus();
  }
}

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds) {}

void FileInfoPane::draw() {
  const std::uint8_t attr = getColor(PaletteRole::InfoPane);
  writeLine(getExtent(), ' ', attr);
  const int room = std::max(size.x - 2, 0);
  std::string_view where(location);
  // A long location loses its beginning, so the mask at its end stays in view.
  if (static_cast<int>(where.size()) > room) where = where.substr(where.size() - static_cast<std::size_t>(room));
  writeStr(1, 0, where, attr);
  if (entry == nullptr || size.y < 2) return;
  // The view points into a temporary string that lives only until this call is over. Cutting at 18
  // keeps the name clear of column 20, where the size starts.
  writeStr(1, 1, std::string_view(entry->shownName()).substr(0, 18), attr);
  if (entry->name == "..") return;
  char text[64];
  if (entry->directory) {
    std::snprintf(text, sizeof text, "%10s", "Directory");
  } else {
    std::snprintf(text, sizeof text, "%10ju", entry->size);
  }
  writeStr(20, 1, text, attr);
  std::tm t{};
  if (localtime_r(&entry->modified, &t) != nullptr) {
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                  t.tm_min);
    // The date text is 16 characters long, so it ends at the pane's right edge.
    writeStr(size.x - 16, 1, text, attr);
  }
}

FileDialog::FileDialog(std::string wildcard, std::string dialogTitle, std::string inputLabel, std::uint16_t buttons,
                       std::uint8_t historyId)
    : Dialog(Rect(0, 0, kDialogWidth, kDialogHeight), std::move(dialogTitle)),
      directory_(StartDirectory()),
      wildcard_(std::move(wildcard)) {
  options |= ofCentered;
  fileName = new InputLine(Rect(3, 3, 31, 4), kMaxPathLength);
  insert(fileName);
  insert(new Label(Rect(2, 2, 3 + HotTextLength(inputLabel), 3), inputLabel, fileName));
  insert(new History(Rect(31, 3, 34, 4), fileName, historyId));
  auto* bar = new ScrollBar(Rect(34, 6, 35, 15));
  insert(bar);
  fileList = new FileList(Rect(3, 6, 34, 15), bar);
  insert(fileList);
  insert(new Label(Rect(2, 5, 8, 6), "~F~iles", fileList));
  insert(new Button(Rect(35, 3, 46, 5), (buttons & fdOpenButton) ? "~O~pen" : "O~K~", cmOK, bfDefault));
  insert(new Button(Rect(35, 6, 46, 8), "Cancel", cmCancel, bfNormal));
  infoPane = new FileInfoPane(Rect(1, 16, 48, 18));
  insert(infoPane);
  // Set before changeTo() below, so the first listing already fills the pane. entryFocused() uses
  // all three child pointers, so they must exist by then.
  fileList->onFocus = [this] { entryFocused(); };
  fileName->setText(wildcard_);
  changeTo(directory_, wildcard_);
  fileName->select();
}

// Changes directory and mask together and keeps the pane's text and the list in step with them.
void FileDialog::changeTo(const std::string& directory, const std::string& mask) {
  directory_ = system::WithSlash(directory);
  wildcard_ = mask;
  infoPane->location = directory_ + wildcard_;
  fileList->readDirectory(directory_, wildcard_);
}

void FileDialog::entryFocused() {
  const system::FileEntry* e = fileList->focusedEntry();
  infoPane->entry = e;
  // While the input line is selected its text is the user's own and is not overwritten.
  if (e == nullptr || (fileName->state & sfSelected)) return;
  fileName->setText(e->directory ? e->shownName() + wildcard_ : e->name);
}

std::string FileDialog::typed() const {
  const std::string& t = fileName->data;
  const std::size_t first = t.find_first_not_of(' ');
  // A blank line stands for the current mask.
  if (first == std::string::npos) return wildcard_;
  const std::size_t last = t.find_last_not_of(' ');
  return t.substr(first, last - first + 1);
}

std::string FileDialog::getFileName() const { return system::ResolvePath(directory_, typed()); }

void FileDialog::tell(std::string_view text) {
  if (Program* app = program()) MessageBox(*app, text, mfError | mfOKButton);
}

// False does not always mean an error: a mask or a directory is carried out here and also refuses,
// so that the dialog stays open. For a file name only its directory must exist; the file itself
// need not.
bool FileDialog::valid(std::uint16_t command) {
  if (!Dialog::valid(command)) return false;
  if (command != cmOK) return true;
  const std::string path = getFileName();
  const std::string dir = system::DirectoryOf(path);
  const std::string last = system::NameOf(path);
  const bool dirUsable = !system::IsWild(dir) && system::IsDirectory(dir);
  if (system::IsWild(last)) {
    if (!dirUsable) {
      tell("Invalid drive or directory.");
      return false;
    }
    // Selecting the list first takes the selection from the input line, so the new listing may
    // write its first entry there.
    fileList->select();
    changeTo(dir, last);
    return false;
  }
  if (system::IsDirectory(path)) {
    fileList->select();
    changeTo(path, wildcard_);
    return false;
  }
  if (!dirUsable || last.empty()) {
    tell("Invalid file name.");
    return false;
  }
  if (static_cast<int>(path.size()) > kMaxPathLength) {
    tell("File name too long.");
    return false;
  }
  return true;
}

void FileDialog::handleEvent(Event& event) {
  if (event.what == evBroadcast && event.message.command == cmListItemSelected && event.message.infoPtr == fileList) {
    // Queues the command instead of ending the dialog here, so a choice in the list is handled as
    // the button's cmOK is.
    putEvent(CommandEvent(cmOK));
    clearEvent(event);
    return;
  }
  Dialog::handleEvent(event);
}

void FileDialog::getData(DialogRecord& record) const { record.emplace_back(getFileName()); }

void FileDialog::setData(const DialogRecord& record, std::size_t& at) {
  const std::string* text = at < record.size() ? std::get_if<std::string>(&record[at]) : nullptr;
  // Moves on even when there is no usable text, so the next reader of the record finds its own
  // item.
  ++at;
  if (text == nullptr || text->empty()) return;
  const std::string path = system::ResolvePath(directory_, *text);
  const std::string dir = system::DirectoryOf(path);
  const std::string last = system::NameOf(path);
  if (system::IsDirectory(path)) {
    changeTo(path, wildcard_);
    // Comes after changeTo(), whose focus report may have put an entry's name into the line.
    fileName->setText(wildcard_);
  } else if (!system::IsWild(dir) && system::IsDirectory(dir)) {
    changeTo(dir, system::IsWild(last) ? last : wildcard_);
    fileName->setText(last);
  } else {
    // With no usable directory the listing stays as it was and the text is shown as given.
    fileName->setText(*text);
  }
}

}  // namespace nokturn::toolkit
