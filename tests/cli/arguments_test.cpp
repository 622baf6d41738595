// The batch tool's command line: what each form sets, and the error that names a bad argument.
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"

namespace nokturn::cli {
namespace {

// Hands lists of arguments to ParseArguments and checks the options it fills in or the error text
// it returns. The current day is passed in as a fixed value, so defaults that depend on today come
// out the same on any date the tests run. An empty error means success, and options are mostly
// read after that has been checked. The sky's options are optional values that stay empty unless
// given; the last tests lay them over a settings file's values with SkyInEffect, which decides the
// sky that is used.
const double kToday = astro::DayFromDate(22, 12, 2026);

TEST(Arguments, DefaultsOfEachCommand) {
  const ParsedArguments night = ParseArguments({"night"}, kToday);
  // ASSERT stops the test here on an error, because the options of a failed parse would only add
  // misleading failures below.
  ASSERT_EQ(night.error, "");
  EXPECT_EQ(night.options.command, Command::kNight);
  EXPECT_EQ(night.options.first, kToday);
  EXPECT_EQ(night.options.last, kToday);
  EXPECT_EQ(night.options.minAltitude, 20);
  EXPECT_EQ(night.options.visibilityMode, 1);
  EXPECT_EQ(night.options.columnMode, 2);
  EXPECT_FALSE(night.options.secondaryMinima);
  EXPECT_FALSE(night.options.raw);
  EXPECT_EQ(night.options.catalogPath, "");

  // Only --from is given, so the end is counted from that day and not from today: 1 January plus
  // 28 days is 29 January, although today lies in December.
  const ParsedArguments star = ParseArguments({"star", "BETA Per", "--from", "1.1.2027"}, kToday);
  ASSERT_EQ(star.error, "");
  EXPECT_EQ(star.options.starName, "BETA Per");
  EXPECT_EQ(star.options.first, astro::DayFromDate(1, 1, 2027));
  EXPECT_EQ(star.options.last, astro::DayFromDate(29, 1, 2027));  // 28 days after --from
  EXPECT_FALSE(star.options.allMinima);

  // Help needs no command in front, and it also wins over the unknown --bogus, which on its own
  // would be an error.
  EXPECT_EQ(ParseArguments({"--help"}, kToday).options.command, Command::kHelp);
  EXPECT_EQ(ParseArguments({"night", "--bogus", "--help"}, kToday).options.command, Command::kHelp);
  // --version wins wherever it stands, as --help does; of the two the first.
  EXPECT_EQ(ParseArguments({"star", "--version", "--bogus"}, kToday).options.command, Command::kVersion);
  EXPECT_EQ(ParseArguments({"--version", "-h"}, kToday).options.command, Command::kVersion);
  EXPECT_EQ(ParseArguments({"-h", "--version"}, kToday).options.command, Command::kHelp);

  // chart takes the nights as night does, 80 columns of text.
  const ParsedArguments chart = ParseArguments({"chart"}, kToday);
  ASSERT_EQ(chart.error, "");
  EXPECT_EQ(chart.options.command, Command::kChart);
  EXPECT_EQ(chart.options.first, kToday);
  EXPECT_EQ(chart.options.last, kToday);
  EXPECT_EQ(chart.options.visibilityMode, 1);
  EXPECT_EQ(chart.options.chartWidth, 80);
  EXPECT_FALSE(chart.options.svg);

  // names takes only a catalog and reads no settings file.
  const ParsedArguments names = ParseArguments({"names", "--catalog=my.dat"}, kToday);
  ASSERT_EQ(names.error, "");
  EXPECT_EQ(names.options.command, Command::kNames);
  EXPECT_EQ(names.options.catalogPath, "my.dat");
  EXPECT_EQ(names.options.config, ConfigFile::kNone);
}

TEST(Arguments, EveryOptionIsRead) {
  // The value -12.5 begins with a dash and is still taken as the value of --altitude, not as an
  // option. Dates are read with or without leading zeros, so 5.3.1995 and 05.04.1995 both hold.
  const ParsedArguments night =
      ParseArguments({"night", "--catalog", "my.dat", "--from", "5.3.1995", "--to", "05.04.1995", "--altitude", "-12.5",
                      "--visibility", "0", "--columns", "3", "--secondary", "--raw"},
                     kToday);
  ASSERT_EQ(night.error, "");
  EXPECT_EQ(night.options.catalogPath, "my.dat");
  EXPECT_EQ(night.options.first, astro::DayFromDate(5, 3, 1995));
  EXPECT_EQ(night.options.last, astro::DayFromDate(5, 4, 1995));
  EXPECT_EQ(night.options.minAltitude, -12.5);
  EXPECT_EQ(night.options.visibilityMode, 0);
  EXPECT_EQ(night.options.columnMode, 3);
  EXPECT_TRUE(night.options.secondaryMinima);
  EXPECT_TRUE(night.options.raw);
  EXPECT_EQ(ParseArguments({"night", "--visibility=3"}, kToday).options.visibilityMode, 3);

  // A width of 1000 is the widest chart allowed; 1001 is among the errors further down.
  const ParsedArguments chart = ParseArguments(
      {"chart", "--from", "5.3.1995", "--to", "7.3.1995", "--visibility", "2", "--width=1000", "--raw", "--secondary"},
      kToday);
  ASSERT_EQ(chart.error, "");
  EXPECT_TRUE(chart.options.secondaryMinima);
  EXPECT_EQ(chart.options.last, astro::DayFromDate(7, 3, 1995));
  EXPECT_EQ(chart.options.visibilityMode, 2);
  EXPECT_EQ(chart.options.chartWidth, 1000);
  EXPECT_TRUE(chart.options.raw);
  // --svg is parsed apart from the chart above because it excludes --width and --raw; --zone goes
  // with it.
  EXPECT_TRUE(ParseArguments({"chart", "--svg", "--zone", "UTC"}, kToday).options.svg);

  // The name may follow the options. 45 belongs to --altitude and is not taken for the name; it
  // also lies just within the range, as 45.5 is an error.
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
  // The argument splits at its first equals sign only, so a file name may hold another one.
  EXPECT_EQ(night.options.catalogPath, "my=1.dat");
  EXPECT_EQ(night.options.first, astro::DayFromDate(5, 3, 1995));
  EXPECT_EQ(night.options.last, astro::DayFromDate(5, 4, 1995));
  EXPECT_EQ(night.options.minAltitude, -12.5);
  EXPECT_EQ(night.options.columnMode, 0);
  // Help is given although star lacks its NAME, which is an error otherwise.
  EXPECT_EQ(ParseArguments({"star", "-h"}, kToday).options.command, Command::kHelp);

  // Year-month-day is as strict as day.month.year: the day must exist, in a year of four digits,
  // with two-digit months and days.
  const struct {
    const char* date;
    bool valid;
  } dates[] = {{"2027-01-05", true},   {"2028-02-29", true},  {"2027-02-29", false}, {"2027-13-01", false},
               {"2027-00-10", false},  {"2027-1-5", false},   {"27-01-05", false},   {"0095-03-05", false},
               {"2027-01-05x", false}, {"2027/01/05", false}, {"2027-01-+5", false}, {"12027-01-05", false}};
  // 2028 is a leap year and 2027 is not, so 29 February passes in one and fails in the other.
  // 2027-01-+5 has the right length, but a sign is no digit; 0095 has four digits and is still
  // refused as a year.
  for (const auto& d : dates) {
    const ParsedArguments parsed = ParseArguments({"night", "--from", d.date}, kToday);
    EXPECT_EQ(parsed.error.empty(), d.valid) << d.date << ": " << parsed.error;
  }
}

TEST(Arguments, FromAfterToNamesBoth) {
  // The message repeats each date as typed, 2026-12-21 in its own form. When --from is missing,
  // its default takes part in the check like a given date, and the message spells it out because
  // the user never typed it.
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"night", "--from", "2.1.2027", "--to", "1.1.2027"}, "--from '2.1.2027' lies after --to '1.1.2027'"},
      {{"star", "x", "--to=2026-12-21"}, "--from (today, 22.12.2026) lies after --to '2026-12-21'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseArguments(c.arguments, kToday).error, c.error);
  // A range may begin and end on the same day. The two dates are compared as days and not as text,
  // so 1.1.2027 equals 2027-01-01.
  EXPECT_EQ(ParseArguments({"night", "--from", "1.1.2027", "--to", "2027-01-01"}, kToday).error, "");
  EXPECT_EQ(ParseArguments({"star", "x", "--to", "22.12.2026"}, kToday).error, "");
}

TEST(Arguments, ErrorsNameTheOffendingArgument) {
  // Here named is a part that the message must contain, often just the argument. An option of
  // another command is answered with a command it belongs to, while names gets a plain refusal. A
  // switch with an equals sign is an error even when nothing follows it, as in --raw=. The text
  // nan needs its own case: a number reader may accept it, and as it is neither below nor above a
  // limit, a range check can miss it.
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
      {{"night", "--visibility", "4"}, "--visibility '4': give 0, 1, 2 or 3"},
      {{"night", "--visibility", "-1"}, "--visibility '-1'"},
      {{"night", "--secondary=yes"}, "--secondary takes no value"},
      {{"star", "BETA Per", "--secondary"}, "--secondary belongs to night, not to star"},
      {{"names", "--secondary"}, "--secondary does not go with names"},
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
      {{"night", "--version=1"}, "--version takes no value"},
      {{"names", "--from", "1.1.2027"}, "--from does not go with names"},
      {{"names", "--raw"}, "--raw does not go with names"},
      {{"names", "BETA Per"}, "unexpected argument 'BETA Per'"},
      {{"chart", "--columns", "1"}, "--columns belongs to night, not to chart"},
      {{"chart", "--all"}, "--all belongs to star, not to chart"},
      {{"night", "--width", "100"}, "--width belongs to chart, not to night"},
      {{"star", "x", "--svg"}, "--svg belongs to chart, not to star"},
      {{"names", "--width=90"}, "--width does not go with names"},
      {{"chart", "--width", "79"}, "--width '79': give a number of columns from 80 to 1000"},
      {{"chart", "--width", "1001"}, "--width '1001'"},
      {{"chart", "--width", "100.5"}, "--width '100.5'"},
      {{"chart", "--width="}, "--width ''"},
      {{"chart", "--svg=yes"}, "--svg takes no value"},
      {{"chart", "--svg", "--raw"}, "--raw does not go with --svg"},
      {{"chart", "--width", "80", "--svg"}, "--width does not go with --svg"},
      {{"chart", "NAME"}, "unexpected argument 'NAME'"},
  };
  for (const auto& c : cases) {
    // Brackets keep the arguments apart in a failure message and make an empty one visible: night,
    // --catalog and an empty text read [night][--catalog][].
    std::string joined;
    for (const std::string& a : c.arguments) joined += "[" + a + "]";
    const ParsedArguments parsed = ParseArguments(c.arguments, kToday);
    EXPECT_NE(parsed.error.find(c.named), std::string::npos) << joined << " gave: " << parsed.error;
  }
}

// The sky's options, as one line of a table: what was given of each, "-" for nothing.
std::string Given(const BatchOptions& options) {
  // The order is model, site, zone, twilight, epochs and settings file, with blanks between, so a
  // value that lands in the wrong field shows up in the wrong place. The Moon distance is left
  // out; it has its own test.
  const SkyOptions& sky = options.sky;
  // to_string writes six decimals, which is why the table expects 49.500000. An optional without a
  // value gives a dash, so a given 0 is told from nothing given.
  auto number = [](const std::optional<double>& value) { return value ? std::to_string(*value) : std::string("-"); };
  std::string text = sky.model ? std::string(settings::SkyModelName(*sky.model)) : "-";
  text += sky.site ? " " + std::to_string(sky.site->latitudeDegrees) + "," +
                         std::to_string(sky.site->longitudeDegrees) + "," + std::to_string(sky.site->heightMetres)
                   : " -";
  text += " " + (sky.zone ? sky.zone->Name() : "-") + " " + number(sky.twilightDegrees) + " " +
          (sky.epochs ? std::string(settings::EpochScaleName(*sky.epochs)) : "-");
  // configPath is shown only when a file was named; for the two other kinds a fixed word stands in
  // its place.
  text += options.config == ConfigFile::kUsers  ? " users"
          : options.config == ConfigFile::kNone ? " none"
                                                : " " + options.configPath;
  return text;
}

TEST(Arguments, TheSkysOptions) {
  // The limits themselves are accepted: latitude 90, longitude 180, heights -500 and 9000. Without
  // a height the site lies at 0 metres, and blanks round the numbers are ignored. The word none
  // means no settings file, so a file of that name has to be given as ./none.
  const struct {
    std::vector<std::string> arguments;
    const char* given;
  } cases[] = {
      {{"night"}, "- - - - - users"},
      {{"night", "--sky", "true"}, "true - - - - users"},
      {{"star", "x", "--sky=classic"}, "classic - - - - users"},
      {{"night", "--site", "49.5,15"}, "- 49.500000,15.000000,0.000000 - - - users"},
      {{"night", "--site=-33.93,18.5,1798.5"}, "- -33.930000,18.500000,1798.500000 - - - users"},
      {{"night", "--site", " -90 , 180 , -500"}, "- -90.000000,180.000000,-500.000000 - - - users"},
      {{"night", "--site", "90,-180,9000"}, "- 90.000000,-180.000000,9000.000000 - - - users"},
      {{"star", "x", "--zone", "America/New_York"}, "- - America/New_York - - users"},
      {{"night", "--zone=-05:30"}, "- - -05:30 - - users"},
      {{"night", "--zone", "UTC", "--twilight", "-18"}, "- - UTC -18.000000 - users"},
      {{"night", "--twilight=0"}, "- - - 0.000000 - users"},
      {{"night", "--twilight", "-6.5", "--epochs", "bjd"}, "- - - -6.500000 bjd users"},
      {{"star", "x", "--epochs=jd"}, "- - - - jd users"},
      {{"night", "--sky", "true", "--zone", "Europe/Prague", "--epochs", "hjd"}, "true - Europe/Prague - hjd users"},
      {{"night", "--config", "my.toml"}, "- - - - - my.toml"},
      {{"star", "x", "--config=none"}, "- - - - - none"},
      {{"night", "--config", "none", "--config", "./none"}, "- - - - - ./none"},
      // The last of an option given twice counts, --sky too.
      {{"night", "--sky", "classic", "--sky", "true", "--zone", "UTC"}, "true - UTC - - users"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += "[" + a + "]";
    const ParsedArguments parsed = ParseArguments(c.arguments, kToday);
    // An error in one row ends the whole test, so the rows after it are not tried.
    ASSERT_EQ(parsed.error, "") << joined;
    EXPECT_EQ(Given(parsed.options), c.given) << joined;
  }
}

TEST(Arguments, BadSkyValuesNameTheArgument) {
  // These messages are compared whole. Several values lie just past a limit, such as 180.01 and
  // 9001, so a limit moved a little shows. Words are case-sensitive: True and HJD are refused. The
  // clash with --sky classic cannot be judged until all arguments are read, since classic may come
  // before or after the other option; with --twilight and --site both given, the first on the line
  // is named.
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"night", "--sky", "True"}, "--sky 'True': give classic or true"},
      {{"night", "--sky"}, "--sky needs a value"},
      {{"night", "--site", "90.5,15"}, "--site '90.5,15': the latitude lies beyond 90 degrees north or south"},
      {{"night", "--site", "-91,15"}, "--site '-91,15': the latitude lies beyond 90 degrees north or south"},
      {{"night", "--site", "49.5,180.01"}, "--site '49.5,180.01': the longitude lies beyond 180 degrees east or west"},
      {{"night", "--site", "49.5,15,-501"}, "--site '49.5,15,-501': the height lies below -500 or above 9000 metres"},
      {{"night", "--site=49.5,15,9001"}, "--site '49.5,15,9001': the height lies below -500 or above 9000 metres"},
      {{"night", "--site", "49.5"}, "--site '49.5': give LAT,LON or LAT,LON,HEIGHT (degrees north and east, metres)"},
      {{"night", "--site", "49.5,15,0,1"},
       "--site '49.5,15,0,1': give LAT,LON or LAT,LON,HEIGHT (degrees north and east, metres)"},
      {{"night", "--site", "49.5N,15E"},
       "--site '49.5N,15E': give LAT,LON or LAT,LON,HEIGHT (degrees north and east, metres)"},
      {{"night", "--site", "49.5,,15"},
       "--site '49.5,,15': give LAT,LON or LAT,LON,HEIGHT (degrees north and east, metres)"},
      {{"night", "--site", ""}, "--site '': give LAT,LON or LAT,LON,HEIGHT (degrees north and east, metres)"},
      {{"night", "--zone", "Europe/Nowhere"},
       "--zone 'Europe/Nowhere': not a time zone (an IANA name such as Europe/Prague, UTC, or +HH:MM)"},
      {{"night", "--zone", "+1:00"},
       "--zone '+1:00': not a time zone (an IANA name such as Europe/Prague, UTC, or +HH:MM)"},
      {{"night", "--twilight", "0.5"}, "--twilight '0.5': give degrees from -18 to 0"},
      {{"night", "--twilight", "-18.5"}, "--twilight '-18.5': give degrees from -18 to 0"},
      {{"night", "--twilight", "civil"}, "--twilight 'civil': give degrees from -18 to 0"},
      {{"night", "--epochs", "HJD"}, "--epochs 'HJD': give jd, hjd or bjd"},
      {{"night", "--config", ""}, "--config needs a file name, or none"},
      {{"star", "x", "--config="}, "--config needs a file name, or none"},
      // --sky classic and an option that implies the true sky, in either order.
      {{"night", "--sky", "classic", "--zone", "UTC"}, "--sky classic cannot go with --zone, which implies --sky true"},
      {{"star", "x", "--twilight", "-6", "--sky=classic", "--site", "0,0"},
       "--sky classic cannot go with --twilight, which implies --sky true"},
      {{"night", "--epochs", "jd", "--sky", "classic"},
       "--sky classic cannot go with --epochs, which implies --sky true"},
      {{"night", "--site=1,2", "--sky", "classic"}, "--sky classic cannot go with --site, which implies --sky true"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += "[" + a + "]";
    EXPECT_EQ(ParseArguments(c.arguments, kToday).error, c.error) << joined;
  }
}

TEST(Arguments, TheMoonDistance) {
  // Both ends count: 0 and 180 are valid, -1 and 180.5 are not. The degrees are optional so that
  // 0, a distance given, differs from no option at all. --sky classic refuses the option, while
  // --sky true may stand beside it.
  const struct {
    std::vector<std::string> arguments;
    std::optional<double> degrees;
    const char* error;
  } cases[] = {
      {{"night"}, std::nullopt, ""},
      {{"night", "--moon-distance", "25"}, 25, ""},
      {{"night", "--moon-distance=0"}, 0, ""},
      {{"night", "--moon-distance", "180", "--sky", "true"}, 180, ""},
      {{"night", "--moon-distance", "12.5", "--moon-distance", "40"}, 40, ""},
      {{"night", "--moon-distance", "-1"}, std::nullopt, "--moon-distance '-1': give degrees from 0 to 180"},
      {{"night", "--moon-distance", "180.5"}, std::nullopt, "--moon-distance '180.5': give degrees from 0 to 180"},
      {{"night", "--moon-distance", "30deg"}, std::nullopt, "--moon-distance '30deg': give degrees from 0 to 180"},
      {{"night", "--moon-distance"}, std::nullopt, "--moon-distance needs a value"},
      {{"star", "x", "--moon-distance", "20"}, std::nullopt, "--moon-distance belongs to night, not to star"},
      {{"chart", "--moon-distance", "20"}, 20, ""},
      {{"chart", "--sky", "classic", "--moon-distance", "20"},
       std::nullopt,
       "--sky classic cannot go with --moon-distance, which implies --sky true"},
      {{"names", "--moon-distance", "20"}, std::nullopt, "--moon-distance does not go with names"},
      {{"night", "--sky", "classic", "--moon-distance", "20"},
       std::nullopt,
       "--sky classic cannot go with --moon-distance, which implies --sky true"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += "[" + a + "]";
    const ParsedArguments parsed = ParseArguments(c.arguments, kToday);
    EXPECT_EQ(parsed.error, c.error) << joined;
    // An empty text starts with its closing zero, so this picks the rows expected to parse. In the
    // error rows degrees is a filler and is not compared.
    if (*c.error == 0) {
      EXPECT_EQ(parsed.options.sky.moonDistanceDegrees, c.degrees) << joined;
    }
  }
  // It chooses the true sky, 0 too, over a classic sky of the file.
  EXPECT_EQ(SkyInEffect(ParseArguments({"night", "--moon-distance", "0"}, kToday).options.sky, {}).model,
            settings::SkyModel::kTrue);
}

TEST(Arguments, TheSkyInEffect) {
  // The file holds a true sky's values under the classic sky, as one who has tried the true
  // sky and gone back does.
  settings::SkySetting file;
  // Each value differs from the defaults checked at the end (49.5,15,0, +01:00, -12 and hjd), so a
  // field not taken from the file would show.
  file.site = {50.1, 14.4, 300};
  file.zone = *sky::ParseZone("Europe/Prague");
  file.twilightDegrees = -15;
  file.epochs = sky::EpochScale::kBjd;
  // Each option replaces its own value and leaves the others to the file; a site, zone, twilight
  // or epochs also turns the sky true. A site is replaced as a whole: -33.9,18.5 without a height
  // gives 0 metres and does not keep the file's 300.
  const struct {
    std::vector<std::string> arguments;
    const char* sky;
  } cases[] = {
      {{"night"}, "classic 50.1,14.4,300 Europe/Prague -15 bjd"},
      {{"night", "--sky", "true"}, "true 50.1,14.4,300 Europe/Prague -15 bjd"},
      {{"night", "--zone", "UTC"}, "true 50.1,14.4,300 UTC -15 bjd"},
      {{"night", "--site", "-33.9,18.5"}, "true -33.9,18.5,0 Europe/Prague -15 bjd"},
      {{"night", "--twilight", "-18"}, "true 50.1,14.4,300 Europe/Prague -18 bjd"},
      {{"night", "--epochs", "jd"}, "true 50.1,14.4,300 Europe/Prague -15 jd"},
  };
  // A stream writes 50.1 as it stands where to_string would write 50.100000, so the expected texts
  // here are shorter than those of Given.
  auto text = [](const settings::SkySetting& sky) {
    std::ostringstream out;
    out << settings::SkyModelName(sky.model) << " " << sky.site.latitudeDegrees << "," << sky.site.longitudeDegrees
        << "," << sky.site.heightMetres << " " << sky.zone.Name() << " " << sky.twilightDegrees << " "
        << settings::EpochScaleName(sky.epochs);
    return out.str();
  };
  for (const auto& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.arguments, kToday);
    ASSERT_EQ(parsed.error, "");
    // The last argument is enough to label a failure, as it tells the rows apart.
    EXPECT_EQ(text(SkyInEffect(parsed.options.sky, file)), c.sky) << c.arguments.back();
  }
  // A true sky in the file stays true, or turns classic by the option.
  file.model = settings::SkyModel::kTrue;
  EXPECT_EQ(SkyInEffect(ParseArguments({"night"}, kToday).options.sky, file).model, settings::SkyModel::kTrue);
  // An explicit classic must win over the file's true sky; otherwise the true sky could not be
  // left for a single run.
  EXPECT_EQ(SkyInEffect(ParseArguments({"night", "--sky", "classic"}, kToday).options.sky, file).model,
            settings::SkyModel::kClassic);
  // Without a file, the true sky's defaults are the classic sky's own place and clock.
  EXPECT_EQ(text(SkyInEffect(ParseArguments({"night", "--sky", "true"}, kToday).options.sky, {})),
            "true 49.5,15,0 +01:00 -12 hjd");
}

}  // namespace
}  // namespace nokturn::cli
