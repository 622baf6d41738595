/*
 * Turns a star's free-form remark into its extension record, noting faults instead of giving up on
 * the star. FindOpening locates the brace that starts a group; the text up to the closing brace is
 * cut into fields, and a known key not seen before goes to ReadValue with its text. A good value
 * lands in the record together with a bit in star.given, which tells written values from defaults.
 * The position is settled after the loop, as it takes two fields to make one.
 */
#include "catalog/extension_group.h"

#include <optional>

#include "astro/decimal_text.h"

namespace nokturn::catalog {

namespace {

constexpr double kMaxDeclinationDegrees = 90;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsKeyCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsFieldSeparator(char c) { return c == ' ' || c == '\t'; }

// A copy, so that a problem can outlive the line it came from; the cut keeps one long junk field
// from swelling the report.
std::string Shown(std::string_view text) { return std::string(text.substr(0, kShownFieldLength)); }

// A group's opening at or after `from`: the position of its "{" and its first key, or nothing.
struct Opening {
  std::size_t at = 0;
  std::string_view key;
};

// In "{see note} {q=0.5}" the first brace is given up at the blank after "see", the search resumes
// there, and the brace at index 11 is returned with the key "q". Whether the group is closed is
// left to the caller.
std::optional<Opening> FindOpening(std::string_view remark, std::size_t from) {
  for (std::size_t i = remark.find('{', from); i != std::string_view::npos; i = remark.find('{', i)) {
    std::size_t end = i + 1;
    if (end < remark.size() && IsLetter(remark[end])) {
      while (end < remark.size() && IsKeyCharacter(remark[end])) ++end;
      if (end < remark.size() && remark[end] == '=') return Opening{i, remark.substr(i + 1, end - i - 1)};
    }
    i = end;  // the bytes passed over are key characters, so none of them opens a group
  }
  return std::nullopt;
}

// One or two digits at the start of `text`, taken off it.
std::optional<int> LeadingDigits(std::string_view& text) {
  // A third digit stays in front of the caller, whose test for ":" then fails: "123:00:00" gives
  // 12 and leaves "3:00:00".
  std::size_t n = 0;
  int value = 0;
  while (n < text.size() && n < 2 && IsDigit(text[n])) value = value * 10 + (text[n++] - '0');
  if (n == 0) return std::nullopt;
  text.remove_prefix(n);
  return value;
}

// "d:mm:ss.s" with one or two digits in each whole part and any number of decimals of the
// seconds (a point needs some): the whole part, the minutes and the seconds, each below 60.
struct Sexagesimal {
  int whole = 0;
  double minutesAndSeconds = 0;  // in units of the whole part: minutes / 60 + seconds / 3600
};

// The shape is checked here by hand, so ParseDecimal gets just one or two digits, perhaps with a
// point and digits after it. The callers bound the whole part, since hours and degrees differ.
// "03:08:10.1" gives whole 3 and 8 / 60 + 10.1 / 3600, about 0.13614.
std::optional<Sexagesimal> ParseSexagesimal(std::string_view text) {
  const std::optional<int> whole = LeadingDigits(text);
  if (!whole || !text.starts_with(':')) return std::nullopt;
  text.remove_prefix(1);
  const std::optional<int> minutes = LeadingDigits(text);
  if (!minutes || *minutes >= 60 || !text.starts_with(':')) return std::nullopt;
  text.remove_prefix(1);
  // LeadingDigits takes digits off `text`, so the start of the seconds is remembered for the
  // conversion.
  std::string_view secondsText = text;
  if (!LeadingDigits(text)) return std::nullopt;
  if (text.starts_with('.')) {
    text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
      if (!IsDigit(c)) return std::nullopt;
    }
  } else if (!text.empty()) {
    return std::nullopt;
  }
  const std::optional<double> seconds = astro::ParseDecimal(secondsText);
  if (!seconds || *seconds >= 60) return std::nullopt;
  return Sexagesimal{*whole, *minutes / 60.0 + *seconds / 3600.0};
}

std::optional<double> ParseRightAscension(std::string_view text) {
  const std::optional<Sexagesimal> value = ParseSexagesimal(text);
  if (!value || value->whole >= 24) return std::nullopt;
  return value->whole + value->minutesAndSeconds;
}

// The sign is applied to the finished sum: "-0:30:00" has the whole part 0, which could not carry
// a minus, and still gives -0.5. The limit is tested on the sum too, so +90:00:00 passes and
// +90:00:01 does not.
std::optional<double> ParseDeclination(std::string_view text) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const std::optional<Sexagesimal> value = ParseSexagesimal(text.substr(1));
  if (!value) return std::nullopt;
  const double degrees = value->whole + value->minutesAndSeconds;
  if (degrees > kMaxDeclinationDegrees) return std::nullopt;
  return text[0] == '-' ? -degrees : degrees;
}

std::optional<EpochScale> ParseScale(std::string_view text) {
  if (text == "jd") return EpochScale::kJd;
  if (text == "hjd") return EpochScale::kHjd;
  if (text == "bjd") return EpochScale::kBjd;
  return std::nullopt;
}

std::optional<double> ParsePhase(std::string_view text) {
  const std::optional<double> value = astro::ParseDecimal(text);
  if (!value || !(*value > 0 && *value < 1)) return std::nullopt;
  return value;
}

std::optional<double> ParseDuration(std::string_view text) {
  const std::optional<double> value = astro::ParseDecimal(text);
  if (!value || *value < 0) return std::nullopt;
  return value;
}

// An enumerator is the index of its name in kKeyNames and of its flag in `seen`, and kKeyCount,
// kept last, sizes both. A new key goes before it, with its name at the same place and a case in
// ReadValue.
enum Key { kRa, kDec, kScale, kQ, kPh2, kD2, kMin2, kKeyCount };
constexpr std::string_view kKeyNames[kKeyCount] = {"ra", "dec", "scale", "q", "ph2", "d2", "min2"};

std::optional<Key> KeyNamed(std::string_view name) {
  for (int k = 0; k < kKeyCount; ++k) {
    if (kKeyNames[k] == name) return static_cast<Key>(k);
  }
  return std::nullopt;
}

// A field's value, when there is one, into the extension, with its bit in `given`.
template <typename T, typename Field>
bool Take(std::optional<T> value, Field& field, std::uint8_t bit, std::uint8_t& given) {
  // A bad value leaves the field and its bit alone, so the default stays in force.
  if (!value) return false;
  field = *value;
  given |= bit;
  return true;
}

// Reads one field's value into the extension; false when it is no value of the key. The
// position's two halves wait in `ra` and `dec` until the whole group is read.
bool ReadValue(Key key, std::string_view value, StarRecord& star, StarExtension& extension, std::optional<double>& ra,
               std::optional<double>& dec) {
  switch (key) {
    case kRa:
      return (ra = ParseRightAscension(value)).has_value();
    case kDec:
      return (dec = ParseDeclination(value)).has_value();
    case kScale:
      return Take(ParseScale(value), extension.scale, kGivenScale, star.given);
    case kQ:
      return Take(astro::ParseDecimal(value), extension.quadraticDays, kGivenQuadratic, star.given);
    case kPh2:
      return Take(ParsePhase(value), extension.secondaryPhase, kGivenSecondaryPhase, star.given);
    case kD2:
      return Take(ParseDuration(value), extension.secondaryDurationHours, kGivenSecondaryDuration, star.given);
    case kMin2:
      return Take(astro::ParseDecimal(value), extension.secondaryMagMin, kGivenSecondaryMin, star.given);
    case kKeyCount:
      break;
  }
  return false;
}

}  // namespace

void ReadExtensionGroup(std::string_view remark, int line, StarRecord& star, StarExtension& extension,
                        std::vector<GroupProblem>& problems) {
  // Reset first, so that an early return leaves defaults and not a previous star's data.
  // star.duration has to be set before the call, as it becomes the default here.
  extension = StarExtension{};
  extension.secondaryDurationHours = star.duration;
  star.given = 0;
  // Counted apart from problems.size(), since `problems` may already hold faults of other lines.
  std::size_t noted = 0;
  auto note = [&](GroupFault fault, std::string_view key, std::string_view value = {}) {
    if (noted++ < kMostGroupProblems) problems.push_back(GroupProblem{line, fault, Shown(key), Shown(value)});
  };

  const std::optional<Opening> opening = FindOpening(remark, 0);
  if (!opening) return;
  const std::size_t close = remark.find('}', opening->at);
  if (close == std::string_view::npos) {
    note(GroupFault::kNotClosed, opening->key);
    return;
  }
  std::string_view fields = remark.substr(opening->at + 1, close - opening->at - 1);
  bool seen[kKeyCount] = {};
  std::optional<double> ra;
  std::optional<double> dec;
  // The group starts with a letter, and separators are dropped along with the field before them,
  // so `field` is not empty on any pass and blanks before the "}" cause no fault.
  while (!fields.empty()) {
    std::size_t end = 0;
    while (end < fields.size() && !IsFieldSeparator(fields[end])) ++end;
    const std::string_view field = fields.substr(0, end);
    fields.remove_prefix(end);
    while (!fields.empty() && IsFieldSeparator(fields.front())) fields.remove_prefix(1);
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) {
      note(GroupFault::kNoEquals, field);
      continue;
    }
    const std::string_view name = field.substr(0, equals);
    const std::string_view value = field.substr(equals + 1);
    const std::optional<Key> key = KeyNamed(name);
    if (!key) {
      note(GroupFault::kUnknownKey, name);
    } else if (seen[*key]) {
      note(GroupFault::kRepeatedKey, name);
    } else {
      // Marked before the value is read: in "ph2=2 ph2=0.4" the first is a bad value, the second a
      // repetition, and ph2 stays at its default.
      seen[*key] = true;
      if (!ReadValue(*key, value, star, extension, ra, dec)) note(GroupFault::kBadValue, name, value);
    }
  }
  if (ra && dec) {
    extension.rightAscensionHours = *ra;
    extension.declinationDegrees = *dec;
    star.given |= kGivenPosition;
  } else if (ra || dec) {
    // A bad half leads to two notes: "dec=41:00:00" lacks its sign and is a bad value, and a valid
    // `ra` is then reported as standing alone.
    note(GroupFault::kPositionHalf, kKeyNames[ra ? kRa : kDec]);
  }
  if (const std::optional<Opening> second = FindOpening(remark, close + 1)) note(GroupFault::kSecondGroup, second->key);
}

}  // namespace nokturn::catalog
