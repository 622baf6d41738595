// Fuzzes the input path from terminal bytes to events. Besides not crashing, the decoding must
// not depend on how the bytes were cut into reads that came at the same moment: the input is
// decoded whole and cut in two at a point the first byte chooses, and both must give the same
// events. The second half is also fed late, past the escape delay, for the timing paths.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "toolkit/terminal/input_decoder.h"
#include "toolkit/terminal/key_table.h"

using namespace nokturn::toolkit;

namespace {

bool Same(const Event& a, const Event& b) {
  return a.what == b.what && a.keyDown.keyCode == b.keyDown.keyCode &&
         a.keyDown.controlKeyState == b.keyDown.controlKeyState && a.mouse.where == b.mouse.where &&
         a.mouse.buttons == b.mouse.buttons && a.mouse.doubleClick == b.mouse.doubleClick &&
         a.mouse.wheel == b.mouse.wheel && a.mouse.controlKeyState == b.mouse.controlKeyState;
}

EscapeParserConfig Config(std::uint8_t choice) {
  EscapeParserConfig config;
  // A console-like table, and a terminal that is not UTF-8, now and then.
  if (choice & 1) {
    AddTerminfoKeys(
        config.keys,
        [](const char* name) -> const char* {
          const std::string_view n(name);
          if (n == "kf16") return "\x1b[29~";
          if (n == "khome") return "\x1b[1~";
          if (n == "kDC5") return "\x1b[3;5~";
          return nullptr;
        },
        FunctionKeyNumbering::Console);
  }
  if (choice & 2) {
    config.utf8 = false;
    for (std::size_t i = 0; i < config.upperHalf.size(); i += 3) config.upperHalf[i] = static_cast<char32_t>(0x100 + i);
  }
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = (static_cast<std::size_t>(choice) * 7) % (bytes.size() + 1);

  std::deque<Event> whole, split, late;
  InputDecoder a(Config(choice >> 5), [choice] { return static_cast<std::uint8_t>(choice & 7); });
  a.feed(bytes, 0, whole);
  a.timePassed(100000, whole);
  InputDecoder b(Config(choice >> 5), [choice] { return static_cast<std::uint8_t>(choice & 7); });
  b.feed(bytes.substr(0, cut), 0, split);
  b.feed(bytes.substr(cut), 0, split);
  b.timePassed(100000, split);
  if (whole.size() != split.size()) __builtin_trap();
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (!Same(whole[i], split[i])) __builtin_trap();
  }

  InputDecoder c(Config(choice >> 5));
  c.feed(bytes.substr(0, cut), 0, late);
  c.timePassed(c.deadline() < 0 ? 0 : c.deadline(), late);
  c.feed(bytes.substr(cut), 1000, late);
  c.timePassed(100000, late);
  // Nothing is left overdue: a lone ESC is decided, a held button repeats later.
  if (const std::int64_t due = c.deadline(); due >= 0 && due <= 100000) __builtin_trap();
  return 0;
}
