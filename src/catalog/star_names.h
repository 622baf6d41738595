// Star names: the key by which a typed name finds a catalog star, and the star chooser's list.
//
// StarNameKey: the text without blanks, a-z turned into A-Z, and a Greek letter written in one
//   way. The last three characters are the constellation, the rest the designation; a
//   designation that is a Greek letter, as its three-letter abbreviation (BET), its Latin name
//   (BETA, LAMBDA) or the first four letters of that (LAMB, as catalogs write it), with or
//   without one digit after it, becomes the abbreviation and the digit. So "bet Per", "beta per"
//   and "BETA  Per" all give "BETPER", "alpha1 Cap" and "alf1Cap" both "ALF1CAP".
// FindStar: the index of the first star whose name has the same letters as `name` (blanks and
//   the case of a-z aside), else of the first star whose key equals the key of `name`, or 0.
// StarNameBeginsWith: whether `typed` (blanks and case aside) begins the name, in any of the
//   ways its Greek letter can be written: "bet", "beta p" and "BetP" all begin "BETA Per".
// CloseStars: up to `most` stars whose keys differ from the key of `name` in at most a third of
//   its characters (one at least), counting each character added, dropped, changed, or swapped
//   with its neighbour; the closest first, equally close ones in catalog order, one star of a key.
// BuildStarList: one item per distinct star, blank + constellation (name characters 6-8) + blank +
//   designation (characters 1-4), in byte order. StarNameFromListItem turns an item back into a
//   name (item characters 6-9, a blank, characters 2-4): " Per BETA" gives "BETA Per".
// GreekLetterLatin: the Latin name of a Greek letter in upper case ("BETA", "XI") from its
//   abbreviation as the GCVS writes it ("bet", "ksi", "mu."; any case, the dot optional), or empty.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/star_table.h"

namespace nokturn::catalog {

// A key in a buffer of its own, so that looking a star up allocates nothing. Any key of a
// catalog name fits; the key of a longer text is overlong and equals no key.
struct StarKey {
  static constexpr std::size_t kCapacity = 32;

  std::array<char, kCapacity> bytes{};
  std::uint8_t length = 0;
  bool overlong = false;

  std::string_view view() const { return {bytes.data(), length}; }
  bool operator==(const StarKey& other) const { return !overlong && !other.overlong && view() == other.view(); }
};

StarKey StarNameKey(std::string_view text);
int FindStar(const StarTable& table, std::string_view name);
bool StarNameBeginsWith(std::string_view name, std::string_view typed);
std::vector<int> CloseStars(const StarTable& table, std::string_view name, std::size_t most);
std::string StarListItem(std::string_view name);
std::vector<std::string> BuildStarList(const StarTable& table);
std::string StarNameFromListItem(std::string_view item);
std::string_view GreekLetterLatin(std::string_view abbreviation);

}  // namespace nokturn::catalog
