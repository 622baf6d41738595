// Star names: the key by which a typed name finds a catalog star, and the star chooser's list.
//
// StarNameKey: the text without blanks, a-z turned into A-Z ("beta per" and "BETA  Per" give
//   "BETAPER"). UpperCaseAscii: a-z turned into A-Z, every other byte kept.
// FindStar: the index of the first star whose key equals the key of `name`, or 0.
// BuildStarList: one item per distinct star, blank + constellation (name characters 6-8) + blank +
//   designation (characters 1-4), in byte order. StarNameFromListItem turns an item back into a
//   name (item characters 6-9, a blank, characters 2-4): " Per BETA" gives "BETA Per".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/star_table.h"

namespace nokturn::catalog {

std::string StarNameKey(std::string_view text);
std::string UpperCaseAscii(std::string_view text);
int FindStar(const StarTable& table, std::string_view name);
std::string StarListItem(std::string_view name);
std::vector<std::string> BuildStarList(const StarTable& table);
std::string StarNameFromListItem(std::string_view item);

}  // namespace nokturn::catalog
