// FileDialog: choosing a file. It shows an input line for a name or a mask (with a history list),
// the list of the current directory (files matching the mask, then directories with a trailing
// '/', then ".."), and at the bottom the directory with the mask and the focused entry's size and
// date. Moving through the list puts the focused name into the input line (for a directory, the
// directory followed by the mask). The Open (or OK) button, Enter, or a double click in the list
// take the input line's text, relative to the current directory unless it begins with '/':
//   - a mask lists its directory with that mask (which becomes the dialog's mask);
//   - a directory becomes the current directory;
//   - a file name ends the dialog with cmOK, when its directory exists and its full path is no
//     longer than kMaxPathLength; otherwise a message says what is wrong and the dialog stays.
// The dialog data is one text: in, the initial path, mask or directory; out, the chosen file's
// full path (also getFileName()). The dialog starts in the process's current directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "system/directory_listing.h"
#include "toolkit/controls/input_line.h"
#include "toolkit/controls/list_viewer.h"
#include "toolkit/views/dialog.h"

namespace nokturn::toolkit {

// FileDialog options: which button ends it.
inline constexpr std::uint16_t fdOKButton = 0x0001;    // "O~K~"
inline constexpr std::uint16_t fdOpenButton = 0x0002;  // "~O~pen"

inline constexpr int kMaxPathLength = 79;

class FileList : public ListViewer {
 public:
  FileList(const Rect& bounds, ScrollBar* vScrollBar);

  std::string getText(int item) const override;
  void focusItem(int item) override;
  void setState(std::uint16_t flag, bool enable) override;  // getting the focus counts as a move
  void readDirectory(const std::string& directory, std::string_view mask);
  const std::vector<system::FileEntry>& entries() const { return entries_; }
  const system::FileEntry* focusedEntry() const;

  std::function<void()> onFocus;  // called after every change of the focused entry

 private:
  std::vector<system::FileEntry> entries_;
};

// The two rows under the list: directory and mask; the focused entry's name, size and date.
class FileInfoPane : public View {
 public:
  explicit FileInfoPane(const Rect& bounds);
  void draw() override;

  std::string location;
  const system::FileEntry* entry = nullptr;
};

class FileDialog : public Dialog {
 public:
  // buttons: fdOpenButton or fdOKButton.
  FileDialog(std::string wildcard, std::string dialogTitle, std::string inputLabel, std::uint16_t buttons,
             std::uint8_t historyId);

  void handleEvent(Event& event) override;
  bool valid(std::uint16_t command) override;
  void getData(DialogRecord& record) const override;
  void setData(const DialogRecord& record, std::size_t& at) override;

  // The full path of the input line's text taken in the current directory.
  std::string getFileName() const;
  const std::string& directory() const { return directory_; }
  const std::string& wildcard() const { return wildcard_; }

  InputLine* fileName = nullptr;
  FileList* fileList = nullptr;
  FileInfoPane* infoPane = nullptr;

 private:
  void changeTo(const std::string& directory, const std::string& mask);
  void entryFocused();
  std::string typed() const;
  void tell(std::string_view text);  // an error box over the dialog
  std::string directory_;
  std::string wildcard_;
};

}  // namespace nokturn::toolkit
