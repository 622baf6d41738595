// The batch tool's command line: what each form sets, and the error that names a bad argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/calendar.h"
#include "cli/arguments.h"

namespace nokturn::cli {
namespace {

const double kToday = astro::DayFromDate(22, 12, 2026);

TEST(Arguments, DefaultsOfEachCommand) {
  const ParsedArguments night = ParseArguments({"night"}, kToday);
  ASSERT_EQ(night.error, "");
  EXPECT_EQ(night.options.command, Command::kNight);
  EXPECT_EQ(night.options.first, kToday);
  EXPECT_EQ(night.options.last, kToday);
  EXPECT_EQ(night.options.minAltitude, 20);
  EXPECT_EQ(night.options.visibilityMode, 1);
  EXPECT_EQ(night.options.columnMode, 2);
  EXPECT_FALSE(night.options.raw);
  EXPECT_EQ(night.options.catalogPath, "");

  const ParsedArguments star = ParseArguments({"star", "BETA Per", "--from", "1.1.2027"}, kToday);
  ASSERT_EQ(star.error, "");
  EXPECT_EQ(star.options.starName, "BETA Per");
  EXPECT_EQ(star.options.first, astro::DayFromDate(1, 1, 2027));
  EXPECT_EQ(star.options.last, astro::DayFromDate(29, 1, 2027));  // 28 days after --from
  EXPECT_FALSE(star.options.allMinima);

  EXPECT_EQ(ParseArguments({"--help"}, kToday).options.command, Command::kHelp);
  EXPECT_EQ(ParseArguments({"night", "--bogus", "--help"}, kToday).options.command, Command::kHelp);
}

TEST(Arguments, EveryOptionIsRead) {
  const ParsedArguments night =
      ParseArguments({"night", "--catalog", "my.dat", "--from", "5.3.1995", "--to", "05.04.1995", "--altitude", "-12.5",
                      "--visibility", "0", "--columns", "3", "--raw"},
                     kToday);
  ASSERT_EQ(night.error, "");
  EXPECT_EQ(night.options.catalogPath, "my.dat");
  EXPECT_EQ(night.options.first, astro::DayFromDate(5, 3, 1995));
  EXPECT_EQ(night.options.last, astro::DayFromDate(5, 4, 1995));
  EXPECT_EQ(night.options.minAltitude, -12.5);
  EXPECT_EQ(night.options.visibilityMode, 0);
  EXPECT_EQ(night.options.columnMode, 3);
  EXPECT_TRUE(night.options.raw);

  const ParsedArguments star = ParseArguments({"star", "--all", "--altitude", "45", "rz cas"}, kToday);
  ASSERT_EQ(star.error, "");
  EXPECT_EQ(star.options.starName, "rz cas");
  EXPECT_TRUE(star.options.allMinima);
  EXPECT_EQ(star.options.minAltitude, 45);
}

TEST(Arguments, ValuesAfterAnEqualsSignAndIsoDates) {
  const ParsedArguments night = ParseArguments(
      {"night", "--catalog=my=1.dat", "--from=1995-03-05", "--to", "1995-04-05", "--altitude=-12.5", "--columns=0"},
      kToday);
  ASSERT_EQ(night.error, "");
  EXPECT_EQ(night.options.catalogPath, "my=1.dat");
  EXPECT_EQ(night.options.first, astro::DayFromDate(5, 3, 1995));
  EXPECT_EQ(night.options.last, astro::DayFromDate(5, 4, 1995));
  EXPECT_EQ(night.options.minAltitude, -12.5);
  EXPECT_EQ(night.options.columnMode, 0);
  EXPECT_EQ(ParseArguments({"star", "-h"}, kToday).options.command, Command::kHelp);

  // Year-month-day is as strict as day.month.year: the day must exist, in a year of four digits,
  // with two-digit months and days.
  const struct {
    const char* date;
    bool valid;
  } dates[] = {{"2027-01-05", true},  {"2028-02-29", true},  {"2027-02-29", false}, {"2027-13-01", false},
               {"2027-00-10", false}, {"2027-1-5", false},   {"27-01-05", false},   {"0095-03-05", false},
               {"2027-01-05x", false}, {"2027/01/05", false}, {"2027-01-+5", false}, {"12027-01-05", false}};
  for (const auto& d : dates) {
    const ParsedArguments parsed = ParseArguments({"night", "--from", d.date}, kToday);
    EXPECT_EQ(parsed.error.empty(), d.valid) << d.date << ": " << parsed.error;
  }
}

TEST(Arguments, FromAfterToNamesBoth) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"night", "--from", "2.1.2027", "--to", "1.1.2027"}, "--from '2.1.2027' lies after --to '1.1.2027'"},
      {{"star", "x", "--to=2026-12-21"}, "--from (today, 22.12.2026) lies after --to '2026-12-21'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseArguments(c.arguments, kToday).error, c.error);
  EXPECT_EQ(ParseArguments({"night", "--from", "1.1.2027", "--to", "2027-01-01"}, kToday).error, "");
  EXPECT_EQ(ParseArguments({"star", "x", "--to", "22.12.2026"}, kToday).error, "");
}

TEST(Arguments, ErrorsNameTheOffendingArgument) {
  const struct {
    std::vector<std::string> arguments;
    const char* named;
  } cases[] = {
      {{}, "missing command"},
      {{"day"}, "'day'"},
      {{"night", "--from", "31.2.1995"}, "--from '31.2.1995'"},
      {{"night", "--to", "5.3.95"}, "--to '5.3.95'"},
      {{"night", "--from"}, "--from needs a value"},
      {{"night", "--altitude", "45.5"}, "--altitude '45.5'"},
      {{"night", "--altitude", "-46"}, "--altitude '-46'"},
      {{"night", "--altitude", "nan"}, "--altitude 'nan'"},
      {{"night", "--visibility", "3"}, "--visibility '3'"},
      {{"night", "--columns", "-1"}, "--columns '-1'"},
      {{"night", "--columns", "1.0"}, "--columns '1.0'"},
      {{"night", "--all"}, "--all"},
      {{"night", "extra"}, "'extra'"},
      {{"night", "--catalog", ""}, "--catalog"},
      {{"star"}, "NAME"},
      {{"star", "BETA Per", "RZ Cas"}, "'RZ Cas'"},
      {{"star", "BETA Per", "--columns", "1"}, "--columns"},
      {{"star", "BETA Per", "-x"}, "'-x'"},
      {{"star", "BETA Per", "--all=yes"}, "--all takes no value"},
      {{"night", "--raw="}, "--raw takes no value"},
      {{"night", "--bogus=1"}, "unknown option '--bogus=1'"},
      {{"night", "--from="}, "--from '': not a date"},
      {{"night", "--catalog="}, "--catalog needs a file name"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += "[" + a + "]";
    const ParsedArguments parsed = ParseArguments(c.arguments, kToday);
    EXPECT_NE(parsed.error.find(c.named), std::string::npos) << joined << " gave: " << parsed.error;
  }
}

}  // namespace
}  // namespace nokturn::cli
