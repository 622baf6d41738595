// Long random runs of edits, checked against plain strings: the gap buffer's bytes, the line and
// cursor bookkeeping, the capacity steps, and undo taking back exactly one edit.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/editor_context.h"
#include "editor/editor_core.h"
#include "editor/gap_buffer.h"

namespace nokturn::editor {
namespace {

TEST(GapBufferRandom, ReplacementsMatchAPlainString) {
  // A fixed seed, so a failing step can be reached again by running the test once more.
  std::mt19937 random(7);
  GapBuffer buffer;
  std::string reference;
  for (int step = 0; step < 20000; ++step) {
    // The extra one lets an edit start at the very end. The count is then cut to what is left:
    // with 10 bytes and pos 8 it is at most 2.
    std::size_t pos = random() % (reference.size() + 1);
    std::size_t count = std::min<std::size_t>(random() % 40, reference.size() - pos);
    // Edits remove fewer than 40 bytes and add fewer than 60, so the text gains about 10 a step
    // and grows over the run.
    std::string text(random() % 60, static_cast<char>('a' + random() % 26));
    std::size_t needed = reference.size() - count + text.size();
    // A refusal is right only above the size limit; the step is then dropped for both sides, which
    // keeps them equal.
    if (!buffer.fit(needed)) {
      ASSERT_GT(needed, kMaxEditorSize);
      continue;
    }
    buffer.replace(pos, count, text);
    // Fitted again with the new length in place, because the capacity must match that length after
    // shrinking edits too.
    ASSERT_TRUE(buffer.fit(needed));
    reference.replace(pos, count, text);
    ASSERT_EQ(buffer.length(), reference.size());
    ASSERT_EQ(buffer.capacity(), CapacityFor(reference.size())) << step;
    // Joining the two halves around the gap copies the whole text, so it is done on a sample of
    // the steps.
    if (step % 97 == 0) {
      ASSERT_EQ(std::string(buffer.before()) + std::string(buffer.after()), reference) << step;
    }
  }
}

TEST(EditorRandom, BookkeepingAndUndoHoldThroughEveryEdit) {
  EditorContext context;
  std::mt19937 random(11);
  EditorCore e{context};
  const char pieces[][6] = {"a", "b ", "\r\n", "\t", "\r", "\n", "xy\r\n", "_"};
  for (int step = 0; step < 20000; ++step) {
    std::size_t n = e.length();
    std::string before = e.text();
    // Typing, Backspace and Delete may join the run before them; every other edit starts a run
    // of its own, which one undo takes back whole.
    bool ownRun = false;
    switch (random() % 12) {
      case 0:
        e.setCursor(random() % (n + 1), random() % 2 == 0);
        break;
      case 1:
        // The cast covers the Move values 0 to 11; one move in three passes true.
        e.moveCursor(static_cast<Move>(random() % 12), random() % 3 == 0);
        break;
      case 2:
        e.insertText(pieces[random() % 8], random() % 2 == 0);
        ownRun = true;
        break;
      case 3:
        // Just the first character is typed, so "\r\n" gives a lone "\r" here.
        e.typeChar(pieces[random() % 8][0]);
        break;
      case 4:
        e.backSpace();
        break;
      case 5:
        e.deleteChar();
        break;
      case 6:
        e.deleteWord();
        ownRun = true;
        break;
      case 7:
        e.deleteLine();
        ownRun = true;
        break;
      case 8:
        e.deleteToLineEnd();
        ownRun = true;
        break;
      case 9:
        e.newLine();
        ownRun = true;
        break;
      case 10:
        e.toggleInsert();
        break;
      case 11:
        e.toggleAutoIndent();
        break;
    }
    const std::size_t len = e.length();
    // The editor keeps these numbers up to date as it edits; countLines works them out from the
    // text. An empty text has one line.
    ASSERT_EQ(e.lineCount(), e.countLines(0, len) + 1) << step;
    ASSERT_EQ(e.cursorLine(), e.countLines(0, e.cursorPos())) << step;
    ASSERT_LE(e.selStart(), e.selEnd());
    ASSERT_LE(e.selEnd(), len);
    ASSERT_TRUE(e.cursorPos() == e.selStart() || e.cursorPos() == e.selEnd()) << step;
    // An edit that changed nothing, such as deleting a word at the end, is left out, since undo
    // would then take back something older. Undoing on every third step leaves the other edits
    // standing.
    if (ownRun && e.text() != before && step % 3 == 0) {
      e.undo();
      ASSERT_EQ(e.text(), before) << step;
      ASSERT_EQ(e.lineCount(), e.countLines(0, e.length()) + 1) << step;
    }
  }
}

}  // namespace
}  // namespace nokturn::editor
