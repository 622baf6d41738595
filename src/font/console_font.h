// Showing CzechFont on a Linux virtual console, and giving the console back its own font.
//
// The console has one font for all cells, with a Unicode map that tells which glyph shows each
// character the program writes. The two steps of the font loader keep their meaning there:
// - LoadCzechFont saves the console's own font and Unicode map (the "adapter's own font",
//   which stays untouched beside CzechFont) and gets CzechFont and its map ready; the screen
//   does not change yet.
// - SelectFontBlocks(5) puts CzechFont in force for every cell, with a Unicode map that sends
//   each character of the code page to its byte's glyph, so the program's UTF-8 output of a
//   Czech letter shows the glyph drawn for it. SelectFontBlocks(0) puts the saved font and map
//   back exactly as they were. A 256-glyph font leaves the bright foreground colours as they
//   are, as value 5 does. Other values would show different fonts by attribute, which a
//   256-glyph console font cannot do: they change nothing.
// Nothing is touched when the terminal is not a virtual console, when LoadCzechFont was not
// called, or when the console's own font could not be saved (it could not be given back).
// Failures are silent: the program then runs with the console's own font.
//
// Use, on the process's own terminal:
//   start-up, with the font switch on:  LoadCzechFont(); SelectFontBlocks(kCzechFontBlocks);
//   shutdown, with the font switch on:  SelectFontBlocks(kOwnFontBlocks);
//   the terminal's signal and crash restore: RestoreConsoleFont; after a stop, on resume:
//   ReshowCzechFont.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "font/console_device.h"

namespace nokturn::font {

inline constexpr std::uint8_t kCzechFontBlocks = 5;  // SelectFontBlocks: CzechFont in every cell
inline constexpr std::uint8_t kOwnFontBlocks = 0;    // SelectFontBlocks: the console's own font

class ConsoleFont {
 public:
  explicit ConsoleFont(ConsoleDevice& device) noexcept;
  // Gives the console its own font back if CzechFont is still in force.
  ~ConsoleFont();
  ConsoleFont(const ConsoleFont&) = delete;
  ConsoleFont& operator=(const ConsoleFont&) = delete;

  void LoadCzechFont();
  // Async-signal-safe: only ioctls on buffers made ready by LoadCzechFont.
  void SelectFontBlocks(std::uint8_t value) noexcept;

  bool CzechFontShown() const noexcept { return shown; }

 private:
  friend void RestoreConsoleFont() noexcept;
  friend void ReshowCzechFont() noexcept;

  ConsoleDevice& device;
  bool loaded = false;
  std::vector<unsigned char> ownFont;  // as the console gave it: 32 rows for each glyph
  unsigned ownWidth = 0, ownHeight = 0, ownCount = 0;
  std::vector<unipair> ownMap;
  std::vector<unsigned char> czechFont;  // CzechFont laid out for the console
  std::vector<unipair> czechMap;
  std::atomic<bool> shown{false};
  std::atomic<bool> reshowAfterResume{false};
};

// The console of the process's own terminal.
void LoadCzechFont();
void SelectFontBlocks(std::uint8_t value);

// For the terminal driver's restore hooks (async-signal-safe, no allocation, idempotent).
// RestoreConsoleFont gives the console its own font back if CzechFont is in force (on a fatal
// signal, a crash, or before the process stops); ReshowCzechFont shows CzechFont again after
// such a restore when the process goes on (resumed after a stop), and does nothing otherwise.
void RestoreConsoleFont() noexcept;
void ReshowCzechFont() noexcept;

}  // namespace nokturn::font
