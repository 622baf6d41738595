// Builds the source of CzechFont at build time.
//
//   make_czech_font OUTPUT.cpp DRAWN_GLYPHS.txt FONT.psf [FONT.psf ...]
//
// Every byte of the code page gets the glyph drawn for it in DRAWN_GLYPHS.txt, or else the glyph
// of its Unicode character in the first console font (PSF version 1, 8x16, with a Unicode table)
// that has one. The fonts are read from the installed system, never kept with the sources.
// A byte that gets no glyph stops the build with a message naming it.
#include "text/code_page.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nokturn::text::kCodePage;

constexpr int kRows = 16;
using Glyph = std::array<std::uint8_t, kRows>;

struct ConsoleFont {
  std::string name;
  std::map<char32_t, Glyph> glyphs;  // by Unicode character; a font's first glyph for it wins
};

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PSF version 1: 2 magic bytes, a mode byte (bit 0: 512 glyphs, bits 1-2: a Unicode table
// follows), the glyph height; the glyphs; then for each glyph its 16-bit little-endian code
// points, a 0xFFFE that starts combining sequences (not used here), and a 0xFFFF end mark.
ConsoleFont ReadPsf1(const std::string& path) {
  const auto data = ReadFile(path);
  const std::string name = BaseName(path);
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
    throw std::runtime_error(name + ": not a PSF version 1 font");
  }
  const int mode = data[2];
  if (data[3] != kRows) throw std::runtime_error(name + ": glyphs are not 16 rows high");
  if ((mode & 0x06) == 0) throw std::runtime_error(name + ": no Unicode table");
  const std::size_t count = (mode & 0x01) ? 512 : 256;
  std::size_t pos = 4 + count * kRows;
  if (data.size() < pos) throw std::runtime_error(name + ": cut short");

  ConsoleFont font{name, {}};
  for (std::size_t g = 0; g < count; ++g) {
    Glyph glyph{};
    for (int r = 0; r < kRows; ++r) glyph[r] = data[4 + g * kRows + r];
    bool inSequence = false;
    for (;;) {
      if (pos + 2 > data.size()) throw std::runtime_error(name + ": Unicode table cut short");
      const char32_t c = data[pos] | (data[pos + 1] << 8);
      pos += 2;
      if (c == 0xFFFF) break;
      if (c == 0xFFFE) inSequence = true;
      if (!inSequence) font.glyphs.emplace(c, glyph);
    }
  }
  return font;
}

std::optional<char32_t> DecodeUtf8(const std::string& s) {
  if (s.empty()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(s[0]);
  const std::size_t extra = b0 < 0x80 ? 0 : b0 < 0xE0 ? 1 : b0 < 0xF0 ? 2 : 3;
  if (s.size() != extra + 1) return std::nullopt;
  char32_t c = extra == 0 ? b0 : b0 & (0x3F >> extra);
  for (std::size_t i = 1; i <= extra; ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

// The drawn glyphs: a line "0xNN" with the character it shows (optional, checked against the
// code page), then 16 rows of 8 '#' (set) or '.' (clear), top row first. Lines starting with
// '#' followed by a blank, and empty lines, are comments.
std::map<int, Glyph> ReadDrawnGlyphs(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::string name = BaseName(path);
  std::map<int, Glyph> drawn;
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(name + ":" + std::to_string(lineNumber) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty() || line.rfind("# ", 0) == 0 || line == "#") continue;
    std::istringstream header(line);
    std::string byteText, shown;
    header >> byteText >> shown;
    if (byteText.rfind("0x", 0) != 0 || byteText.size() != 4) fail("expected a byte like 0x10");
    const int b = std::stoi(byteText.substr(2), nullptr, 16);
    if (!shown.empty() && DecodeUtf8(shown) != kCodePage[static_cast<std::size_t>(b)]) {
      fail("the character does not match the code page for " + byteText);
    }
    if (drawn.count(b)) fail(byteText + " drawn twice");
    Glyph glyph{};
    for (int r = 0; r < kRows; ++r) {
      ++lineNumber;
      if (!std::getline(in, line) || line.size() != 8 ||
          line.find_first_not_of("#.") != std::string::npos) {
        fail("expected 16 rows of 8 '#' or '.' for " + byteText);
      }
      for (int x = 0; x < 8; ++x) {
        if (line[static_cast<std::size_t>(x)] == '#') glyph[r] |= static_cast<std::uint8_t>(0x80 >> x);
      }
    }
    drawn.emplace(b, glyph);
  }
  return drawn;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

int Run(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_czech_font OUTPUT.cpp DRAWN_GLYPHS.txt FONT.psf...\n");
    return 2;
  }
  const std::string outputPath = argv[1];
  const auto drawn = ReadDrawnGlyphs(argv[2]);
  std::vector<ConsoleFont> fonts;
  for (int i = 3; i < argc; ++i) fonts.push_back(ReadPsf1(argv[i]));

  std::ostringstream out;
  out << "// Generated at build time by make_czech_font from " << BaseName(argv[2]);
  for (const auto& font : fonts) out << ", " << font.name;
  out << ". Do not edit.\n"
         "#include \"font/czech_font.h\"\n\n"
         "namespace nokturn::font {\n\n"
         "const std::array<std::uint8_t, kCzechFontSize> CzechFont = {\n";
  std::vector<std::string> missing;
  for (int b = 0; b < 256; ++b) {
    const char32_t c = kCodePage[static_cast<std::size_t>(b)];
    const Glyph* glyph = nullptr;
    std::string source;
    if (const auto it = drawn.find(b); it != drawn.end()) {
      glyph = &it->second;
      source = BaseName(argv[2]);
    } else {
      for (const auto& font : fonts) {
        if (const auto found = font.glyphs.find(c); found != font.glyphs.end()) {
          glyph = &found->second;
          source = font.name;
          break;
        }
      }
    }
    if (glyph == nullptr) {
      missing.push_back("0x" + Hex(static_cast<unsigned>(b), 2) + " (U+" + Hex(c, 4) + ")");
      continue;
    }
    out << "    // 0x" << Hex(static_cast<unsigned>(b), 2) << " U+" << Hex(c, 4) << " from " << source << "\n   ";
    for (const auto row : *glyph) out << " 0x" << Hex(row, 2) << ",";
    out << "\n";
  }
  out << "};\n\n}  // namespace nokturn::font\n";

  if (!missing.empty()) {
    std::string list;
    for (const auto& m : missing) list += " " + m;
    throw std::runtime_error("no glyph in the fonts or the drawn glyphs for" + list);
  }
  std::ofstream file(outputPath, std::ios::trunc);
  file << out.str();
  if (!file.flush()) throw std::runtime_error("cannot write " + outputPath);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_czech_font: %s\n", e.what());
    return 1;
  }
}
