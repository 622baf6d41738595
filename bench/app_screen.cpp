// The full-screen program's start-up up to its first complete screen, and the bytes a screen
// costs on an xterm-like terminal: a full repaint and one tick of the clock.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/minima_app.h"
#include "app/settings.h"
#include "astro/date_text.h"
#include "catalog/catalog_reader.h"
#include "catalog/star_table.h"
#include "editor/editor_context.h"
#include "system/program_files.h"
#include "toolkit/terminal/screen_writer.h"

namespace {

using namespace nokturn;

// A terminal that renders each flushed screen into bytes as the real driver does (16 colours,
// UTF-8) and counts them. It has no input, so the application's loop ends at the first wait.
class CountingTerminal : public toolkit::Terminal {
 public:
  CountingTerminal() : writer_(Caps()) {}
  int width() const override { return 80; }
  int height() const override { return 25; }
  toolkit::ColourSupport colourSupport() const override { return toolkit::ColourSupport::Colour; }
  void flush(const toolkit::ScreenBuffer& screen) override {
    out_.clear();
    writer_.render(screen, out_);
    lastBytes = out_.size();
  }
  void setCursor(toolkit::Point, bool) override {}
  bool readEvent(toolkit::Event&, int) override { return false; }
  bool inputClosed() const override { return true; }

  std::size_t lastBytes = 0;

 private:
  static toolkit::OutputCaps Caps() {
    toolkit::OutputCaps caps;
    caps.depth = toolkit::ColourDepth::Sixteen;
    caps.attributesOff = "\x1b[0m";
    caps.bold = "\x1b[1m";
    caps.reverse = "\x1b[7m";
    caps.underline = "\x1b[4m";
    for (int c = 0; c < 16; ++c) caps.foreground[c] = "\x1b[38;5;" + std::to_string(c) + "m";
    for (int c = 0; c < 8; ++c) caps.background[c] = "\x1b[4" + std::to_string(c) + "m";
    caps.clear = "\x1b[H\x1b[2J";
    caps.cursorHidden = "\x1b[?25l";
    caps.cursorShown = "\x1b[?25h";
    caps.moveTo = [](int row, int column) {
      return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    };
    caps.glyphs = toolkit::BuildGlyphTable(true, {}, "");
    return caps;
  }
  toolkit::ScreenWriter writer_;
  std::string out_;
};

app::ClockReading Tick(int second) { return {2026, 12, 22, 2, 21, 0, second}; }

// Catalog load, today, settings, construction, the first idle pass and the first screen.
void StartUpToFirstScreen(benchmark::State& state) {
  const std::string dir = system::ProgramDir();
  for (auto _ : state) {
    catalog::StarTable stars;
    editor::EditorContext editors;
    catalog::LoadCatalogFile(stars, system::FindFileIgnoringCase(dir + "katal.dat"));
    astro::DateText today = astro::TodayText();
    astro::NormaliseDateText(today.text);
    app::Settings settings = app::StartUpSettings(dir, "katal.dat", false, today.text, today.dayName);
    CountingTerminal terminal;
    app::MinimaApp application(terminal, app::AppContext{settings, stars, editors});
    application.idle();
    application.drawScreen();
    benchmark::DoNotOptimize(terminal.lastBytes);
  }
}
BENCHMARK(StartUpToFirstScreen)->Unit(benchmark::kMicrosecond);

// Bytes of the first, full screen and of the screen after the clock moved on by one second.
void ScreenBytes(benchmark::State& state) {
  catalog::StarTable stars;
  editor::EditorContext editors;
  app::Settings settings = app::StartUpSettings("/", "katal.dat", false, "22.12.2026", "UT");
  int second = 0;
  CountingTerminal terminal;
  app::MinimaApp application(terminal, app::AppContext{settings, stars, editors, [&] { return Tick(second); }});
  application.idle();
  application.drawScreen();
  const std::size_t full = terminal.lastBytes;
  std::size_t tick = 0;
  for (auto _ : state) {
    second = (second + 1) % 60;
    application.idle();
    application.drawScreen();
    tick = terminal.lastBytes;
  }
  state.counters["fullRepaintBytes"] = static_cast<double>(full);
  state.counters["clockTickBytes"] = static_cast<double>(tick);
}
BENCHMARK(ScreenBytes);

}  // namespace

BENCHMARK_MAIN();
