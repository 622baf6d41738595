#include "catalog/star_names.h"

#include <algorithm>

#include "text/ascii_case.h"

namespace nokturn::catalog {

namespace {

constexpr std::size_t kConstellationLength = 3;
// A catalog's designation has four columns: a Latin name longer than that is cut (LAMB, DELT).
constexpr std::size_t kCatalogLetters = 4;

struct GreekLetter {
  std::string_view abbreviation;  // as the GCVS writes it
  std::string_view latin;
};

// Upper-cased, as keys are.
constexpr GreekLetter kGreekLetters[] = {
    {"ALF", "ALPHA"}, {"BET", "BETA"},    {"GAM", "GAMMA"},   {"DEL", "DELTA"}, {"EPS", "EPSILON"}, {"ZET", "ZETA"},
    {"ETA", "ETA"},   {"TET", "THETA"},   {"IOT", "IOTA"},    {"KAP", "KAPPA"}, {"LAM", "LAMBDA"},  {"MU", "MU"},
    {"NU", "NU"},     {"KSI", "XI"},      {"OMI", "OMICRON"}, {"PI", "PI"},     {"RHO", "RHO"},     {"SIG", "SIGMA"},
    {"TAU", "TAU"},   {"UPS", "UPSILON"}, {"PHI", "PHI"},     {"KHI", "CHI"},   {"PSI", "PSI"},     {"OME", "OMEGA"},
};

// A designation that names a Greek letter, with the digit after it (empty when there is none).
struct Bayer {
  const GreekLetter* letter = nullptr;
  std::string_view digit;
};

Bayer BayerOf(std::string_view designation) {
  std::string_view digit;
  if (designation.size() > 1 && designation.back() >= '0' && designation.back() <= '9') {
    digit = designation.substr(designation.size() - 1);
    designation.remove_suffix(1);
  }
  for (const GreekLetter& letter : kGreekLetters) {
    if (designation == letter.abbreviation || designation == letter.latin ||
        designation == letter.latin.substr(0, kCatalogLetters)) {
      return {&letter, digit};
    }
  }
  return {};
}

// The text without blanks, a-z turned into A-Z.
StarKey Letters(std::string_view text) {
  StarKey key;
  for (const char c : text) {
    if (c == ' ') continue;
    if (key.length == StarKey::kCapacity) {
      key.overlong = true;
      break;
    }
    key.bytes[key.length++] = text::UpperAscii(c);
  }
  return key;
}

// Never more than the letters the key was made from.
void Append(StarKey& key, std::string_view part) {
  for (const char c : part) key.bytes[key.length++] = c;
}

// Characters added, dropped, changed or swapped with the next one that turn `a` into `b`; both
// at most StarKey::kCapacity long.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::array<std::size_t, StarKey::kCapacity + 1> twoBack{};
  std::array<std::size_t, StarKey::kCapacity + 1> previous{};
  std::array<std::size_t, StarKey::kCapacity + 1> row{};
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], twoBack[j - 2] + 1);
    }
    twoBack = previous;
    previous = row;
  }
  return previous[b.size()];
}

// Characters from..from+length-1 of `text`, as far as it reaches.
std::string_view Part(std::string_view text, std::size_t from, std::size_t length) {
  return from < text.size() ? text.substr(from, length) : std::string_view{};
}

// Whether two names have the same key, without building either key.
bool SameKey(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    while (i < a.size() && a[i] == ' ') ++i;
    while (j < b.size() && b[j] == ' ') ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (text::UpperAscii(a[i]) != text::UpperAscii(b[j])) return false;
    ++i;
    ++j;
  }
}

}  // namespace

StarKey StarNameKey(std::string_view text) {
  const StarKey letters = Letters(text);
  if (letters.overlong || letters.length <= kConstellationLength) return letters;
  const std::string_view constellation = letters.view().substr(letters.length - kConstellationLength);
  const Bayer bayer = BayerOf(letters.view().substr(0, letters.length - kConstellationLength));
  if (bayer.letter == nullptr) return letters;
  StarKey key;
  Append(key, bayer.letter->abbreviation);
  Append(key, bayer.digit);
  Append(key, constellation);
  return key;
}

int FindStar(const StarTable& table, std::string_view name) {
  // The letters as written first: a name finds the star it always found, also in a catalog that
  // spells one Greek letter in two ways.
  for (int i = 1; i <= table.starCount(); ++i) {
    if (SameKey(table.star(i).name.view(), name)) return i;
  }
  const StarKey key = StarNameKey(name);
  for (int i = 1; i <= table.starCount(); ++i) {
    if (StarNameKey(table.star(i).name.view()) == key) return i;
  }
  return 0;
}

bool StarNameBeginsWith(std::string_view name, std::string_view typed) {
  const StarKey prefix = Letters(typed);
  const StarKey letters = Letters(name);
  if (prefix.overlong) return false;
  if (letters.view().starts_with(prefix.view())) return true;
  if (letters.overlong || letters.length <= kConstellationLength) return false;
  const std::string_view constellation = letters.view().substr(letters.length - kConstellationLength);
  const Bayer bayer = BayerOf(letters.view().substr(0, letters.length - kConstellationLength));
  if (bayer.letter == nullptr) return false;
  for (const std::string_view spelling :
       {bayer.letter->abbreviation, bayer.letter->latin, bayer.letter->latin.substr(0, kCatalogLetters)}) {
    std::string written(spelling);
    written += bayer.digit;
    written += constellation;
    if (written.starts_with(prefix.view())) return true;
  }
  return false;
}

std::vector<int> CloseStars(const StarTable& table, std::string_view name, std::size_t most) {
  const StarKey key = StarNameKey(name);
  if (key.overlong || key.length == 0) return {};
  const std::size_t limit = std::max<std::size_t>(1, key.length / 3);
  struct Close {
    std::size_t distance;
    int index;
    StarKey key;
  };
  std::vector<Close> close;
  for (int i = 1; i <= table.starCount(); ++i) {
    const StarKey other = StarNameKey(table.star(i).name.view());
    const std::size_t distance = EditDistance(key.view(), other.view());
    if (distance > limit) continue;
    if (std::none_of(close.begin(), close.end(), [&](const Close& c) { return c.key == other; })) {
      close.push_back({distance, i, other});
    }
  }
  std::stable_sort(close.begin(), close.end(), [](const Close& a, const Close& b) { return a.distance < b.distance; });
  std::vector<int> indices;
  for (std::size_t k = 0; k < close.size() && k < most; ++k) indices.push_back(close[k].index);
  return indices;
}

std::string StarListItem(std::string_view name) {
  std::string item = " ";
  item += Part(name, 5, 3);
  item += ' ';
  item += Part(name, 0, 4);
  return item;
}

std::vector<std::string> BuildStarList(const StarTable& table) {
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(table.starCount()));
  for (int i = 1; i <= table.starCount(); ++i) items.push_back(StarListItem(table.star(i).name.view()));
  // std::string compares its bytes as unsigned char, the shorter text first on a common prefix.
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

std::string StarNameFromListItem(std::string_view item) {
  std::string name(Part(item, 5, 4));
  name += ' ';
  name += Part(item, 1, 3);
  return name;
}

std::string_view GreekLetterLatin(std::string_view abbreviation) {
  if (abbreviation.ends_with('.')) abbreviation.remove_suffix(1);
  for (const GreekLetter& letter : kGreekLetters) {
    if (text::EqualIgnoringAsciiCase(abbreviation, letter.abbreviation)) return letter.latin;
  }
  return {};
}

}  // namespace nokturn::catalog
