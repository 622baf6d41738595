// Name keys, the lookup by name and the star chooser's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_reader.h"
#include "catalog/star_names.h"

namespace nokturn::catalog {
namespace {

// A name shorter than nine bytes ends at its line end; its numbers follow on the next line.
StarTable TableOf(const std::vector<std::string>& names) {
  StarTable table;
  std::string text;
  for (const std::string& name : names) {
    text += name + (name.size() < kNameLength ? "\r\n" : "") + " 1 2 50000 1.5 0 3 40 1\r\n";
  }
  LoadCatalogBytes(table, text);
  return table;
}

TEST(StarNames, KeysAndUpperCase) {
  EXPECT_EQ(StarNameKey("BETA Per "), "BETAPER");
  EXPECT_EQ(StarNameKey(" beta  per"), "BETAPER");
  EXPECT_EQ(StarNameKey("\x87\x61 x"), "\x87" "AX");  // accented letters stay as they are
  EXPECT_EQ(UpperCaseAscii("katal.dat \xa0z"), "KATAL.DAT \xa0Z");
}

TEST(StarNames, FindStarMatchesByKeyAndReturnsTheFirst) {
  const StarTable table = TableOf({"RZ   Cas", "BETA Per", "BETA Per", "AB"});
  const struct {
    const char* name;
    int index;
  } cases[] = {{"BETA Per", 2}, {"betaper", 2}, {"BETA  Per", 2}, {"  BETA Per  ", 2}, {"rz cas", 1},
               {"AB", 4},       {"BETA", 0},    {"", 0},          {"BETA Pe", 0}};
  for (const auto& c : cases) EXPECT_EQ(FindStar(table, c.name), c.index) << '"' << c.name << '"';
  EXPECT_EQ(FindStar(StarTable{}, "BETA Per"), 0);
}

TEST(StarNames, ListItemsAreSortedDistinctAndLeadBackToTheirStars) {
  const StarTable table = TableOf({"RZ   Cas ", "BETA Per ", "BETA Per ", "AB", "ALGOL", "V505 Sgr ", "RZ   Cas "});
  const std::vector<std::string> expected = {"  AB", "  ALGO", " Cas RZ  ", " Per BETA", " Sgr V505"};
  EXPECT_EQ(BuildStarList(table), expected);
  EXPECT_EQ(StarNameFromListItem(" Per BETA"), "BETA Per");
  for (const std::string& item : {std::string(" Per BETA"), std::string(" Cas RZ  "), std::string(" Sgr V505")}) {
    EXPECT_NE(FindStar(table, StarNameFromListItem(item)), 0) << item;
  }
}

}  // namespace
}  // namespace nokturn::catalog
