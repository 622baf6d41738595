// Searching a full editor for a text it does not hold, and replacing every one-letter word by a
// three-letter one (the gap moves forward from match to match, never back to the start).
#include <benchmark/benchmark.h>

#include <string>

#include "editor/editor_context.h"
#include "editor/editor_core.h"
#include "editor/editor_options.h"
#include "editor/gap_buffer.h"

namespace {

namespace ed = nokturn::editor;

void BM_SearchNotFoundInFullText(benchmark::State& state, std::uint16_t options) {
  std::string text;
  while (text.size() < ed::kMaxEditorSize) text += "hvezda HVEZDA Algol Mira \r\n";
  text.resize(ed::kMaxEditorSize);
  ed::EditorContext context;
  ed::EditorCore e{context};
  e.setText(text);
  for (auto _ : state) benchmark::DoNotOptimize(e.search("hvezdy", options));
}
BENCHMARK_CAPTURE(BM_SearchNotFoundInFullText, AnyCase, std::uint16_t{0})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchNotFoundInFullText, CaseSensitive, ed::efCaseSensitive)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchNotFoundInFullText, WholeWords, ed::efWholeWordsOnly)->Unit(benchmark::kMicrosecond);

// "a" replaced by "bbb" in a text of "a " words that grows from 21 840 to 43 680 bytes.
void BM_ReplaceAllOneLetterWords(benchmark::State& state) {
  constexpr std::size_t kWords = 10920;
  std::string text;
  for (std::size_t i = 0; i < kWords; ++i) text += "a ";
  ed::EditorContext context;
  context.findText = "a";
  context.replaceText = "bbb";
  context.options = ed::efReplaceAll | ed::efDoReplace | ed::efWholeWordsOnly;
  for (auto _ : state) {
    state.PauseTiming();
    ed::EditorCore e{context};
    e.setText(text);
    state.ResumeTiming();
    e.doSearchReplace();
    benchmark::DoNotOptimize(e.length());
  }
  state.counters["matches"] = kWords;
}
BENCHMARK(BM_ReplaceAllOneLetterWords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
