// Typing and cursor movement in a full editor: the gap moves only between the old and the new
// cursor, so each step costs about the same wherever it happens.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/editor_context.h"
#include "editor/editor_core.h"
#include "editor/gap_buffer.h"

namespace {

using nokturn::editor::EditorCore;
using nokturn::editor::kMaxEditorSize;
using nokturn::editor::Move;

// Lines of 60 characters with CR LF, filling the editor to the byte.
std::string FullText() {
  std::string text;
  while (text.size() < kMaxEditorSize) {
    std::string line = "BETA Per   1   17.36   22.24   03.12   2.1   3.4   16.15";
    line.resize(60, ' ');
    text += line + "\r\n";
  }
  text.resize(kMaxEditorSize);
  return text;
}

// A character typed and taken back again in the middle of a full text (one byte below the
// limit, so that the typed one fits).
void BM_TypeAndBackspaceInFullText(benchmark::State& state) {
  nokturn::editor::EditorContext context;
  EditorCore e{context};
  e.setText(FullText().substr(0, kMaxEditorSize - 1));
  e.setSelect(kMaxEditorSize / 2, kMaxEditorSize / 2);
  for (auto _ : state) {
    e.typeChar('x');
    e.backSpace();
  }
  benchmark::DoNotOptimize(e.length());
}
BENCHMARK(BM_TypeAndBackspaceInFullText);

// Typing a line in the middle after moving the cursor down one line.
void BM_LineDownAndTypeInFullText(benchmark::State& state) {
  nokturn::editor::EditorContext context;
  EditorCore e{context};
  e.setText(FullText().substr(0, kMaxEditorSize - 1));
  e.canUndo = false;
  for (auto _ : state) {
    if (e.cursorLine() + 2 >= e.lineCount()) e.moveCursor(Move::TextStart, false);
    e.moveCursor(Move::LineDown, false);
    e.typeChar('x');
    e.backSpace();
  }
  benchmark::DoNotOptimize(e.length());
}
BENCHMARK(BM_LineDownAndTypeInFullText);

void BM_CursorMove(benchmark::State& state, Move move) {
  const Move back = move == Move::CharRight   ? Move::CharLeft
                    : move == Move::LineDown  ? Move::LineUp
                    : move == Move::WordRight ? Move::WordLeft
                                              : Move::TextStart;
  nokturn::editor::EditorContext context;
  EditorCore e{context};
  e.setText(FullText());
  e.setSelect(kMaxEditorSize / 2, kMaxEditorSize / 2);
  for (auto _ : state) {
    e.moveCursor(move, false);
    e.moveCursor(back, false);
  }
  benchmark::DoNotOptimize(e.cursorPos());
}
BENCHMARK_CAPTURE(BM_CursorMove, CharRightAndLeft, Move::CharRight);
BENCHMARK_CAPTURE(BM_CursorMove, LineDownAndUp, Move::LineDown);
BENCHMARK_CAPTURE(BM_CursorMove, WordRightAndLeft, Move::WordRight);
BENCHMARK_CAPTURE(BM_CursorMove, TextEndAndStart, Move::TextEnd);

}  // namespace

BENCHMARK_MAIN();
