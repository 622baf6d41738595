// Name keys, the lookup by name and the star chooser's list.
#include "catalog/star_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog_reader.h"
#include "text/ascii_case.h"

namespace nokturn::catalog {
namespace {

// A name shorter than nine bytes ends at its line end; its numbers follow on the next line.
StarTable TableOf(const std::vector<std::string>& names) {
  StarTable table;
  std::string text;
  for (const std::string& name : names) {
    // BETA Per has eight bytes, so a line end sets it off from its numbers; RZ   Cas with a
    // closing blank has nine and its numbers follow directly.
    text += name + (name.size() < kNameLength ? "\r\n" : "") + " 1 2 50000 1.5 0 3 40 1\r\n";
  }
  LoadCatalogBytes(table, text);
  return table;
}

TEST(StarNames, KeysLeaveOutBlanksAndUpperCaseAToZ) {
  EXPECT_EQ(StarNameKey("RZ   Cas ").view(), "RZCAS");
  EXPECT_EQ(StarNameKey(" rz  cas").view(), "RZCAS");
  // The a is written \x61 because a hex escape takes in every hex digit after it: \x87a would be
  // read as one escape. The expected text is split into two literals for the same reason, since A
  // is a hex digit too.
  EXPECT_EQ(StarNameKey("\x87\x61 x").view(),
            "\x87"
            "AX");  // accented letters stay as they are
}

// Each Greek letter as the GCVS abbreviates it and by its Latin name.
const std::pair<const char*, const char*> kGreek[] = {
    {"alf", "alpha"}, {"bet", "beta"},    {"gam", "gamma"},   {"del", "delta"}, {"eps", "epsilon"}, {"zet", "zeta"},
    {"eta", "eta"},   {"tet", "theta"},   {"iot", "iota"},    {"kap", "kappa"}, {"lam", "lambda"},  {"mu", "mu"},
    {"nu", "nu"},     {"ksi", "xi"},      {"omi", "omicron"}, {"pi", "pi"},     {"rho", "rho"},     {"sig", "sigma"},
    {"tau", "tau"},   {"ups", "upsilon"}, {"phi", "phi"},     {"khi", "chi"},   {"psi", "psi"},     {"ome", "omega"},
};

TEST(StarNames, EveryWayOfWritingAGreekLetterGivesOneKey) {
  std::set<std::string> keys;
  for (const auto& [abbreviation, latin] : kGreek) {
    const std::string upper = text::UpperCaseAscii(latin);
    const StarKey key = StarNameKey(std::string(abbreviation) + " Per");
    // The catalog's four columns, any case, any blanks; with a digit after the letter.
    for (const std::string& name : {std::string(latin) + " Per", upper.substr(0, 4) + " Per", upper + "  PER",
                                    " " + std::string(abbreviation) + "per"}) {
      EXPECT_EQ(StarNameKey(name), key) << name;
    }
    const StarKey one = StarNameKey(std::string(abbreviation) + "1 Per");
    EXPECT_EQ(StarNameKey(std::string(latin) + " 1 Per"), one) << latin;
    EXPECT_EQ(StarNameKey(upper.substr(0, 4) + "1Per"), one) << latin;
    // Two letters sharing a key would pass the comparisons above, as each is compared only with
    // its own spellings. The set shows it: 24 letters with two keys each make 48 entries, and one
    // clash leaves 47.
    keys.insert(std::string(key.view()));
    keys.insert(std::string(one.view()));
  }
  EXPECT_EQ(keys.size(), 48u) << "each letter and each letter with its digit has a key of its own";

  // Folding the spellings must not go too far. Alfa is not an accepted spelling of alf, the
  // numbers 1, 2 and 12 stay apart, and without a constellation bet and beta remain two names.
  const struct {
    const char* a;
    const char* b;
  } apart[] = {
      {"alf1 Cap", "alf2 Cap"},  {"bet Per", "bet Lyr"}, {"BETA Per", "BE   Tau"}, {"alfa Cep", "alf Cep"},
      {"alf12 Cap", "alf1 Cap"}, {"bet", "beta"},        {"RZ Cas", "RZ Cep"},
  };
  for (const auto& p : apart) EXPECT_NE(StarNameKey(p.a), StarNameKey(p.b)) << p.a << " / " << p.b;
  EXPECT_EQ(StarNameKey("xi Cep").view(), "KSICEP");
  EXPECT_EQ(StarNameKey("mu   cas").view(), "MUCAS");  // also the variable of two letters, written alike
}

TEST(StarNames, AKeyLongerThanAnyNameEqualsNone) {
  const std::string longName(StarKey::kCapacity + 1, 'A');
  EXPECT_TRUE(StarNameKey(longName).overlong);
  // An overlong key is unequal even to one made from the same text, so a name that does not fit
  // can never pass for a star.
  EXPECT_NE(StarNameKey(longName), StarNameKey(longName));
  // Blanks do not count toward the capacity: kCapacity letters and three blanks still fit.
  EXPECT_FALSE(StarNameKey(std::string(StarKey::kCapacity, 'A') + "   ").overlong);
}

TEST(StarNames, FindStarMatchesByKeyAndReturnsTheFirst) {
  const StarTable table = TableOf({"RZ   Cas", "BETA Per", "BETA Per", "AB", "DELT Lib", "ALF1 Cap"});
  // Indexes count from 1 and 0 means no star. BETA Per stands at 2 and 3, so 2 is expected. BETA
  // and BETA Pe give 0, since the whole key must match.
  const struct {
    const char* name;
    int index;
  } cases[] = {{"BETA Per", 2}, {"betaper", 2},  {"BETA  Per", 2}, {"  BETA Per  ", 2}, {"rz cas", 1},
               {"AB", 4},       {"BETA", 0},     {"", 0},          {"BETA Pe", 0},      {"bet Per", 2},
               {"Beta per", 2}, {"del lib", 5},  {"Delta Lib", 5}, {"alpha1 Cap", 6},   {"alf1cap", 6},
               {"alf Cap", 0},  {"alf2 Cap", 0}, {"bet Lyr", 0}};
  for (const auto& c : cases) EXPECT_EQ(FindStar(table, c.name), c.index) << '"' << c.name << '"';
  EXPECT_EQ(FindStar(StarTable{}, "BETA Per"), 0);
  EXPECT_EQ(FindStar(table, std::string(100, 'x')), 0);
}

TEST(StarNames, ANameWrittenAsInTheCatalogFindsThatStarFirst) {
  // One star in two spellings: each spelling finds its own line, other spellings the first.
  const StarTable table = TableOf({"BETA Per", "BET  Per"});
  // Both lines have the same key, so the key alone would give 1; the line spelled BET goes before
  // the first match by key.
  EXPECT_EQ(FindStar(table, "bet per"), 2);
  EXPECT_EQ(FindStar(table, "beta per"), 1);
  EXPECT_EQ(FindStar(table, "Beta Per"), 1);
}

TEST(StarNames, TypedLettersBeginANameInAnyOfItsSpellings) {
  // Typed text may use any spelling of the letter: ksi fits XI   Cep, and alpha1 c fits ALF1 Cap.
  // Blanks are ignored but no letter is skipped, so r c means RC, which RZCAS does not begin with.
  const struct {
    const char* name;
    const char* typed;
    bool begins;
  } cases[] = {
      {"BETA Per", "b", true},        {"BETA Per", "bet", true},
      {"BETA Per", "beta p", true},   {"BETA Per", "BetP", true},
      {"BETA Per", "BETAPER", true},  {"BETA Per", "bet Per", true},
      {"BETA Per", "betx", false},    {"BETA Per", "bet pers", false},
      {"LAMB Tau", "lambda T", true}, {"LAMB Tau", "lam", true},
      {"ALF1 Cap", "alpha", true},    {"ALF1 Cap", "alpha1 c", true},
      {"ALF1 Cap", "alpha2", false},  {"ALPH Cep", "alf c", true},
      {"XI   Cep", "ksi", true},      {"KSI  Cep", "xi c", true},
      {"RZ   Cas", "", true},         {"RZ   Cas", "rz c", true},
      {"RZ   Cas", "r c", false},     {"AB", "a", true},
      {"AB", "abc", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StarNameBeginsWith(c.name, c.typed), c.begins) << '"' << c.typed << "\" and " << c.name;
  }
}

TEST(StarNames, CloseStarsAreTheNearestKeysFirst) {
  const StarTable table = TableOf({"ZETA Per", "BETA Lyr", "BETA Per", "BETA Per", "RZ   Cas", "SZ   Cas", "V1   Cyg",
                                   "V2   Cyg", "V3   Cyg", "V4   Cyg", "V5   Cyg", "V6   Cyg"});
  // TZ Cas is one letter away from RZ Cas and from SZ Cas, while RZ Cep is two away from RZ Cas
  // and gets no suggestion. V7 Cyg is one letter from all six V stars, so the limit of five drops
  // V6.
  const struct {
    const char* name;
    std::vector<int> stars;
  } cases[] = {
      {"beta Pre", {3, 1}},  // swapped letters, then one changed as well; the second BETA Per is the same
      {"bet  Pe", {3}},     {"RZ Cs", {5}},
      {"TZ Cas", {5, 6}},   {"V7 Cyg", {7, 8, 9, 10, 11}},  // at most five, equally close in catalog order
      {"RZ Cep", {}},       {"", {}},
      {"Algol", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CloseStars(table, c.name, 5), c.stars) << c.name;
  EXPECT_EQ(CloseStars(table, "V7 Cyg", 2), (std::vector<int>{7, 8}));
  EXPECT_EQ(CloseStars(table, std::string(100, 'V'), 5), std::vector<int>{});
}

TEST(StarNames, ListItemsAreSortedDistinctAndLeadBackToTheirStars) {
  const StarTable table = TableOf({"RZ   Cas ", "BETA Per ", "BETA Per ", "AB", "ALGOL", "V505 Sgr ", "RZ   Cas "});
  // An item puts the constellation before the first four characters, so sorting groups the stars
  // by constellation. Names without one begin with two blanks and come first; ALGOL is cut to
  // ALGO. Seven names give five items, as two stand twice.
  const std::vector<std::string> expected = {"  AB", "  ALGO", " Cas RZ  ", " Per BETA", " Sgr V505"};
  EXPECT_EQ(BuildStarList(table), expected);
  EXPECT_EQ(StarNameFromListItem(" Per BETA"), "BETA Per");
  for (const std::string& item : {std::string(" Per BETA"), std::string(" Cas RZ  "), std::string(" Sgr V505")}) {
    EXPECT_NE(FindStar(table, StarNameFromListItem(item)), 0) << item;
  }
}

}  // namespace
}  // namespace nokturn::catalog
