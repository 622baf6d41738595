/*
 * Runs the program on the real terminal. OpenNcursesTerminal checks the descriptors and TERM,
 * loads the terminfo entry, builds the output capabilities and the input configuration from it,
 * and begins the session last; the destructor undoes session and terminfo. Output goes from flush
 * or setCursor through the ScreenWriter into State::out and then to write. Input goes from
 * readEvent's poll loop through the InputDecoder into State::events, where resizes are queued as
 * well, so the program gets everything from one queue.
 */
#include "toolkit/terminal/ncurses_terminal.h"

#include <langinfo.h>
#include <linux/tiocl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <string_view>

#include "system/file_descriptor.h"
#include "toolkit/terminal/input_decoder.h"
#include "toolkit/terminal/screen_writer.h"
#include "toolkit/terminal/terminal_restore.h"
#include "toolkit/terminal/terminfo.h"

namespace nokturn::toolkit {
namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;
constexpr int kDefaultEscDelayMs = 50;

std::int64_t NowMs() {
  timespec now{};
  // Deadlines are compared across calls, so the clock must not jump when the time of day is set.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int EscDelayMs() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr || *value == '\0') return kDefaultEscDelayMs;
  char* end = nullptr;
  const long ms = std::strtol(value, &end, 10);
  // The whole value must be a number from 0 to 10000: "100" is taken, while "100ms" leaves end on
  // the 'm' and gives the default.
  if (*end != '\0' || ms < 0 || ms > 10000) return kDefaultEscDelayMs;
  return static_cast<int>(ms);
}

// The Linux console's shift state (TIOCL_GETSHIFTSTATE): bit 0 Shift, 2 Ctrl, 3 Alt. The call
// reads the subcode from the first byte and writes the state over it, but memory checkers take
// a pointer's worth of bytes as read by it: all of them are set, whether the terminal is a
// console or not.
bool ReadConsoleShiftState(char& state) {
  char request[sizeof(char*)] = {TIOCL_GETSHIFTSTATE};
  // The call fails on anything but a Linux console, and OpenNcursesTerminal uses that failure to
  // tell the two apart.
  if (ioctl(kInputFd, TIOCLINUX, request) != 0) return false;
  state = request[0];
  return true;
}

std::uint8_t ConsoleModifiers() {
  char state = 0;
  if (!ReadConsoleShiftState(state)) return 0;
  std::uint8_t mods = 0;
  if (state & 0x01) mods |= kModShift;
  if (state & 0x04) mods |= kModCtrl;
  if (state & 0x08) mods |= kModAlt;
  return mods;
}

bool SizeOfTerminal(int& width, int& height) {
  winsize size{};
  // A terminal may answer with a size of 0 by 0 when it does not know its own. That counts as
  // failure, and width and height are then left untouched.
  if (ioctl(kOutputFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  width = size.ws_col;
  height = size.ws_row;
  return true;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The character in the locale's charset, or an empty string when it has none.
std::string EncodeInLocale(char32_t c) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
  return n == static_cast<std::size_t>(-1) ? std::string() : std::string(bytes, n);
}

ColourDepth DepthOfTerminal() {
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor != nullptr && *noColor != '\0') return ColourDepth::Mono;
  if (TerminfoString("setaf") == nullptr || TerminfoString("setab") == nullptr) return ColourDepth::Mono;
  const int colours = TerminfoNumber("colors");
  // Rounded down to a depth the writer has: 256 colours count as sixteen, and fewer than 8 as
  // none.
  return colours >= 16 ? ColourDepth::Sixteen : colours >= 8 ? ColourDepth::Eight : ColourDepth::Mono;
}

OutputCaps CapsOfTerminal(bool utf8) {
  OutputCaps caps;
  caps.depth = DepthOfTerminal();
  caps.attributesOff = TerminfoOutput("sgr0");
  caps.bold = TerminfoOutput("bold");
  caps.reverse = TerminfoOutput("rev");
  caps.underline = TerminfoOutput("smul");
  const int colours = caps.depth == ColourDepth::Sixteen ? 16 : caps.depth == ColourDepth::Eight ? 8 : 0;
  for (int i = 0; i < colours; ++i) caps.foreground[static_cast<std::size_t>(i)] = TerminfoOutput("setaf", i);
  // Backgrounds stop at 8 even when there are sixteen foregrounds.
  for (int i = 0; i < colours && i < 8; ++i) caps.background[static_cast<std::size_t>(i)] = TerminfoOutput("setab", i);
  caps.lineDrawingOn = TerminfoOutput("smacs");
  caps.lineDrawingOff = TerminfoOutput("rmacs");
  caps.clear = TerminfoOutput("clear");
  caps.cursorHidden = TerminfoOutput("civis");
  caps.cursorShown = TerminfoOutput("cnorm");
  caps.moveTo = [](int row, int column) { return TerminfoOutput("cup", row, column); };
  const bool marginsOff = TerminfoString("rmam") != nullptr && TerminfoString("smam") != nullptr;
  // With automatic margins (am) a character in the last cell wraps the cursor and scrolls the
  // screen. Terminals with xenl hold the wrap back until the next character, and where rmam and
  // smam exist the margins can be switched off, so neither counts.
  caps.lastCellScrolls = TerminfoFlag("am") && !TerminfoFlag("xenl") && !marginsOff;
  const char* acsc = TerminfoString("acsc");
  // The letters of acsc stand for line pieces only between smacs and rmacs, so without both
  // strings the map is not used.
  const bool lineSet = acsc != nullptr && !caps.lineDrawingOn.empty() && !caps.lineDrawingOff.empty();
  caps.glyphs = BuildGlyphTable(utf8, EncodeInLocale, lineSet ? std::string(acsc) : std::string());
  return caps;
}

EscapeParserConfig InputConfig(const char* term, bool utf8) {
  EscapeParserConfig config;
  config.escDelayMs = EscDelayMs();
  config.utf8 = utf8;
  if (!utf8) {
    for (int b = 0x80; b < 0x100; ++b) {
      const char byte = static_cast<char>(b);
      wchar_t wc = 0;
      std::mbstate_t state{};
      // Just a byte that is a whole character by itself returns 1. Undefined bytes and the first
      // bytes of longer characters give an error or an incomplete result, and their entry keeps
      // its default.
      if (std::mbrtowc(&wc, &byte, 1, &state) == 1) {
        config.upperHalf[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(wc);
      }
    }
  }
  // Compares the prefix only, so variants such as linux-16color use the console numbering too.
  const bool console = std::strncmp(term, "linux", 5) == 0;
  AddTerminfoKeys(config.keys, TerminfoString, console ? FunctionKeyNumbering::Console : FunctionKeyNumbering::Xterm);
  return config;
}

}  // namespace

// What the methods share between calls. After opening, width and height change only in updateSize,
// and flush fits its output to them; out is a buffer that flush and setCursor clear and refill;
// events holds decoded events not yet handed out, since one read can bring several.
struct NcursesTerminal::State {
  State(OutputCaps caps, EscapeParserConfig config, std::function<std::uint8_t()> consoleModifiers)
      : writer(std::move(caps)), decoder(std::move(config), std::move(consoleModifiers)) {}

  int width = 80;
  int height = 25;
  ColourSupport colours = ColourSupport::Monochrome;
  ScreenWriter writer;
  InputDecoder decoder;
  std::deque<Event> events;
  std::string out;
  std::uint64_t bytes = 0;
  Point cursor;
  bool cursorVisible = false;
  bool inputClosed = false;
};

// Each failure sets error and returns null, and from LoadTerminfo on it also unloads the entry.
// The session begins after everything else has succeeded, so no earlier return has to end it.
std::unique_ptr<NcursesTerminal> OpenNcursesTerminal(std::string& error) {
  if (!isatty(kInputFd) || !isatty(kOutputFd)) {
    error = "the standard input and output must be a terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the type of the terminal is not known";
    return nullptr;
  }
  // Only the character type follows the user's locale: numbers stay in the C form.
  std::setlocale(LC_CTYPE, "");
  if (!LoadTerminfo(term, kOutputFd, error)) return nullptr;
  // Besides lacking cup, an entry is refused when it describes a printing terminal (hc) or a
  // generic line type (gn).
  if (TerminfoString("cup") == nullptr || TerminfoFlag("hc") || TerminfoFlag("gn")) {
    error = std::string("the terminal type \"") + term +
            "\" cannot place the cursor; a full-screen terminal is needed (xterm, tmux, screen, the Linux console)";
    UnloadTerminfo();
    return nullptr;
  }
  termios shell{};
  // Read before the session begins, so that shell holds the modes the terminal had when the
  // program started.
  if (tcgetattr(kOutputFd, &shell) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    UnloadTerminfo();
    return nullptr;
  }
  const bool utf8 = LocaleIsUtf8();
  char shiftState = 0;
  std::function<std::uint8_t()> consoleModifiers;
  // Asked once as a probe. Elsewhere than on the console the function stays empty, and the decoder
  // works without it.
  if (ReadConsoleShiftState(shiftState)) consoleModifiers = ConsoleModifiers;
  OutputCaps caps = CapsOfTerminal(utf8);
  const ColourSupport colours = caps.depth == ColourDepth::Mono ? ColourSupport::Monochrome : ColourSupport::Colour;
  auto state =
      std::make_unique<NcursesTerminal::State>(std::move(caps), InputConfig(term, utf8), std::move(consoleModifiers));
  state->colours = colours;
  if (!SizeOfTerminal(state->width, state->height)) {
    // The size comes from the kernel, failing that from the terminfo entry, failing that it is 80
    // by 25.
    state->width = TerminfoNumber("cols") > 0 ? TerminfoNumber("cols") : 80;
    state->height = TerminfoNumber("lines") > 0 ? TerminfoNumber("lines") : 25;
  }
  const auto steps = TerminalModeSteps([](const char* name) { return TerminfoOutput(name); });
  if (!BeginTerminalSession(kOutputFd, shell, steps, error)) {
    UnloadTerminfo();
    return nullptr;
  }
  return std::unique_ptr<NcursesTerminal>(new NcursesTerminal(std::move(state)));
}

NcursesTerminal::NcursesTerminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

NcursesTerminal::~NcursesTerminal() {
  EndTerminalSession();
  UnloadTerminfo();
}

int NcursesTerminal::width() const { return state_->width; }
int NcursesTerminal::height() const { return state_->height; }
ColourSupport NcursesTerminal::colourSupport() const { return state_->colours; }
std::uint64_t NcursesTerminal::bytesWritten() const { return state_->bytes; }

void NcursesTerminal::write(const std::string& bytes) {
  if (bytes.empty()) return;
  system::WriteAll(kOutputFd, bytes);
  state_->bytes += bytes.size();
}

void NcursesTerminal::flush(const ScreenBuffer& screen) {
  State& s = *state_;
  s.out.clear();
  if (screen.width() == s.width && screen.height() == s.height) {
    s.writer.render(screen, s.out);
  } else {
    // A buffer laid out for another size (the program has not seen evResize yet): what fits.
    ScreenBuffer fitted(s.width, s.height);
    // A 100 by 30 buffer on an 80 by 25 terminal loses its last 20 columns and 5 rows; with a
    // smaller one the remaining cells stay as the new buffer made them.
    for (int y = 0; y < std::min(s.height, screen.height()); ++y) {
      for (int x = 0; x < std::min(s.width, screen.width()); ++x) fitted.at(x, y) = screen.at(x, y);
    }
    s.writer.render(fitted, s.out);
  }
  // Drawing moves the terminal's cursor, so the wanted place is sent again at the end of each
  // flush.
  s.writer.placeCursor(s.cursor, s.cursorVisible, s.out);
  write(s.out);
}

void NcursesTerminal::setCursor(Point where, bool visible) {
  State& s = *state_;
  // A place off the screen goes to the nearest cell: x 80 on 80 columns becomes 79.
  s.cursor = {std::clamp(where.x, 0, s.width - 1), std::clamp(where.y, 0, s.height - 1)};
  s.cursorVisible = visible;
  s.out.clear();
  s.writer.placeCursor(s.cursor, s.cursorVisible, s.out);
  write(s.out);
}

// Serves both a resize and a return from a stop, so it invalidates the writer and queues evResize
// even when the size is the same. The event carries no size: the program asks width() and
// height(), which are already up to date.
void NcursesTerminal::updateSize() {
  State& s = *state_;
  int width = s.width;
  int height = s.height;
  if (SizeOfTerminal(width, height)) {
    s.width = width;
    s.height = height;
  }
  s.writer.invalidate();
  Event resize;
  resize.what = evResize;
  s.events.push_back(resize);
}

// Each round takes signals first, then timers, then the queue, and polls only when no event is
// ready. Bytes that do not complete an event just lead to another round. A negative timeout counts
// as 0.
bool NcursesTerminal::readEvent(Event& event, int timeoutMs) {
  State& s = *state_;
  const std::int64_t deadline = NowMs() + std::max(timeoutMs, 0);
  bool polled = false;
  for (;;) {
    // After a stop the screen is the shell's; after a resize the layout is stale.
    const bool resumed = TakeTerminalResumed();
    // Both marks are fetched before they are tested; calling the functions inside the || would
    // leave the second one set and cause another evResize in the next round.
    const bool resized = TakeTerminalResized();
    if (resumed || resized) updateSize();
    s.decoder.timePassed(NowMs(), s.events);
    if (!s.events.empty()) {
      event = s.events.front();
      s.events.pop_front();
      // Ctrl+Z is not passed on. Going round again looks at the resumed mark before any other
      // event is returned.
      if (event.what == evKeyDown && event.keyDown.keyCode == kbCtrlZ) {
        SuspendTerminalSession();  // returns once the program continues
        continue;
      }
      return true;
    }
    const std::int64_t now = NowMs();
    // At least one poll is made even with a timeout of 0, so input already waiting is not missed.
    if (polled && now >= deadline) return false;
    std::int64_t wait = std::max<std::int64_t>(deadline - now, 0);
    if (const std::int64_t due = s.decoder.deadline(); due >= 0) {
      // With 1000 ms left and a lone ESC due in 50, poll sleeps 50 ms; the next round's timePassed
      // then decides the ESC.
      wait = std::min(wait, std::max<std::int64_t>(due - now, 0));
    }
    pollfd fds[2] = {{TerminalWakeFd(), POLLIN, 0}, {kInputFd, POLLIN, 0}};
    // The input comes second so that it can be dropped by the count: a closed descriptor is always
    // ready and would make the loop spin.
    const nfds_t count = s.inputClosed ? 1 : 2;
    const int ready = poll(fds, count, static_cast<int>(std::min<std::int64_t>(wait, INT_MAX)));
    polled = true;
    // EINTR means a signal came in, and the next round looks at the marks it may have left.
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    // Left undrained, the descriptor would stay readable and poll would never sleep again.
    if (fds[0].revents != 0) DrainTerminalWake();
    if (count == 2 && fds[1].revents != 0) {
      char buffer[4096];
      const ssize_t n = read(kInputFd, buffer, sizeof buffer);
      if (n > 0) {
        s.decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)), NowMs(), s.events);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        s.inputClosed = true;  // the terminal is gone; SIGHUP ends the program
      }
    }
  }
}

}  // namespace nokturn::toolkit
