#include "toolkit/terminal/escape_parser.h"

#include <utility>

#include "text/utf8.h"

namespace nokturn::toolkit {
namespace {

constexpr char kEsc = '\x1b';
// Longer than any key or mouse report; a longer run of parameters is dropped.
constexpr std::size_t kMaxSequence = 64;

bool IsParameterByte(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediateByte(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinalByte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

TermInput KeyInput(TermKey key, std::uint8_t modifiers) {
  TermInput in;
  in.kind = TermInput::Kind::Key;
  in.key = key;
  in.modifiers = modifiers;
  return in;
}

TermInput CharInput(char32_t c, std::uint8_t modifiers) {
  TermInput in;
  in.kind = TermInput::Kind::Char;
  in.ch = c;
  in.modifiers = modifiers;
  return in;
}

TermInput MouseInput(const MouseReport& report) {
  TermInput in;
  in.kind = TermInput::Kind::Mouse;
  in.mouse = report;
  return in;
}

// The modifier bits of an xterm modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8); Meta
// counts as Alt. A missing or zero parameter means none.
std::uint8_t ModifiersFromParameter(int parameter) {
  if (parameter < 2) return 0;
  const int bits = parameter - 1;
  auto mods = static_cast<std::uint8_t>(bits & 7);
  if (bits & 8) mods |= kModAlt;
  return mods;
}

// The key of ESC [ n ~ by its number n, and its modifiers when the number stands for a
// modified key (the VT220's F11 to F20, which the Linux console and rxvt send for Shift+F1 to
// Shift+F10).
bool KeyFromTildeNumber(int n, TermKey& key, std::uint8_t& modifiers) {
  modifiers = 0;
  switch (n) {
    case 1:
    case 7:
      key = TermKey::Home;
      return true;
    case 2:
      key = TermKey::Ins;
      return true;
    case 3:
      key = TermKey::Del;
      return true;
    case 4:
    case 8:
      key = TermKey::End;
      return true;
    case 5:
      key = TermKey::PgUp;
      return true;
    case 6:
      key = TermKey::PgDn;
      return true;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      key = FunctionKey(n - 10);
      return true;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      key = FunctionKey(n - 11);
      return true;
    case 23:
    case 24:
    case 25:
    case 26:
      key = FunctionKey(n - 22);
      break;
    case 28:
    case 29:
      key = FunctionKey(n - 23);
      break;
    case 31:
    case 32:
    case 33:
    case 34:
      key = FunctionKey(n - 24);
      break;
    default:
      return false;
  }
  modifiers = kModShift;
  return true;
}

// The key of a final letter: ESC [ A, ESC O A, ESC [ 1 ; 5 A ...
bool KeyFromLetter(char f, TermKey& key) {
  switch (f) {
    case 'A':
      key = TermKey::Up;
      return true;
    case 'B':
      key = TermKey::Down;
      return true;
    case 'C':
      key = TermKey::Right;
      return true;
    case 'D':
      key = TermKey::Left;
      return true;
    case 'H':
      key = TermKey::Home;
      return true;
    case 'F':
      key = TermKey::End;
      return true;
    case 'P':
      key = TermKey::F1;
      return true;
    case 'Q':
      key = TermKey::F2;
      return true;
    case 'R':
      key = TermKey::F3;
      return true;
    case 'S':
      key = TermKey::F4;
      return true;
    case 'Z':
      key = TermKey::Tab;
      return true;  // back-tab: Shift+Tab
    default:
      return false;
  }
}

// rxvt's Shift and Ctrl cursor keys: ESC [ a to d and ESC O a to d.
bool KeyFromRxvtLetter(char f, TermKey& key) {
  switch (f) {
    case 'a':
      key = TermKey::Up;
      return true;
    case 'b':
      key = TermKey::Down;
      return true;
    case 'c':
      key = TermKey::Right;
      return true;
    case 'd':
      key = TermKey::Left;
      return true;
    default:
      return false;
  }
}

// The numbers between the introducer and the final byte; an empty one is -1. False when the
// parameters are not plain numbers.
bool SplitParameters(std::string_view body, std::vector<int>& params) {
  params.clear();
  if (body.empty()) return true;
  int value = -1;
  for (const char ch : body) {
    if (ch == ';') {
      params.push_back(value);
      value = -1;
    } else if (ch >= '0' && ch <= '9') {
      if (value > 100000) return false;
      value = (value < 0 ? 0 : value * 10) + (ch - '0');
    } else {
      return false;
    }
  }
  params.push_back(value);
  return true;
}

// A key given by its character code (CSI u, and xterm's ESC [ 27 ; m ; c ~).
void CharCodeKey(int code, std::uint8_t modifiers, std::vector<TermInput>& out) {
  switch (code) {
    case 9:
      out.push_back(KeyInput(TermKey::Tab, modifiers));
      return;
    case 13:
      out.push_back(KeyInput(TermKey::Enter, modifiers));
      return;
    case 27:
      out.push_back(KeyInput(TermKey::Esc, modifiers));
      return;
    case 8:
    case 127:
      out.push_back(KeyInput(TermKey::Back, modifiers));
      return;
    default:
      if (code >= 0x20 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
        out.push_back(CharInput(static_cast<char32_t>(code), modifiers));
      }
  }
}

// The button byte of a mouse report (SGR and the older form): low bits the button, 4 Shift,
// 8 Meta, 16 Ctrl, 32 motion, 64 wheel.
bool MouseFromButtonByte(int b, bool released, int x, int y, MouseReport& report) {
  report = MouseReport{};
  if (b & 4) report.modifiers |= kModShift;
  if (b & 8) report.modifiers |= kModAlt;
  if (b & 16) report.modifiers |= kModCtrl;
  report.x = x < 0 ? 0 : x;
  report.y = y < 0 ? 0 : y;
  const int base = b & ~(4 | 8 | 16 | 32);
  if (base >= 128) return false;  // buttons 8 to 11
  if (base & 64) {
    if (released || base > 65) return false;  // horizontal wheel; a wheel has no release
    report.action = MouseReport::Action::Wheel;
    report.wheel = base == 64 ? -1 : 1;
    report.button = -1;
    return true;
  }
  report.button = (base & 3) == 3 ? -1 : (base & 3);
  if (released) {
    report.action = MouseReport::Action::Release;
  } else if (b & 32) {
    report.action = MouseReport::Action::Motion;
  } else if (report.button < 0) {
    report.action = MouseReport::Action::Release;  // the older form's release of any button
  } else {
    report.action = MouseReport::Action::Press;
  }
  return true;
}

}  // namespace

EscapeParser::EscapeParser(EscapeParserConfig config) : config_(std::move(config)) {}

void EscapeParser::decodeSequence(std::string_view seq, std::uint8_t alt, std::vector<TermInput>& out) const {
  if (const KeyBinding* binding = config_.keys.find(seq)) {
    if (binding->key != TermKey::None) {
      out.push_back(KeyInput(binding->key, static_cast<std::uint8_t>(binding->modifiers | alt)));
    }
    return;
  }
  const char intro = seq[1];
  const char f = seq.back();
  std::string_view body = seq.substr(2, seq.size() - 3);

  if (intro == '[' && !body.empty() && body[0] == 'M' && seq.size() == 6) {
    // ESC [ M b x y, each byte 32 more than its value, cells from 1.
    MouseReport report;
    const int b = static_cast<unsigned char>(seq[3]) - 32;
    if (MouseFromButtonByte(b, false, static_cast<unsigned char>(seq[4]) - 33, static_cast<unsigned char>(seq[5]) - 33,
                            report)) {
      out.push_back(MouseInput(report));
    }
    return;
  }
  char prefix = 0;
  if (!body.empty() && (body[0] == '<' || body[0] == '=' || body[0] == '>' || body[0] == '?')) {
    prefix = body[0];
    body.remove_prefix(1);
  }
  std::vector<int> params;
  if (!SplitParameters(body, params)) return;
  auto param = [&params](std::size_t i) { return i < params.size() ? params[i] : -1; };

  if (prefix == '<') {
    if (intro != '[' || (f != 'M' && f != 'm') || params.size() != 3) return;
    MouseReport report;
    if (param(0) >= 0 && MouseFromButtonByte(param(0), f == 'm', param(1) - 1, param(2) - 1, report)) {
      out.push_back(MouseInput(report));
    }
    return;
  }
  if (prefix != 0) return;

  TermKey key = TermKey::None;
  if (intro == 'O') {
    // SS3: ESC O A, and with a modifier ESC O 5 A or ESC O 1 ; 5 A.
    if (params.size() > 2) return;
    const std::uint8_t mods = ModifiersFromParameter(params.size() == 2 ? param(1) : param(0));
    if (KeyFromLetter(f, key) && f != 'Z') {
      out.push_back(KeyInput(key, static_cast<std::uint8_t>(mods | alt)));
    } else if (params.empty() && KeyFromRxvtLetter(f, key)) {
      out.push_back(KeyInput(key, static_cast<std::uint8_t>(kModCtrl | alt)));
    }
    return;
  }

  if (f == '~' || f == '^' || f == '$' || f == '@') {
    if (f == '~' && param(0) == 27 && params.size() == 3) {
      CharCodeKey(param(2), static_cast<std::uint8_t>(ModifiersFromParameter(param(1)) | alt), out);
      return;
    }
    if (params.empty() || params.size() > 2) return;
    std::uint8_t mods = 0;
    if (!KeyFromTildeNumber(param(0), key, mods)) return;
    if (params.size() == 2) {
      // An explicit modifier: F11 and F12 are themselves again.
      if (param(0) == 23 || param(0) == 24) key = FunctionKey(param(0) - 12);
      mods = ModifiersFromParameter(param(1));
    }
    if (f == '^') mods |= kModCtrl;
    if (f == '$') mods |= kModShift;
    if (f == '@') mods |= kModCtrl | kModShift;
    out.push_back(KeyInput(key, static_cast<std::uint8_t>(mods | alt)));
    return;
  }
  if (f == 'u') {
    if (params.empty() || params.size() > 2 || param(0) < 0) return;
    CharCodeKey(param(0), static_cast<std::uint8_t>(ModifiersFromParameter(param(1)) | alt), out);
    return;
  }
  if (KeyFromLetter(f, key)) {
    // ESC [ A or ESC [ 1 ; m A.
    if (!(params.empty() || (params.size() == 2 && param(0) == 1))) return;
    std::uint8_t mods = ModifiersFromParameter(param(1));
    if (f == 'Z') mods |= kModShift;
    out.push_back(KeyInput(key, static_cast<std::uint8_t>(mods | alt)));
    return;
  }
  if (params.empty() && KeyFromRxvtLetter(f, key)) {
    out.push_back(KeyInput(key, static_cast<std::uint8_t>(kModShift | alt)));
  }
}

EscapeParser::Step EscapeParser::parseSequence(std::string_view s, std::size_t start, bool final, std::uint8_t alt,
                                               std::size_t& used, std::vector<TermInput>& out) const {
  const std::size_t n = s.size();
  const char intro = s[start + 1];
  const std::size_t i = start + 2;
  if (i == n) {
    if (!final) return Step::NeedMore;
    // Nothing followed: the user typed Alt+[ or Alt+O.
    out.push_back(CharInput(static_cast<char32_t>(intro), kModAlt));
    used = n;
    return Step::Done;
  }
  const auto at = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  if (intro == '[' && (s[i] == '[' || s[i] == 'M')) {
    // The Linux console's ESC [ [ A takes one byte after the second '['; the older mouse
    // report ESC [ M takes three.
    const std::size_t length = s[i] == '[' ? 2 : 4;
    if (i + length > n) {
      if (!final) return Step::NeedMore;
      used = n;  // cut short: dropped
      return Step::Done;
    }
    decodeSequence(s.substr(start, i + length - start), alt, out);
    used = i + length;
    return Step::Done;
  }
  std::size_t j = i;
  while (j < n && IsParameterByte(at(j))) ++j;
  const std::size_t parametersEnd = j;
  if (intro == '[' && j < n && s[j] == '$' && j > i && j + 1 - start <= kMaxSequence &&
      s.substr(i, j - i).find_first_not_of("0123456789") == std::string_view::npos) {
    // rxvt ends its Shift keys with '$' (ESC [ 3 $ is Shift+Del), elsewhere an intermediate byte.
    decodeSequence(s.substr(start, j + 1 - start), alt, out);
    used = j + 1;
    return Step::Done;
  }
  while (j < n && IsIntermediateByte(at(j))) ++j;
  if (j == n) {
    used = n;
    if (final) return Step::Done;  // cut short: dropped
    if (n - start < kMaxSequence) return Step::NeedMore;
    return j > parametersEnd ? Step::OverlongInIntermediates : Step::OverlongInParameters;
  }
  if (IsFinalByte(at(j))) {
    if (j + 1 - start <= kMaxSequence) decodeSequence(s.substr(start, j + 1 - start), alt, out);
    used = j + 1;
    return Step::Done;
  }
  // A byte that cannot belong to a sequence breaks it off; it starts afresh.
  if (j == i) out.push_back(CharInput(static_cast<char32_t>(intro), kModAlt));
  used = j;
  return Step::Done;
}

EscapeParser::Step EscapeParser::parsePlain(std::string_view s, std::size_t start, bool final, std::uint8_t alt,
                                            std::size_t& used, std::vector<TermInput>& out) const {
  const auto b = static_cast<unsigned char>(s[start]);
  used = start + 1;
  if (b < 0x20 || b == 0x7F) {
    switch (b) {
      case 0x09:
        out.push_back(KeyInput(TermKey::Tab, alt));
        break;
      case 0x0D:
        out.push_back(KeyInput(TermKey::Enter, alt));
        break;
      case 0x08:
      case 0x7F:
        out.push_back(KeyInput(TermKey::Back, alt));
        break;
      case 0x00:
        out.push_back(CharInput(U' ', static_cast<std::uint8_t>(kModCtrl | alt)));
        break;
      default:
        // 0x01-0x1A are Ctrl+A to Ctrl+Z; Ctrl+\ ] ^ _ have no key code.
        if (b <= 0x1A) out.push_back(CharInput(U'a' + b - 1, static_cast<std::uint8_t>(kModCtrl | alt)));
        break;
    }
    return Step::Done;
  }
  if (b < 0x80) {
    out.push_back(CharInput(b, alt));
    return Step::Done;
  }
  if (!config_.utf8) {
    if (const char32_t c = config_.upperHalf[b - 0x80]; c != 0) out.push_back(CharInput(c, alt));
    return Step::Done;
  }
  // UTF-8: a byte that begins no character is dropped; a character cut short waits for the rest,
  // or is dropped at the end.
  const text::Utf8Char c = text::DecodeUtf8(s, start);
  if (c.status == text::Utf8Status::Incomplete) {
    if (!final) return Step::NeedMore;
    used = s.size();
    return Step::Done;
  }
  if (c.status == text::Utf8Status::Ok) {
    out.push_back(CharInput(c.c, alt));
    used = start + c.length;
  }
  return Step::Done;
}

EscapeParser::Step EscapeParser::parseOne(std::string_view s, bool final, std::size_t& used,
                                          std::vector<TermInput>& out) const {
  if (s[0] != kEsc) return parsePlain(s, 0, final, 0, used, out);
  if (s.size() == 1) {
    if (!final) return Step::NeedMore;
    out.push_back(KeyInput(TermKey::Esc, 0));
    used = 1;
    return Step::Done;
  }
  if (s[1] == '[' || s[1] == 'O') return parseSequence(s, 0, final, 0, used, out);
  if (s[1] == kEsc) {
    // ESC before a sequence is Alt with that key (ESC ESC [ A is Alt+Up); otherwise the first
    // ESC is Esc on its own.
    if (s.size() == 2 && !final) return Step::NeedMore;
    if (s.size() >= 3 && (s[2] == '[' || s[2] == 'O') && !(s.size() == 3 && final)) {
      return parseSequence(s, 1, final, kModAlt, used, out);
    }
    out.push_back(KeyInput(TermKey::Esc, 0));
    used = 1;
    return Step::Done;
  }
  return parsePlain(s, 1, final, kModAlt, used, out);
}

void EscapeParser::run(bool final, std::vector<TermInput>& out) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    if (skipping_ != Skip::None) {
      // The rest of an overlong sequence, up to and with its final byte.
      const auto b = static_cast<unsigned char>(pending_[pos]);
      if (skipping_ == Skip::Parameters && IsParameterByte(b)) {
        ++pos;
      } else if (IsIntermediateByte(b)) {
        skipping_ = Skip::Intermediates;
        ++pos;
      } else {
        skipping_ = Skip::None;
        if (IsFinalByte(b)) ++pos;
      }
      continue;
    }
    std::size_t used = 0;
    const std::string_view rest = std::string_view(pending_).substr(pos);
    const Step step = parseOne(rest, final, used, out);
    if (step == Step::NeedMore) break;
    if (step == Step::OverlongInParameters) skipping_ = Skip::Parameters;
    if (step == Step::OverlongInIntermediates) skipping_ = Skip::Intermediates;
    pos += used;
  }
  pending_.erase(0, pos);
}

void EscapeParser::feed(std::string_view bytes, std::int64_t nowMs, std::vector<TermInput>& out) {
  if (bytes.empty()) return;
  // What waited too long before these bytes came is decided without them.
  timePassed(nowMs, out);
  pending_.append(bytes);
  pendingSince_ = nowMs;
  run(false, out);
}

void EscapeParser::timePassed(std::int64_t nowMs, std::vector<TermInput>& out) {
  if (pending_.empty() || nowMs - pendingSince_ < config_.escDelayMs) return;
  run(true, out);
}

std::int64_t EscapeParser::deadline() const { return pending_.empty() ? -1 : pendingSince_ + config_.escDelayMs; }

}  // namespace nokturn::toolkit
