// The group of fields after a star's eighth number, read through the catalog reader: each key
// good and bad, what is remark text and what opens a group, and the faults it notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_reader.h"

namespace nokturn::catalog {
namespace {

// A star whose duration is 0, so that the secondary's duration, the primary's when not given, is
// the extension's default too.
const std::string kStar = "BETA Per 2.12 3.39 57675.7200 2.867343 0 3.14 41 1";

// The switch has no default, so a compiler that checks enum switches can point out a fault added
// later without a name here. The last return serves a value outside the enum.
std::string FaultName(GroupFault fault) {
  switch (fault) {
    case GroupFault::kNotClosed:
      return "unclosed";
    case GroupFault::kNoEquals:
      return "no=";
    case GroupFault::kUnknownKey:
      return "unknown";
    case GroupFault::kBadValue:
      return "bad";
    case GroupFault::kRepeatedKey:
      return "repeated";
    case GroupFault::kPositionHalf:
      return "half";
    case GroupFault::kSecondGroup:
      return "second";
  }
  return "?";
}

// "bad ra=24:00:00", "unknown foo", ...: the faults in a form a table can hold.
std::vector<std::string> Faults(const CatalogLoad& load, int line) {
  // The line number is checked here rather than in the text, so the tables of expected faults need
  // not repeat it. Order is kept, since the tests compare the whole list.
  std::vector<std::string> faults;
  for (const GroupProblem& problem : load.groupProblems) {
    EXPECT_EQ(problem.line, line) << problem.key;
    std::string text = FaultName(problem.fault) + " " + problem.key;
    // The value is added for a bad value alone; for the other faults the key says enough, as in
    // "repeated q".
    if (problem.fault == GroupFault::kBadValue) text += "=" + problem.value;
    faults.push_back(std::move(text));
  }
  return faults;
}

// The divisors are written as doubles where both operands would otherwise be whole: 8 / 60 would
// be 0. The result is about 3.13614 hours, and the declination below about 40.95556 degrees.
constexpr double kAlgolRa = 3 + 8 / 60.0 + 10.1 / 3600;
constexpr double kAlgolDec = 40 + 57 / 60.0 + 20 / 3600.0;

// A brace opens a group when a key that starts with a letter and an equals sign follow it
// directly, so "{see note}" and "{ x=1}" stay remark text. A bad field is dropped alone, but an
// unclosed group loses all its fields, and a position needs both ra and dec. A repeated key does
// not replace the first, even if the first was bad: "{ph2=2 ph2=0.4}" gives no phase. A second
// group is noted by its first key and not used.
TEST(ExtensionGroup, FieldsAndFaults) {
  const struct {
    // In the case with the UTF-8 minus sign the literal is split after the last escape: a hex
    // escape takes in as many hex digits as follow, so the 40 would become part of it.
    const char* remark;  // after the eighth number and a blank
    // The bits of the fields accepted. They are needed beside the values because a given 0, as in
    // "{d2=0}", equals the default.
    std::uint8_t given;
    // Members not named in the initializer keep their defaults, so a case also checks that a
    // refused field left its default untouched.
    StarExtension values;
    std::vector<std::string> faults;
  } cases[] = {
      // No group: the line means what it always has.
      {"", 0, {}, {}},
      {"remark 1 2 3 = x", 0, {}, {}},
      {"{see note}", 0, {}, {}},
      {"{ x=1}", 0, {}, {}},
      {"{1=2} {=3} {_a=4}", 0, {}, {}},
      {"a {brace} and a } alone", 0, {}, {}},
      // Every key.
      {"{ra=03:08:10.1 dec=+40:57:20}",
       kGivenPosition,
       {.rightAscensionHours = kAlgolRa, .declinationDegrees = kAlgolDec},
       {}},
      {"{dec=-00:30:00\tra=23:59:59.9999}",
       kGivenPosition,
       {.rightAscensionHours = 23 + 59 / 60.0 + 59.9999 / 3600, .declinationDegrees = -0.5},
       {}},
      {"{ra=0:0:0 dec=+90:00:00}", kGivenPosition, {.rightAscensionHours = 0, .declinationDegrees = 90}, {}},
      {"{dec=-89:59:59.5 ra=12:00:00}",
       kGivenPosition,
       {.rightAscensionHours = 12, .declinationDegrees = -(89 + 59 / 60.0 + 59.5 / 3600)},
       {}},
      {"{scale=jd}", kGivenScale, {.scale = EpochScale::kJd}, {}},
      {"{scale=hjd}", kGivenScale, {.scale = EpochScale::kHjd}, {}},
      {"{scale=bjd}", kGivenScale, {.scale = EpochScale::kBjd}, {}},
      {"{q=-1.2e-10}", kGivenQuadratic, {.quadraticDays = -1.2e-10}, {}},
      {"{ph2=0.52 d2=7.5 min2=3.4}",
       kGivenSecondaryPhase | kGivenSecondaryDuration | kGivenSecondaryMin,
       {.secondaryPhase = 0.52, .secondaryDurationHours = 7.5, .secondaryMagMin = 3.4},
       {}},
      {"{d2=0}", kGivenSecondaryDuration, {}, {}},
      // Where the group stands among remark text.
      {"{q=1e-9} after", kGivenQuadratic, {.quadraticDays = 1e-9}, {}},
      {"before {q=1e-9}after", kGivenQuadratic, {.quadraticDays = 1e-9}, {}},
      {"{see} {{q=1e-9}}", kGivenQuadratic, {.quadraticDays = 1e-9}, {}},
      {"{q=1e-9  \t  ph2=0.4 }",
       kGivenQuadratic | kGivenSecondaryPhase,
       {.quadraticDays = 1e-9, .secondaryPhase = 0.4},
       {}},
      // Bad values: the field is left out, the rest of the group holds.
      {"{ra=24:00:00 q=1}", kGivenQuadratic, {.quadraticDays = 1}, {"bad ra=24:00:00"}},
      {"{ra=03:60:00}", 0, {}, {"bad ra=03:60:00"}},
      {"{ra=03:08:60}", 0, {}, {"bad ra=03:08:60"}},
      {"{ra=03:08:10.}", 0, {}, {"bad ra=03:08:10."}},
      {"{ra=03:08:1e1}", 0, {}, {"bad ra=03:08:1e1"}},
      {"{ra=003:08:10}", 0, {}, {"bad ra=003:08:10"}},
      {"{ra=3h08m10s}", 0, {}, {"bad ra=3h08m10s"}},
      {"{ra=}", 0, {}, {"bad ra="}},
      {"{dec=40:57:20}", 0, {}, {"bad dec=40:57:20"}},
      {"{dec=+90:00:01}", 0, {}, {"bad dec=+90:00:01"}},
      {"{dec=+40:57}", 0, {}, {"bad dec=+40:57"}},
      {"{dec=\xe2\x88\x92"
       "40:57:20}",
       0,
       {},
       {"bad dec=\xe2\x88\x92"
        "40:57:20"}},
      {"{scale=HJD}", 0, {}, {"bad scale=HJD"}},
      {"{scale=utc}", 0, {}, {"bad scale=utc"}},
      {"{q=nan}", 0, {}, {"bad q=nan"}},
      {"{q==1}", 0, {}, {"bad q==1"}},
      {"{ph2=0 ph2x=1}", 0, {}, {"bad ph2=0", "unknown ph2x"}},
      {"{ph2=1}", 0, {}, {"bad ph2=1"}},
      {"{d2=-0.1}", 0, {}, {"bad d2=-0.1"}},
      {"{min2=3,4}", 0, {}, {"bad min2=3,4"}},
      // Other faults.
      {"{q=1e-9 q=2e-9}", kGivenQuadratic, {.quadraticDays = 1e-9}, {"repeated q"}},
      {"{ph2=2 ph2=0.4}", 0, {}, {"bad ph2=2", "repeated ph2"}},
      {"{q=1e-9 note}", kGivenQuadratic, {.quadraticDays = 1e-9}, {"no= note"}},
      {"{foo=1 q=2 RA=03:08:10.1}", kGivenQuadratic, {.quadraticDays = 2}, {"unknown foo", "unknown RA"}},
      {"{ra=03:08:10.1 dec=+40:57:20", 0, {}, {"unclosed ra"}},
      {"{ra=03:08:10.1}", 0, {}, {"half ra"}},
      {"{dec=+40:57:20 q=1}", kGivenQuadratic, {.quadraticDays = 1}, {"half dec"}},
      {"{ra=03:08:10.1 dec=+40:57}", 0, {}, {"bad dec=+40:57", "half ra"}},
      {"{q=1} {d2=2}", kGivenQuadratic, {.quadraticDays = 1}, {"second d2"}},
      {"{q=1} {see note} {x=", kGivenQuadratic, {.quadraticDays = 1}, {"second x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remark);
    StarTable table;
    // The second star has no group. It shows that an unclosed group ends with its line and that
    // nothing of the first star's group carries over.
    const CatalogLoad load = LoadCatalogBytes(table, kStar + " " + c.remark + "\r\n" + kStar + "\r\n");
    ASSERT_EQ(table.starCount(), 2);
    EXPECT_EQ(load.stop, CatalogStop::kEndOfFile);
    // The numbers before the group hold whatever faults the group has.
    EXPECT_EQ(table.star(1).period, 2.867343);
    EXPECT_EQ(table.star(1).kb, 1);
    EXPECT_EQ(table.star(1).given, c.given);
    const StarExtension& got = table.extension(1);
    // A few units in the last place are allowed for the two angles, since hours, minutes and
    // seconds can be summed in another order than here. The other values come from a single
    // decimal number and must match exactly.
    EXPECT_DOUBLE_EQ(got.rightAscensionHours, c.values.rightAscensionHours);
    EXPECT_DOUBLE_EQ(got.declinationDegrees, c.values.declinationDegrees);
    EXPECT_EQ(got.quadraticDays, c.values.quadraticDays);
    EXPECT_EQ(got.secondaryPhase, c.values.secondaryPhase);
    EXPECT_EQ(got.secondaryDurationHours, c.values.secondaryDurationHours);
    EXPECT_EQ(got.secondaryMagMin, c.values.secondaryMagMin);
    EXPECT_EQ(got.scale, c.values.scale);
    // The order counts: half a position can be noted once the group has been read, so "bad
    // dec=+40:57" stands before "half ra".
    EXPECT_EQ(Faults(load, 1), c.faults);
    // The next line's star, without a group, has none of the fields.
    EXPECT_EQ(table.star(2).given, 0);
  }
}

// The first star gives a phase but no duration and takes over 9.6 hours; the second gives its own
// 4.5.
TEST(ExtensionGroup, TheSecondaryTakesThePrimarysDurationWhenItGivesNone) {
  StarTable table;
  LoadCatalogBytes(table,
                   "BETA Per 2.12 3.39 57675.72 2.867343 9.6 3.14 41 1 {ph2=0.5}\r\n"
                   "BETA Per 2.12 3.39 57675.72 2.867343 9.6 3.14 41 1 {d2=4.5}\r\n"
                   "BETA Per 2.12 3.39 57675.72 2.867343 9.6 3.14 41 1\r\n");
  ASSERT_EQ(table.starCount(), 3);
  EXPECT_EQ(table.extension(1).secondaryDurationHours, 9.6);
  EXPECT_EQ(table.extension(2).secondaryDurationHours, 4.5);
  // The duration is filled in even where there is no group, so the value alone does not tell that
  // a secondary was given; the bits in given do.
  EXPECT_EQ(table.extension(3).secondaryDurationHours, 9.6);
}

TEST(ExtensionGroup, FaultsNameTheLineOfTheGroup) {
  StarTable table;
  const CatalogLoad load =
      LoadCatalogBytes(table, kStar + "\r\n" +
                                  // A star left out: what its group holds does not matter.
                                  "FAST Per 2.12 3.39 57675.72 0.0001 9.6 3.14 41 1 {foo=1}\r\n" +
                                  // Seven numbers: the eighth and the group are on line 4.
                                  "RZ   Cas 6.18 7.72 43200.3 1.19 4.8 2.81 70\r\n1 {q=x}\r\n" + kStar + " {" +
                                  std::string(20, 'x') + "=1 y=2\n" + kStar + " {z=1}");
  ASSERT_EQ(table.starCount(), 4);
  EXPECT_EQ(load.skippedLines, std::vector<int>{2});
  ASSERT_EQ(load.groupProblems.size(), 3u);
  EXPECT_EQ(load.groupProblems[0].line, 4);
  EXPECT_EQ(load.groupProblems[0].value, "x");
  EXPECT_EQ(load.groupProblems[1].line, 5);
  EXPECT_EQ(load.groupProblems[1].fault, GroupFault::kNotClosed);
  // An unclosed group gives one fault, named by its first key; y=2 behind it brings none of its
  // own. A key of 20 characters is still shown whole.
  EXPECT_EQ(load.groupProblems[1].key, std::string(20, 'x'));
  EXPECT_EQ(load.groupProblems[2].line, 6);
  // The last line has no line end, and its group is read all the same.
  EXPECT_EQ(load.groupProblems[2].key, "z");
}

// Text and number of the faults noted are both limited, so one line of a damaged file cannot fill
// memory with messages. The star itself is kept.
TEST(ExtensionGroup, LongFieldsAndManyFaultsAreCut) {
  std::string fields;
  for (int i = 0; i < 30; ++i) fields += " x" + std::to_string(i) + "=1";
  StarTable table;
  const CatalogLoad load = LoadCatalogBytes(
      table, kStar + " {q=" + std::string(1000, '7') + "x " + std::string(1000, 'k') + "=1" + fields + "}\r\n");
  ASSERT_EQ(table.starCount(), 1);
  ASSERT_EQ(load.groupProblems.size(), kMostGroupProblems);
  EXPECT_EQ(load.groupProblems[0].value, std::string(kShownFieldLength, '7'));
  EXPECT_EQ(load.groupProblems[1].key, std::string(kShownFieldLength, 'k'));
  // The bad q and the long key come first, then x0, x1 and so on. With x7 as the last, ten faults
  // are kept, and those of x8 to x29 are dropped.
  EXPECT_EQ(load.groupProblems.back().key, "x7");
}

}  // namespace
}  // namespace nokturn::catalog
