/*
 * Runs the editor's searches and replacements on short texts and compares the result as one
 * string, in which '|' is the cursor and square brackets enclose the selection. The dialog and the
 * editor are built on the same context, which keeps the search text, the replacement and the
 * options between calls. The scripted answers are used up in order: the find or replace dialog
 * takes the first, the questions of the replace loop the following ones. The last test stands
 * apart and checks where the replace question is placed on the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_context.h"
#include "editor/editor_core.h"
#include "editor/editor_dialog.h"
#include "editor/editor_options.h"
#include "editor_fixtures.h"
#include "text/code_page.h"

namespace nokturn::editor {
namespace {

using text::operator""_k;
using testing::Load;
using testing::Marked;
using testing::ScriptedDialog;
using toolkit::cmCancel;
using toolkit::cmNo;
using toolkit::cmOK;
using toolkit::cmYes;

// Every test starts from the options and texts of a fresh run.
class SearchTest : public ::testing::Test {
 protected:
  // Built anew for each test but shared by the cases inside one, so what a case leaves in it
  // reaches the next.
  EditorContext context;
};

TEST_F(SearchTest, ForwardFromTheCursorWithCaseAndWholeWordRules) {
  struct Case {
    const char* name;
    // The text with '|' where the cursor starts.
    std::string before;
    std::string what;
    std::uint16_t options;
    std::string after;  // empty: not found, and nothing moves
  };
  constexpr std::string_view smallE = "ě"_k;
  constexpr std::string_view capitalE = "Ě"_k;
  // A std::string, since the cases below join it with + to literals and other strings, which a
  // string_view does not offer.
  const std::string ecaron(smallE);
  // The Czech letter does not count as a word character, so "Hv" before it passes as a whole word,
  // although '_' and digits do block a match.
  const std::string hvezda = "Hv" + ecaron + "zda";
  const Case cases[] = {
      {"small letters find capitals", "|x HVEZDA", "hvezda", 0, "x [HVEZDA|]"},
      {"capitals find small letters", "|hvezda", "HVEZDA", 0, "[hvezda|]"},
      {"case sensitive", "|HVEZDA hvezda", "hvezda", efCaseSensitive, "HVEZDA [hvezda|]"},
      {"Czech letters only match themselves", "|" + std::string(capitalE), ecaron, 0, ""},
      {"a Czech letter matches itself", "|a" + ecaron, ecaron, 0, "a[" + ecaron + "|]"},
      {"whole word at the start of a word with a Czech letter", "|" + hvezda, "Hv", efWholeWordsOnly,
       "[Hv|]" + hvezda.substr(2)},
      {"whole words skip parts of words", "|aHv Hv_ Hv.", "Hv", efWholeWordsOnly, "aHv Hv_ [Hv|]."},
      {"digits are word characters", "|x1 x", "x", efWholeWordsOnly, "x1 [x|]"},
      {"nothing before the cursor", "abc ab|c", "abc", 0, ""},
      {"a match starting at the cursor", "ab|cab", "ca", 0, "ab[ca|]b"},
      {"no wrap-around", "abc|", "a", 0, ""},
      {"an empty text is never found", "|abc", "", 0, ""},
      {"longer than the text", "|ab", "abc", 0, ""},
      {"across line ends", "|a\r\nb", "a\r\nb", 0, "[a\r\nb|]"},
  };
  for (const Case& c : cases) {
    EditorCore e{context};
    Load(e, c.before);
    bool found = e.search(c.what, c.options);
    EXPECT_EQ(found, !c.after.empty()) << c.name;
    // A failed search is compared with the starting text, cursor included, so a cursor that moved
    // or a selection left behind fails the case.
    EXPECT_EQ(Marked(e), c.after.empty() ? c.before : c.after) << c.name;
  }
}

TEST_F(SearchTest, FindRemembersItsTextAndOptionsForSearchAgain) {
  ScriptedDialog dialog{context};
  dialog.answers = {cmOK};
  dialog.find = "b";
  // efDoReplace goes in on purpose: find() must drop this one bit and keep the others, or the
  // later searchAgain() would replace instead of search.
  dialog.options = 0x4000 | efBackupFiles | efDoReplace | efCaseSensitive;
  EditorCore e{context};
  Load(e, "|abab");
  e.find();
  EXPECT_EQ(Marked(e), "a[b|]ab");
  EXPECT_EQ(context.findText, "b");
  EXPECT_EQ(context.options, 0x4000 | efBackupFiles | efCaseSensitive);
  // The cursor stands after the first "b", at offset 2, so the repeated search starts there and
  // reaches the "b" at offset 3.
  e.searchAgain();
  EXPECT_EQ(Marked(e), "aba[b|]");
  // Nothing follows the cursor now. The failure is told once and the previous match stays
  // selected.
  e.searchAgain();
  EXPECT_EQ(dialog.count(EditorDialogKind::SearchFailed), 1);
  EXPECT_EQ(Marked(e), "aba[b|]");
}

TEST_F(SearchTest, CancelledDialogsChangeNothing) {
  ScriptedDialog dialog{context};
  context.findText = "old";
  // No answers are scripted here, and both dialogs then count as cancelled.
  dialog.find = "new";
  EditorCore e{context};
  Load(e, "|new old");
  e.find();
  e.replace();
  EXPECT_EQ(context.findText, "old");
  EXPECT_EQ(context.options, kInitialEditorOptions);
  EXPECT_EQ(Marked(e), "|new old");
  // One question from find() and one from replace(). A search started in spite of the cancelling
  // would add a failure message, as "new" would replace "old" first.
  EXPECT_EQ(dialog.asked.size(), 2u);
}

TEST_F(SearchTest, TextsLongerThanEightyAreCut) {
  ScriptedDialog dialog{context};
  dialog.answers = {cmOK};
  // Both strings exceed the limit by different amounts, so each must be cut on its own. The editor
  // stays empty because the check is on what the context stores.
  dialog.find = std::string(100, 'q');
  dialog.replacement = std::string(90, 'r');
  dialog.options = kInitialEditorOptions;
  EditorCore e{context};
  e.replace();
  EXPECT_EQ(context.findText.size(), kMaxSearchText);
  EXPECT_EQ(context.replaceText.size(), kMaxSearchText);
}

// The replace loop: text, options, answers to the question -> text, questions asked, whether the
// failure message came.
TEST_F(SearchTest, ReplaceLoopWithEachAnswer) {
  struct Case {
    const char* name;
    std::uint16_t options;
    std::vector<std::uint16_t> answers;  // to the replace question
    std::string after;
    int questions;
    bool failureShown;
  };
  // In the first case the second "a" is refused and stays, the third is replaced, and the
  // cancelling leaves the fourth selected with the fifth untouched. That makes four questions for
  // five matches.
  const Case cases[] = {
      {"all, prompt: yes no yes cancel",
       efReplaceAll | efPromptOnReplace,
       {cmYes, cmNo, cmYes, cmCancel},
       "x bbb a bbb [a|] a",
       4,
       false},
      {"all, prompt: yes to every one",
       efReplaceAll | efPromptOnReplace,
       {cmYes, cmYes, cmYes, cmYes, cmYes},
       "x bbb bbb bbb bbb bbb|",
       5,
       false},
      {"all without prompt", efReplaceAll, {}, "x bbb bbb bbb bbb bbb|", 0, false},
      {"one, prompt: yes", efPromptOnReplace, {cmYes}, "x bbb| a a a a", 1, false},
      {"one, prompt: no", efPromptOnReplace, {cmNo}, "x [a|] a a a a", 1, false},
      {"one without prompt", 0, {}, "x bbb| a a a a", 0, false},
  };
  for (const Case& c : cases) {
    ScriptedDialog dialog{context};
    dialog.answers = {cmOK};
    // The answers to the questions must come after the cmOK that closes the replace dialog itself.
    dialog.answers.insert(dialog.answers.end(), c.answers.begin(), c.answers.end());
    dialog.find = "a";
    dialog.replacement = "bbb";
    dialog.options = c.options;
    EditorCore e{context};
    Load(e, "x |a a a a a");
    e.replace();
    EXPECT_EQ(Marked(e), c.after) << c.name;
    EXPECT_EQ(dialog.count(EditorDialogKind::ReplacePrompt), c.questions) << c.name;
    EXPECT_EQ(dialog.count(EditorDialogKind::SearchFailed), c.failureShown ? 1 : 0) << c.name;
    // None of the cases sets efDoReplace in the dialog, so replace() has to add it. A later
    // searchAgain() depends on it to go on replacing.
    EXPECT_NE(context.options & efDoReplace, 0) << c.name;
  }
}

TEST_F(SearchTest, WithoutReplaceAllEachSearchAgainReplacesOneAndTheEndIsTold) {
  ScriptedDialog dialog{context};
  dialog.answers = {cmOK};
  dialog.find = "a";
  dialog.replacement = "bb";
  dialog.options = 0;
  EditorCore e{context};
  Load(e, "|a a");
  e.replace();
  EXPECT_EQ(Marked(e), "bb| a");
  // The cursor was left behind the inserted "bb", so the search continues with the old text and
  // does not look into the replacement.
  e.searchAgain();
  EXPECT_EQ(Marked(e), "bb bb|");
  EXPECT_EQ(dialog.count(EditorDialogKind::SearchFailed), 0);
  e.searchAgain();
  EXPECT_EQ(dialog.count(EditorDialogKind::SearchFailed), 1);
  // Replace-all says nothing when it runs out of matches.
  context.options |= efReplaceAll;
  // The cursor is still at the end, so this finds nothing either, and the count must stay at 1.
  e.searchAgain();
  EXPECT_EQ(dialog.count(EditorDialogKind::SearchFailed), 1);
}

TEST_F(SearchTest, UndoTakesBackTheLastReplacement) {
  ScriptedDialog dialog{context};
  dialog.answers = {cmOK};
  dialog.find = "a";
  dialog.replacement = "bbb";
  dialog.options = efReplaceAll;
  EditorCore e{context};
  Load(e, "|a a a");
  e.replace();
  // Each replacement is an undo step of its own: of the three, one is taken back and the first two
  // remain.
  e.undo();
  EXPECT_EQ(Marked(e), "bbb bbb a|");
}

TEST_F(SearchTest, TheReplaceQuestionGetsTheCursorOnTheScreen) {
  // An editor with a fixed cursor position, to see that the loop asks the virtual method and
  // passes its answer on to the dialog.
  struct AtRow : EditorCore {
    using EditorCore::EditorCore;
    toolkit::Point cursorOnScreen() const override { return {5, 17}; }
  };
  ScriptedDialog dialog{context};
  dialog.answers = {cmOK, cmCancel};
  dialog.find = "a";
  dialog.options = efPromptOnReplace;
  AtRow e{context};
  Load(e, "|a");
  e.replace();
  // Entry 0 is the replace dialog and entry 1 the question, so the size has to be certain before
  // entry 1 is read.
  ASSERT_EQ(dialog.asked.size(), 2u);
  EXPECT_EQ(dialog.asked[1].cursor, (toolkit::Point{5, 17}));
  EXPECT_EQ(e.text(), "a");
}

TEST_F(SearchTest, ReplaceAllInAFullTextStopsAtTheLimitAndKeepsTheTextWhole) {
  ScriptedDialog dialog{context};
  dialog.answers = {cmOK};
  dialog.find = "a";
  dialog.replacement = "bbb";
  dialog.options = efReplaceAll | efWholeWordsOnly;
  std::string text;
  while (text.size() + 2 <= kMaxEditorSize) text += "a ";
  // The text now has exactly kMaxEditorSize bytes, whether that is even or odd. Turning an "a"
  // into "bbb" needs two bytes more than it leaves room for.
  text.resize(kMaxEditorSize, ' ');
  EditorCore e{context};
  ASSERT_TRUE(e.setText(text));
  // Taken after setText(), so that loading the text does not count among the bytes moved by the
  // replacing.
  std::size_t movedBefore = e.buffer()->bytesMoved();
  e.replace();
  EXPECT_EQ(dialog.count(EditorDialogKind::OutOfMemory), 1);
  EXPECT_EQ(dialog.count(EditorDialogKind::SearchFailed), 0);
  std::string after = e.text();
  EXPECT_LE(after.size(), kMaxEditorSize);
  EXPECT_GT(after.size(), kMaxEditorSize - 2);
  // Replacements from the start, the rest untouched, nothing torn.
  std::size_t replaced = (after.size() - text.size()) / 2;
  // With the size unchanged the count is 0 and the original text is expected. An "a" deleted
  // without its "bbb" would show here.
  std::string expected;
  for (std::size_t i = 0; i < replaced; ++i) expected += "bbb ";
  expected += text.substr(replaced * 2);
  EXPECT_EQ(after, expected);
  // The gap only moved forward, from match to match.
  EXPECT_LE(e.buffer()->bytesMoved() - movedBefore, kMaxEditorSize);
}

TEST(ReplacePromptRect, TopUnlessTheCursorIsUnderIt) {
  struct Case {
    int cursorRow;
    toolkit::Rect box;
  };
  // An 80 by 25 screen: the desktop takes rows 1 to 23.
  const toolkit::Rect desktop(0, 1, 80, 24);
  // The box is 40 columns by 7 rows. On 80 columns it starts at (80 - 40) / 2 = 20, and the choice
  // between its low and its high place turns between cursor rows 10 and 11.
  const Case cases[] = {
      {1, {20, 14, 60, 21}},   // on the box's first row
      {10, {20, 14, 60, 21}},  // two rows below its last row (screen row 8)
      {11, {20, 1, 60, 8}},    // three rows below
      {23, {20, 1, 60, 8}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplacePromptRect(desktop, {0, c.cursorRow}), c.box) << "cursor row " << c.cursorRow;
  // Centred across a narrower desktop too.
  EXPECT_EQ(ReplacePromptRect(toolkit::Rect(0, 1, 60, 30), {0, 20}), toolkit::Rect(10, 1, 50, 8));
}

}  // namespace
}  // namespace nokturn::editor
