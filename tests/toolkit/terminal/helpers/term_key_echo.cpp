// Test helper: opens the real terminal, shows a line of Czech text in a frame and the last event,
// and writes every event it reads to the log file named by its argument, one line each (a key by
// its name and its modifier bits: "key Ctrl+Ins 0004"), with the bytes of screen output after each
// flush. Alt+X ends it.
#include <cstdio>
#include <string>

#include "support/key_names.h"
#include "text/code_page.h"
#include "toolkit/terminal/ncurses_terminal.h"

using namespace nokturn::toolkit;
using nokturn::text::operator""_k;

namespace {

void Put(ScreenBuffer& screen, int x, int y, std::string_view text, std::uint8_t attr) {
  for (const char ch : text) {
    if (screen.inside(x, y)) screen.at(x, y) = {static_cast<std::uint8_t>(ch), attr};
    ++x;
  }
}

void Draw(NcursesTerminal& terminal, ScreenBuffer& screen, const std::string& last) {
  screen.resize(terminal.width(), terminal.height());
  Put(screen, 0, 0, "Předpověď ╔═╗ ■"_k, 0x1E);
  Put(screen, 0, 1, last, 0x07);
  terminal.flush(screen);
}

const char* MouseKind(std::uint16_t what) {
  switch (what) {
    case evMouseDown:
      return "down";
    case evMouseUp:
      return "up";
    case evMouseMove:
      return "move";
    default:
      return "wheel";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: term_key_echo LOG\n");
    return 2;
  }
  std::string error;
  auto terminal = OpenNcursesTerminal(error);
  if (!terminal) {
    std::fprintf(stderr, "term_key_echo: %s\n", error.c_str());
    return 1;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) return 3;
  std::setvbuf(log, nullptr, _IOLBF, 0);
  std::fprintf(log, "open %d %d %s\n", terminal->width(), terminal->height(),
               terminal->colourSupport() == ColourSupport::Colour ? "colour" : "mono");
  ScreenBuffer screen;
  Draw(*terminal, screen, "");
  std::fprintf(log, "bytes %llu\n", static_cast<unsigned long long>(terminal->bytesWritten()));
  for (;;) {
    Event e;
    if (!terminal->readEvent(e, 1000)) continue;
    char line[96];
    if (e.what == evKeyDown) {
      std::snprintf(line, sizeof line, "key %s %04x", nokturn::support::KeyName(e.keyDown.keyCode).c_str(),
                    e.keyDown.controlKeyState);
    } else if (e.what == evResize) {
      std::snprintf(line, sizeof line, "resize %d %d", terminal->width(), terminal->height());
    } else {
      std::snprintf(line, sizeof line, "mouse %s %d %d %d %d %d", MouseKind(e.what), e.mouse.where.x, e.mouse.where.y,
                    e.mouse.buttons, e.mouse.doubleClick ? 1 : 0, e.mouse.wheel);
    }
    std::fprintf(log, "%s\n", line);
    if (e.what == evKeyDown && e.keyDown.keyCode == kbAltX) break;
    // A typed letter's name is its UTF-8 form; the screen shows code page bytes.
    std::string shown;
    nokturn::text::KamenickyFromUtf8(line, shown);
    Draw(*terminal, screen, shown);
    std::fprintf(log, "bytes %llu\n", static_cast<unsigned long long>(terminal->bytesWritten()));
  }
  terminal.reset();
  std::fprintf(log, "closed\n");
  return 0;
}
