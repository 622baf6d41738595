#include "catalog/star_names.h"

#include <algorithm>

namespace nokturn::catalog {

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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
    if (UpperAscii(a[i]) != UpperAscii(b[j])) return false;
    ++i;
    ++j;
  }
}

}  // namespace

std::string StarNameKey(std::string_view text) {
  std::string key;
  for (const char c : text) {
    if (c != ' ') key += UpperAscii(c);
  }
  return key;
}

std::string UpperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

int FindStar(const StarTable& table, std::string_view name) {
  for (int i = 1; i <= table.starCount(); ++i) {
    if (SameKey(table.star(i).name.view(), name)) return i;
  }
  return 0;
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

}  // namespace nokturn::catalog
