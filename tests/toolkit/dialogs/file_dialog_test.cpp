// The file dialog over a temporary directory: listing, masks, directory changes, the chosen
// path, its messages.
#include "toolkit/dialogs/file_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dialog_harness.h"
#include "support/files.h"
#include "system/paths.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/history_list.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/static_text.h"

namespace nokturn::toolkit {
namespace {

using support::DialogHarness;

// A directory with the listing sample (support::MakeListingSample), under /tmp: the dialog shows
// its path, which must fit on a row.
class FileDialogTest : public ::testing::Test {
 protected:
  // Each test gets its own directory. mkdtemp writes the final name over the X characters, so the
  // pattern must be a writable array and is read only after the call. The slash added to dir lets
  // tests append names directly.
  void SetUp() override {
    char pattern[] = "/tmp/nokturn-fd-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = std::string(pattern) + "/";
    support::MakeListingSample(dir);
    // The history lives outside the dialog and outlasts it, so it is emptied before and after each
    // test.
    ClearHistory();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    ClearHistory();
  }

  // The rows of the dialog's list as shown, blanks at the end dropped.
  std::vector<std::string> Shown(FileDialog& d) {
    // Reads the screen, not the list's data, so it is of use only while the dialog is open and
    // drawn.
    std::vector<std::string> rows;
    const Point p = d.fileList->makeGlobal({0, 0});
    for (int y = 0; y < d.fileList->height(); ++y) {
      std::string row = h.term.text(p.x, p.y + y, d.fileList->width());
      // A row of blanks gives npos, and npos + 1 wraps to 0, so the whole row is erased and then
      // left out below.
      row.erase(row.find_last_not_of(' ') + 1);
      if (!row.empty()) rows.push_back(row);
    }
    return rows;
  }

  // 100 is the history id, the same one the history test asks for. The "*.*" mask gives way to the
  // one in the data record in the tests that run the dialog.
  FileDialog* Make(std::uint16_t buttons = fdOpenButton) {
    return new FileDialog("*.*", "Open file", "~N~ame", buttons, 100);
  }

  std::string dir;
  DialogHarness h;
};

// The record holds directory and mask in one string; the input line shows only the mask, the info
// pane both. Matching ignores case, as A.DAT answers to *.dat, and directories are listed after
// the files whatever the mask, with the parent last.
TEST_F(FileDialogTest, InitialMaskListsItsDirectory) {
  FileDialog* d = Make();
  std::vector<std::string> rows;
  std::string input, location, title, label, openButton;
  DialogRecord data{dir + "*.dat"};
  h.run(d, &data, [&] {
    rows = Shown(*d);
    input = d->fileName->data;
    location = d->infoPane->location;
    title = d->title;
    label = support::ViewsOf<Label>(*d).at(0)->text();
    openButton = support::ViewsOf<Button>(*d).at(0)->title;
    h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(rows, (std::vector<std::string>{" A.DAT", " b.dat", " alpha/", " sub/", " ../"}));
  EXPECT_EQ(input, "*.dat");
  EXPECT_EQ(location, dir + "*.dat");
  EXPECT_EQ(title, "Open file");
  EXPECT_EQ(label, "~N~ame");
  EXPECT_EQ(openButton, "~O~pen");
}

TEST_F(FileDialogTest, OkButtonOption) {
  FileDialog* d = Make(fdOKButton);
  EXPECT_EQ(support::ViewsOf<Button>(*d).at(0)->title, "O~K~");
  EXPECT_TRUE(support::ViewsOf<Button>(*d).at(0)->isDefault());
  // This dialog is never run, so the test deletes it; the tests that pass theirs to executeDialog
  // do not.
  delete d;
}

TEST_F(FileDialogTest, TypingAMaskRelistsAndItsFirstEntryComesIntoTheLine) {
  FileDialog* d = Make();
  std::vector<std::string> rows;
  std::string mask, input;
  bool listFocused = false;
  DialogRecord data{dir + "*.dat"};
  // Pushed before the dialog starts: the callback runs only after these keys are handled and the
  // new list is drawn.
  h.term.pushText("*.txt");
  h.term.pushKey(kbEnter);
  h.run(d, &data, [&] {
    rows = Shown(*d);
    mask = d->wildcard();
    input = d->fileName->data;
    // Enter on a mask also moves the focus from the line to the list.
    listFocused = d->current() == d->fileList;
    h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(rows, (std::vector<std::string>{" c.txt", " alpha/", " sub/", " ../"}));
  EXPECT_EQ(mask, "*.txt");
  EXPECT_EQ(input, "c.txt");
  EXPECT_TRUE(listFocused);
}

TEST_F(FileDialogTest, TypingADirectoryChangesToItAndEnterTakesTheFocusedFile) {
  FileDialog* d = Make();
  std::vector<std::string> rows;
  std::string where;
  DialogRecord data{dir + "*.dat"};
  // The typed name is a directory, so the first Enter moves into it and keeps the *.dat mask. The
  // dialog stays open, and the second Enter takes the focused inner.dat.
  h.term.pushText("sub");
  h.term.pushKey(kbEnter);
  h.term.onEmpty([&] {
    rows = Shown(*d);
    where = d->directory();
    h.term.pushKey(kbEnter);
  });
  EXPECT_EQ(h.app.executeDialog(d, &data), cmOK);
  EXPECT_EQ(where, dir + "sub/");
  EXPECT_EQ(rows, (std::vector<std::string>{" inner.dat", " ../"}));
  EXPECT_EQ(std::get<std::string>(data.at(0)), dir + "sub/inner.dat");
}

TEST_F(FileDialogTest, MovingInTheListFillsTheLineAndParentGoesUp) {
  FileDialog* d = Make();
  std::vector<std::string> inputs;
  std::string where;
  DialogRecord data{dir + "*.dat"};
  h.term.pushKey(kbAltF);  // the list
  h.term.onEmpty([&] {
    inputs.push_back(d->fileName->data);
    h.term.pushKey(kbDown);
    h.term.pushKey(kbDown);
  });
  h.term.onEmpty([&] {
    inputs.push_back(d->fileName->data);
    h.term.pushKey(kbEnd);  // ".."
  });
  h.term.onEmpty([&] {
    inputs.push_back(d->fileName->data);
    h.term.pushKey(kbEnter);
  });
  h.term.onEmpty([&] {
    where = d->directory();
    h.term.pushKey(kbEsc);
  });
  h.app.executeDialog(d, &data);
  EXPECT_EQ(inputs, (std::vector<std::string>{"A.DAT", "alpha/*.dat", "../*.dat"}));
  // The closing slash is cut first, so the temporary directory is the last name in the path and
  // DirectoryOf gives its parent.
  EXPECT_EQ(where, system::DirectoryOf(dir.substr(0, dir.size() - 1)));
}

TEST_F(FileDialogTest, DoubleClickOnAFileChoosesIt) {
  FileDialog* d = Make();
  DialogRecord data{dir + "*.dat"};
  h.term.onEmpty([&] {
    // Row 1 is the second entry; column 2 falls on its name, behind the leading blank.
    const Point p = d->fileList->makeGlobal({2, 1});  // b.dat
    h.term.pushMouse(evMouseDown, p, mbLeftButton, true);
    h.term.pushMouse(evMouseUp, p, 0);
  });
  EXPECT_EQ(h.app.executeDialog(d, &data), cmOK);
  EXPECT_EQ(std::get<std::string>(data.at(0)), dir + "b.dat");
}

struct NameCase {
  const char* what;
  std::string typed;
  std::uint16_t ends;
  std::string result;   // relative to the directory, for cmOK
  std::string message;  // shown instead, for a name that is refused
};

class FileDialogNames : public FileDialogTest, public ::testing::WithParamInterface<NameCase> {};

// An accepted name ends the dialog on Enter, before the input runs out. For a refused one the
// first callback copies the message and closes its box, and the second leaves the file dialog with
// Esc, hence cmCancel.
TEST_P(FileDialogNames, EndTheDialogOrSayWhy) {
  const NameCase& c = GetParam();
  FileDialog* d = Make();
  DialogRecord data{dir + "*.dat"};
  std::string message;
  h.term.pushText(c.typed);
  h.term.pushKey(kbEnter);
  h.term.onEmpty([&] {
    Dialog* box = h.running();
    // The running dialog must be another than the file dialog; if no box came up, message stays
    // empty and the comparison below fails.
    if (box != d && box != nullptr && !support::ViewsOf<StaticText>(*box).empty()) {
      message = support::ViewsOf<StaticText>(*box).front()->text();
    }
    h.term.pushKey(kbEnter);  // closes the message
  });
  h.term.onEmpty([&] { h.term.pushKey(kbEsc); });
  EXPECT_EQ(h.app.executeDialog(d, &data), c.ends) << c.what;
  EXPECT_EQ(message, c.message) << c.what;
  if (c.ends == cmOK) {
    EXPECT_EQ(std::get<std::string>(data.at(0)), dir + c.result) << c.what;
  }
}

// A file need not exist, but its directory must. The length counts the whole path: the 70 typed
// characters are within 79, but the directory adds 23, which makes 93.
INSTANTIATE_TEST_SUITE_P(
    Table, FileDialogNames,
    ::testing::Values(
        NameCase{"an existing file", "b.dat", cmOK, "b.dat", ""},
        NameCase{"a new file in an existing directory", "new.dat", cmOK, "new.dat", ""},
        NameCase{"a path into a subdirectory", "sub/inner.dat", cmOK, "sub/inner.dat", ""},
        NameCase{"blanks around the name go", "  b.dat  ", cmOK, "b.dat", ""},
        NameCase{"a file in a missing directory", "nodir/x.dat", cmCancel, "", "Invalid file name."},
        NameCase{"a mask in a missing directory", "nodir/*.dat", cmCancel, "", "Invalid drive or directory."},
        NameCase{"a path longer than 79 characters", std::string(70, 'x'), cmCancel, "", "File name too long."}));

TEST_F(FileDialogTest, CancelKeepsTheDataAndAcceptedNamesGoIntoTheHistory) {
  {
    FileDialog* d = Make();
    DialogRecord data{dir + "*.dat"};
    h.term.pushText("c.txt");
    // Typed text that is cancelled reaches neither the record nor the history.
    EXPECT_EQ(h.run(d, &data, [&] { h.term.pushKey(kbEsc); }), cmCancel);
    EXPECT_EQ(std::get<std::string>(data.at(0)), dir + "*.dat");
    EXPECT_EQ(HistoryCount(100), 0);
  }
  FileDialog* d = Make();
  DialogRecord data{dir + "*.dat"};
  h.term.pushText("c.txt");
  h.term.pushKey(kbEnter);
  EXPECT_EQ(h.app.executeDialog(d, &data), cmOK);
  // The history keeps the name as typed, while the record gets the full path.
  EXPECT_EQ(HistoryStr(100, 0), "c.txt");
}

TEST_F(FileDialogTest, InfoPaneShowsTheFocusedEntry) {
  FileDialog* d = Make();
  DialogRecord data{dir + "sub/*.dat"};
  std::string row0, row1;
  h.term.pushKey(kbAltF);
  h.run(d, &data, [&] {
    const Point p = d->infoPane->makeGlobal({0, 0});
    row0 = h.term.text(p.x, p.y, d->infoPane->width());
    // Only the first 31 cells are compared; what follows in the row is left unchecked.
    row1 = h.term.text(p.x, p.y + 1, 31);
    h.term.pushKey(kbEsc);
  });
  EXPECT_EQ(row0.substr(0, dir.size() + 10), " " + dir + "sub/*.dat");
  EXPECT_EQ(row1, " inner.dat                   5 ");
}

}  // namespace
}  // namespace nokturn::toolkit
