#include "font/console_font.h"

#include "font/czech_font.h"
#include "text/code_page.h"

namespace nokturn::font {
namespace {

// The console takes and gives fonts with room for 32 rows in each glyph, whatever their height.
constexpr unsigned kConsoleGlyphRows = 32;
// The largest font that can be saved: 512 glyphs of up to 32 by 32 pixels.
constexpr unsigned kLargestGlyphs = 512;
constexpr unsigned kLargestWidth = 32;
constexpr unsigned kLargestHeight = 32;
// The console counts the pairs of its Unicode map in 16 bits.
constexpr unsigned kLargestMap = 0xFFFF;

// The ConsoleFont that the signal hooks act on: the last one loaded.
std::atomic<ConsoleFont*> hooked{nullptr};

// The one of the process's own terminal, once LoadCzechFont has run.
ConsoleFont* processFont = nullptr;

console_font_op FontSet(unsigned width, unsigned height, unsigned count, unsigned char* data) {
  console_font_op op{};
  op.op = KD_FONT_OP_SET;
  op.width = width;
  op.height = height;
  op.charcount = count;
  op.data = data;
  return op;
}

}  // namespace

ConsoleFont::ConsoleFont(ConsoleDevice& consoleDevice) noexcept : device(consoleDevice) {}

ConsoleFont::~ConsoleFont() {
  ConsoleFont* self = this;
  hooked.compare_exchange_strong(self, nullptr);
  SelectFontBlocks(kOwnFontBlocks);
}

void ConsoleFont::LoadCzechFont() {
  if (loaded || !device.IsVirtualConsole()) return;

  ownFont.assign(kLargestGlyphs * kConsoleGlyphRows * ((kLargestWidth + 7) / 8), 0);
  console_font_op get{};
  get.op = KD_FONT_OP_GET;
  get.width = kLargestWidth;
  get.height = kLargestHeight;
  get.charcount = kLargestGlyphs;
  get.data = ownFont.data();
  if (!device.FontOperation(get)) return;
  ownWidth = get.width;
  ownHeight = get.height;
  ownCount = get.charcount;
  ownFont.resize(ownCount * kConsoleGlyphRows * ((ownWidth + 7) / 8));

  ownMap.assign(kLargestMap, unipair{});
  unimapdesc map{static_cast<unsigned short>(kLargestMap), ownMap.data()};
  if (!device.GetUnicodeMap(map)) return;
  ownMap.resize(map.entry_ct);

  czechFont.assign(kGlyphCount * kConsoleGlyphRows, 0);
  czechMap.clear();
  for (std::size_t c = 0; c < kGlyphCount; ++c) {
    for (std::size_t row = 0; row < kGlyphRows; ++row) {
      czechFont[c * kConsoleGlyphRows + row] = CzechFont[c * kGlyphRows + row];
    }
    czechMap.push_back(unipair{static_cast<unsigned short>(text::kCodePage[c]), static_cast<unsigned short>(c)});
  }
  loaded = true;
  hooked.store(this);
}

void ConsoleFont::SelectFontBlocks(std::uint8_t value) noexcept {
  reshowAfterResume = false;
  if (!loaded) return;
  if (value == kCzechFontBlocks && !shown) {
    // Marked first: a signal that arrives in the middle still restores.
    shown = true;
    auto set = FontSet(8, kGlyphRows, kGlyphCount, czechFont.data());
    if (!device.FontOperation(set)) {
      shown = false;
      return;
    }
    const unimapdesc map{static_cast<unsigned short>(czechMap.size()), czechMap.data()};
    device.ClearUnicodeMap();
    device.AddToUnicodeMap(map);
  } else if (value == kOwnFontBlocks && shown) {
    auto set = FontSet(ownWidth, ownHeight, ownCount, ownFont.data());
    device.FontOperation(set);
    const unimapdesc map{static_cast<unsigned short>(ownMap.size()), ownMap.data()};
    device.ClearUnicodeMap();
    device.AddToUnicodeMap(map);
    shown = false;
  }
}

void LoadCzechFont() {
  static TerminalConsoleDevice terminal;
  static ConsoleFont font(terminal);
  processFont = &font;
  font.LoadCzechFont();
}

void SelectFontBlocks(std::uint8_t value) {
  if (processFont != nullptr) processFont->SelectFontBlocks(value);
}

void RestoreConsoleFont() noexcept {
  ConsoleFont* font = hooked.load();
  if (font == nullptr || !font->shown) return;
  font->SelectFontBlocks(kOwnFontBlocks);
  font->reshowAfterResume = true;
}

void ReshowCzechFont() noexcept {
  ConsoleFont* font = hooked.load();
  if (font == nullptr || !font->reshowAfterResume) return;
  font->SelectFontBlocks(kCzechFontBlocks);
}

}  // namespace nokturn::font
