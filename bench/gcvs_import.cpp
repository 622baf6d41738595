// Importing a GCVS main table of 50 000 lines (the whole table has some 48 000) in its
// fixed-width layout: a third of its stars eclipsing, and a selection by the magnitude at
// maximum that keeps some 850 of them, so that every line is read and every eclipsing record
// converted whole. `bench_gcvs_import --write-table FILE` writes the table to FILE, for timing
// the batch tool on it.
#include "catalog/gcvs_import.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "bench_catalog.h"

namespace nokturn::bench {
namespace {

constexpr int kLines = 50000;
// Maxima run from 5.50 to 15.49 in steps of 0.01, so about 51 in 1000 lines reach this limit; a
// third of those are eclipsing, which leaves some 850 of 50 000.
constexpr double kMagMax = 6;

std::string GcvsTable() {
  constexpr const char* kTypes[] = {"M", "SRB", "EA/SD", "RRAB", "EW", "LB", "DSCTC", "EB", "SR", "INS", "EA", "BY"};
  constexpr const char* kConstellations[] = {"And", "Aql", "Cas", "Cep", "Cyg", "Gem", "Her", "Lyr", "Oph", "Sgr"};
  std::string text;
  // A field written into bytes first..last (from 1) of the line, which it must fill.
  char field[32];
  // Overwrites as many bytes as were formatted, so the line keeps its 150 bytes and later columns
  // stay in place. A text too long for its field throws instead of spilling into the next one;
  // snprintf may cut it to 31 characters, but that is still wider than the widest field here, 18
  // bytes.
  const auto put = [&field](std::string& line, std::size_t first, std::size_t last, const char* format,
                            auto... values) {
    std::snprintf(field, sizeof field, format, values...);
    const std::string_view written(field);
    if (written.size() > last - first + 1) throw std::logic_error("a field overruns its bytes");
    line.replace(first - 1, written.size(), written);
  };
  for (int i = 0; i < kLines; ++i) {
    const char* type = kTypes[i % 12];
    const bool ea = type[0] == 'E' && type[1] == 'A';
    const double max = 5.5 + (i * 37 % 1000) / 100.0;
    std::string line(150, ' ');
    put(line, 1, 6, "%06d", i + 10000);
    // The number runs from V0335 to V0999, then the constellation changes: i = 664 gives V0999
    // And, i = 665 V0335 Aql. After 6650 lines the names repeat, while the number in bytes 1-6
    // stays distinct.
    put(line, 9, 18, "V%04d %s", 335 + i % 665, kConstellations[i / 665 % 10]);
    // The moduli hold each part to its width, with 59.9 the largest value of the one-decimal part,
    // so the text is 15 bytes for every i.
    put(line, 21, 35, "%02d%02d%04.1f%c%02d%02d%02d", i % 24, i % 60, (i % 600) / 10.0, i % 3 == 0 ? '-' : '+', i % 89,
        i % 60, i * 7 % 60);
    put(line, 38, 47, "%-10s", type);
    put(line, 50, 55, "%6.3f", max);
    put(line, 60, 65, "%6.3f", max + 1.5);
    put(line, 83, 84, "%-2s", "V");
    put(line, 86, 98, "%13.5f", 2440000.0 + (i % 9973) * 1.12345);
    put(line, 108, 123, "%16.10f", 0.3 + (i % 1000) * 0.0123456789);
    // Only the EA and EA/SD lines carry this value. EW and EB leave it blank, so the eclipsing
    // records converted include both cases.
    if (ea) put(line, 128, 129, "%2d", 12);
    put(line, 134, 150, "%-17s", "A0V");
    text += line + "\n";
  }
  return text;
}

class CountingSink : public catalog::GcvsImportSink {
 public:
  // Adds two bytes to each line, the length of a CR LF, and keeps no text, so that storing the
  // output does not weigh on the timing.
  bool Star(std::string_view line) override {
    bytes_ += line.size() + 2;
    return true;
  }
  void Warning(int, std::string_view) override { ++warnings_; }

  std::size_t bytes_ = 0;
  int warnings_ = 0;
};

catalog::GcvsSelection Selection() {
  catalog::GcvsSelection selection;
  selection.magMax = kMagMax;
  return selection;
}

// Judges the last import only, as the sink is renewed for each. The bounds 800 and 1000 bracket
// the expected 850 or so, so a change to the table's formulas or to kMagMax may need new bounds.
void Check(benchmark::State& state, const catalog::GcvsImport& import, const CountingSink& sink) {
  if (import.lines != kLines || import.imported < 800 || import.imported > 1000 || sink.warnings_ != 0) {
    state.SkipWithError("the table was not imported whole, or gave warnings");
  }
  state.counters["stars"] = import.imported;
  state.counters["per_line"] =
      benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ImportGcvsFromBytes(benchmark::State& state) {
  const std::string table = GcvsTable();
  const catalog::GcvsSelection selection = Selection();
  catalog::GcvsImport import;
  CountingSink sink;
  for (auto _ : state) {
    // Without a fresh sink the bytes and warnings would add up over the iterations.
    sink = CountingSink();
    import = catalog::ImportGcvsBytes(table, selection, sink);
    benchmark::DoNotOptimize(sink.bytes_);
  }
  Check(state, import, sink);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(table.size()));
}
BENCHMARK(ImportGcvsFromBytes)->Unit(benchmark::kMillisecond);

void ImportGcvsFromFile(benchmark::State& state) {
  const std::string table = GcvsTable();
  const TemporaryFile file(table);
  if (file.path().empty()) {
    state.SkipWithError("cannot make a temporary file");
    return;
  }
  const catalog::GcvsSelection selection = Selection();
  catalog::GcvsImport import;
  CountingSink sink;
  for (auto _ : state) {
    sink = CountingSink();
    import = catalog::ImportGcvsFile(file.path(), selection, sink);
    benchmark::DoNotOptimize(sink.bytes_);
  }
  Check(state, import, sink);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(table.size()));
}
BENCHMARK(ImportGcvsFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nokturn::bench

int main(int argc, char** argv) {
  // Handled before the benchmark library sees the arguments, which is why main is written out here
  // instead of using BENCHMARK_MAIN. This path runs no benchmark.
  if (argc == 3 && std::strcmp(argv[1], "--write-table") == 0) {
    std::ofstream file(argv[2], std::ios::binary);
    file << nokturn::bench::GcvsTable();
    return file.good() ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
