/*
 * Turns the batch tool's argument list into a BatchOptions plus an error text, and holds the texts
 * for usage and version. ReadArguments picks the command, walks the options from left to right,
 * and then checks how they go together; the first fault ends it. Dates left out stay open until
 * ApplyToday gets the current day, because that day can depend on the time zone, which SkyInEffect
 * settles from the options and the settings file. A caller without that need uses ParseArguments,
 * which runs both halves.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "astro/calendar.h"
#include "astro/date_text.h"
#include "astro/decimal_text.h"
#include "settings/settings_file.h"

namespace nokturn::cli {

namespace {

// The parser takes its options from here; a new one needs its row, its line in the usage text,
// its entry in both manual pages and its case in the shell completion.
constexpr Option kOptions[] = {
    {"--catalog", true},
    {"--from", true},
    {"--to", true},
    {"--altitude", true},
    {"--visibility", true},
    {"--columns", true},
    {"--all", false},
    {"--raw", false},
    {"--sky", true},
    {"--site", true},
    {"--zone", true},
    {"--twilight", true},
    {"--epochs", true},
    {"--config", true},
    {"--help", false},
    {"-h", false},
    {"--version", false},
    {"--secondary", false},
    {"--moon-distance", true},
    {"--format", true},
    {"--sort", true},
    // chart's own.
    {"--width", true},
    {"--svg", false},
    // import's own (import_command.h).
    {"--dec-min", true},
    {"--dec-max", true},
    {"--mag-max", true},
    {"--depth-min", true},
    {"--type", true},
    {"--uncertain", false},
    {"--scale", true},
};
// ReadArguments compares the command word with literals of its own, not with this list, so a name
// added here is accepted only once it has a branch there too.
constexpr std::string_view kCommands[] = {"night", "star", "names", "import", "chart"};

// The match is exact and case-sensitive, so "CSV" gives nothing; the caller turns nothing into the
// error that lists the valid names.
std::optional<ReportFormat> ReportFormatNamed(std::string_view name) {
  if (name == "text") return ReportFormat::kText;
  if (name == "csv") return ReportFormat::kCsv;
  if (name == "json") return ReportFormat::kJson;
  if (name == "ics") return ReportFormat::kIcs;
  return std::nullopt;
}

// A linear search for the exact name, so a shortened form such as --cat is not found. The pointer
// leads into the static table and stays valid for the whole run. Null covers both an unknown
// option and a plain argument; ReadArguments tells these apart later by the leading dash.
const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// ApplyToday adds this to the first day of a star report when --to is left out.
constexpr double kStarReportDays = 28;
// The bounds of --width. The error message in ReadArguments and the usage text spell out 80 and
// 1000 by hand, so a change here has to be repeated there.
constexpr int kFewestChartColumns = 80;
constexpr int kMostChartColumns = 1000;
// Used with both signs, so the limit runs from -45 to 45 degrees, both ends included.
constexpr double kMaxAltitude = 45;

// A whole number from 0 to `max`, written with digits only, at most `longest` of them.
std::optional<int> SmallNumber(std::string_view text, int max, std::size_t longest = 3) {
  // The length test comes before the loop and keeps the sum small: with at most 4 digits the value
  // cannot pass 9999, so the int cannot overflow. Leading zeros count towards the length, so with
  // 3 digits allowed "002" is read as 2 and "0002" is refused.
  if (text.empty() || text.size() > longest) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    // A sign, a blank or a decimal point ends here too, so "+2" and "2.0" are not numbers for this
    // function.
    if (c < '0' || c > '9') return std::nullopt;
    // "120" builds up as 1, then 12, then 120.
    value = value * 10 + (c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// True for an empty text as well; DateArgument calls it on pieces whose length is already fixed.
bool Digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A date as day.month.year or as year-month-day (2027-01-05), checked as the date dialog checks a
// typed date.
std::optional<astro::DayValue> DateArgument(std::string_view text) {
  std::string date(text);
  // The size is tested first, which keeps the indexes 4 and 7 in range. Only the full
  // ten-character form is recognised: "2027-1-5" is not rearranged and goes to the date check as
  // it was typed.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-' && Digits(text.substr(0, 4)) && Digits(text.substr(5, 2)) &&
      Digits(text.substr(8, 2))) {
    // "2027-01-05" becomes "05.01.2027". Whether the month and the day exist is left to
    // CheckDateText, so both ways of writing a date meet the same rules.
    date = std::string(text.substr(8, 2)) + "." + std::string(text.substr(5, 2)) + "." + std::string(text.substr(0, 4));
  }
  const astro::DateCheck check = astro::CheckDateText(date);
  if (!check.valid) return std::nullopt;
  return check.dayValue;
}

// LAT,LON or LAT,LON,HEIGHT in degrees and metres, blanks allowed around each number; nothing,
// with the reason in `why`, when the text is not one or a number is out of its range.
std::optional<sky::Site> SiteArgument(std::string_view text, std::string& why) {
  // Collects the numbers first and judges their count afterwards, so one message covers an
  // unreadable number, too few numbers and too many.
  std::vector<double> numbers;
  bool readable = true;
  // One round per part between commas; it ends after the part with no comma behind it or at the
  // first part that is not a number. "50.1, 14.4" gives the parts "50.1" and " 14.4", the second
  // of which loses its blank before it is read.
  for (std::size_t start = 0; readable;) {
    const std::size_t comma = text.find(',', start);
    std::string_view part =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    const std::optional<double> number = astro::ParseDecimal(part);
    readable = number.has_value();
    if (readable) numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    // After a comma at the very end, start equals the length of the text. substr still accepts
    // that position and gives an empty part, so the trailing comma is not silently dropped.
    start = comma + 1;
  }
  if (!readable || numbers.size() < 2 || numbers.size() > 3) {
    why = "give LAT,LON or LAT,LON,HEIGHT (degrees north and east, metres)";
    return std::nullopt;
  }
  // The order is latitude, longitude, height; a height left out counts as 0 metres.
  const sky::Site site{numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : 0};
  // The limits themselves are allowed. The checks run in the order of the numbers, so when several
  // are out of range the reason names the first. The figures in the messages are written by hand
  // beside the settings constants.
  if (std::abs(site.latitudeDegrees) > settings::kMaxLatitudeDegrees) {
    why = "the latitude lies beyond 90 degrees north or south";
  } else if (std::abs(site.longitudeDegrees) > settings::kMaxLongitudeDegrees) {
    why = "the longitude lies beyond 180 degrees east or west";
  } else if (site.heightMetres < settings::kLowestHeightMetres || site.heightMetres > settings::kHighestHeightMetres) {
    why = "the height lies below -500 or above 9000 metres";
  } else {
    return site;
  }
  return std::nullopt;
}

// Writes a day value in the day.month.year form; ApplyToday needs it to show a date that nobody
// typed. The casts give std::to_string one definite overload whatever the types of the date's
// fields are.
std::string DateName(astro::DayValue day) {
  const astro::CivilDate date = astro::DateFromDay(day);
  std::string text = std::to_string(static_cast<int>(date.day)) + "." + std::to_string(static_cast<int>(date.month)) +
                     "." + std::to_string(static_cast<long long>(date.year));
  astro::NormaliseDateText(text);
  return text;
}

}  // namespace

// The span refers to a static array, so a caller may keep it.
std::span<const Option> Options() { return kOptions; }

std::span<const std::string_view> Commands() { return kCommands; }

// On failure the options are filled in only as far as the reading got, and with no command word
// the command is still the default kHelp. Callers therefore have to look at the error before they
// look at the command.
ParsedArguments ReadArguments(const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  BatchOptions& options = parsed.options;
  // Captures the result by reference but returns a copy of it, which lets every check below leave
  // the function in one statement with the error set.
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  // --help and --version win wherever they stand, the first of them.
  for (const std::string& argument : arguments) {
    // This pass looks at all arguments before the command is known, values included: "night --from
    // --help" shows the help instead of complaining about a date. "--help=x" is no match here;
    // after a command it ends below as an option that takes no value.
    if (argument == "--help" || argument == "-h" || argument == "--version") {
      options.command = argument == "--version" ? Command::kVersion : Command::kHelp;
      return parsed;
    }
  }
  if (arguments.empty()) return fail("missing command: night, star, chart, names or import");
  // import has its own grammar with a file argument, so the whole list, the command word included,
  // goes to its parser and none of the checks below apply.
  if (arguments[0] == "import") {
    options.command = Command::kImport;
    parsed.error = ParseImportArguments(arguments, options.import);
    return parsed;
  }
  if (arguments[0] == "night") {
    options.command = Command::kNight;
  } else if (arguments[0] == "star") {
    options.command = Command::kStar;
  } else if (arguments[0] == "chart") {
    options.command = Command::kChart;
  } else if (arguments[0] == "names") {
    options.command = Command::kNames;
  } else {
    return fail("unknown command " + Quoted(arguments[0]) + " (night, star, chart, names or import)");
  }
  const bool star = options.command == Command::kStar;
  const bool names = options.command == Command::kNames;
  const bool chart = options.command == Command::kChart;

  // Optional rather than plain text, so that an empty value, as in "--from=", still reaches the
  // date check instead of passing for an option left out.
  std::optional<std::string> fromText;
  std::optional<std::string> toText;
  // Kept apart from options.starName because an empty argument also counts as the name; a second
  // one is then refused.
  bool haveName = false;
  // The default column mode is a valid choice as well, so the value alone cannot show whether
  // --columns was given. The same holds for the width below.
  bool columnsGiven = false;
  bool widthGiven = false;
  std::string trueSkyOption;  // the first option given that implies the true sky
  // Index 0 is the command word, already dealt with.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    // --option=value as well as --option value.
    std::string argument = arguments[i];
    std::optional<std::string> attached;
    // The split is at the first equals sign, so "--catalog=a=b" gives the value "a=b". Arguments
    // without two leading dashes stay whole, which leaves an equals sign in a star's name alone.
    if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
      attached = argument.substr(equals + 1);
      argument.resize(equals);
    }
    const Option* option = FindOption(argument);
    const bool takesValue = option != nullptr && option->takesValue;
    // Has to come before the next check, which takes what is left, an option that is not in the
    // table: "--raw=1" is told that it takes no value, "--foo=1" that it is unknown.
    if (attached && option != nullptr && !takesValue) return fail(argument + " takes no value");
    if (attached && !takesValue) return fail("unknown option " + Quoted(arguments[i]));
    // Only known options are refused here; an unknown one goes on to the end of the chain and is
    // reported as unknown.
    if (names && option != nullptr && argument != "--catalog") return fail(argument + " does not go with names");
    // The table lists import's options as well, so without this check they would pass as known and
    // end in a misleading message about an unknown option.
    if (IsImportOption(argument)) return fail(argument + " belongs to import, not to " + arguments[0]);
    // Makes sure that there is a next argument before the line below steps onto it.
    if (takesValue && !attached && i + 1 == arguments.size()) return fail(argument + " needs a value");
    // The next argument is taken whatever it looks like, because a negative number such as
    // "--altitude -5" begins with a dash. Advancing i here keeps the loop from reading the value
    // again as an argument of its own.
    const std::string value = attached ? *attached : takesValue ? arguments[++i] : std::string();
    if ((argument == "--visibility" || argument == "--columns" || argument == "--secondary" ||
         argument == "--moon-distance") &&
        star) {
      return fail(argument + " belongs to night, not to star");
    }
    if (argument == "--all" && !star) return fail("--all belongs to star, not to " + arguments[0]);
    if (argument == "--columns" && chart) return fail("--columns belongs to night, not to chart");
    if ((argument == "--width" || argument == "--svg") && !chart) {
      return fail(argument + " belongs to chart, not to " + arguments[0]);
    }
    if (argument == "--sort" && options.command != Command::kNight) {
      return fail("--sort belongs to night, not to " + arguments[0]);
    }
    if (argument == "--format" && chart) return fail("--format belongs to night and star, not to chart");
    // Remembers the option's name for the message about --sky classic. The conflict is judged
    // after the loop, so it does not matter which of the two comes first on the command line.
    if (trueSkyOption.empty() && (argument == "--site" || argument == "--zone" || argument == "--twilight" ||
                                  argument == "--epochs" || argument == "--moon-distance")) {
      trueSkyOption = argument;
    }
    // Each branch overwrites what an earlier use of the same option stored, so for a repeated
    // option the last value holds.
    if (argument == "--catalog") {
      if (value.empty()) return fail("--catalog needs a file name");
      options.catalogPath = value;
    } else if (argument == "--from") {
      fromText = value;
    } else if (argument == "--to") {
      toText = value;
    } else if (argument == "--altitude") {
      const std::optional<double> altitude = astro::ParseDecimal(value);
      // The missing value is tested first, since the comparisons read through the optional.
      if (!altitude || *altitude < -kMaxAltitude || *altitude > kMaxAltitude) {
        return fail("--altitude " + Quoted(value) + ": give a decimal number from -45 to 45");
      }
      options.minAltitude = *altitude;
    } else if (argument == "--visibility") {
      const std::optional<int> mode = SmallNumber(value, 3);
      if (!mode) return fail("--visibility " + Quoted(value) + ": give 0, 1, 2 or 3");
      options.visibilityMode = static_cast<std::uint8_t>(*mode);
    } else if (argument == "--columns") {
      const std::optional<int> mode = SmallNumber(value, 3);
      if (!mode) return fail("--columns " + Quoted(value) + ": give 0, 1, 2 or 3");
      options.columnMode = static_cast<std::uint16_t>(*mode);
      columnsGiven = true;
    } else if (argument == "--sky") {
      // The result is stored before it is tested; an unreadable value leaves the optional empty,
      // but the error returned next keeps it from being used.
      options.sky.model = settings::ParseSkyModel(value);
      if (!options.sky.model) return fail("--sky " + Quoted(value) + ": give classic or true");
    } else if (argument == "--site") {
      std::string why;
      // SiteArgument fills in the reason whenever it returns nothing, so the message below is
      // complete.
      options.sky.site = SiteArgument(value, why);
      if (!options.sky.site) return fail("--site " + Quoted(value) + ": " + why);
    } else if (argument == "--zone") {
      options.sky.zone = sky::ParseZone(value);
      if (!options.sky.zone) {
        return fail("--zone " + Quoted(value) +
                    ": not a time zone (an IANA name such as Europe/Prague, UTC, or +HH:MM)");
      }
    } else if (argument == "--twilight") {
      options.sky.twilightDegrees = astro::ParseDecimal(value);
      if (!options.sky.twilightDegrees || *options.sky.twilightDegrees < settings::kLowestTwilightDegrees ||
          *options.sky.twilightDegrees > settings::kHighestTwilightDegrees) {
        return fail("--twilight " + Quoted(value) + ": give degrees from -18 to 0");
      }
    } else if (argument == "--epochs") {
      options.sky.epochs = settings::ParseEpochScale(value);
      if (!options.sky.epochs) return fail("--epochs " + Quoted(value) + ": give jd, hjd or bjd");
    } else if (argument == "--moon-distance") {
      options.sky.moonDistanceDegrees = astro::ParseDecimal(value);
      // 0 is a real choice, not the same as leaving the option out: it overrides the distance from
      // the settings file and still implies the true sky.
      if (!options.sky.moonDistanceDegrees || *options.sky.moonDistanceDegrees < 0 ||
          *options.sky.moonDistanceDegrees > settings::kMaxMoonDistanceDegrees) {
        return fail("--moon-distance " + Quoted(value) + ": give degrees from 0 to 180");
      }
    } else if (argument == "--config") {
      if (value.empty()) return fail("--config needs a file name, or none");
      // The bare word none is reserved; a file of that name in the current directory can be given
      // as ./none.
      options.config = value == "none" ? ConfigFile::kNone : ConfigFile::kNamed;
      options.configPath = value == "none" ? std::string() : value;
    } else if (argument == "--format") {
      const std::optional<ReportFormat> format = ReportFormatNamed(value);
      if (!format) return fail("--format " + Quoted(value) + ": give text, csv, json or ics");
      options.format = *format;
    } else if (argument == "--sort") {
      if (value != "catalog" && value != "time") return fail("--sort " + Quoted(value) + ": give catalog or time");
      options.timeOrder = value == "time";
    } else if (argument == "--all") {
      options.allMinima = true;
    } else if (argument == "--secondary") {
      options.secondaryMinima = true;
    } else if (argument == "--raw") {
      options.raw = true;
    } else if (argument == "--width") {
      // Four digits are allowed here because the upper bound has four; the function's usual three
      // would refuse 1000. The lower bound is checked on the next line, since SmallNumber knows
      // only an upper one.
      const std::optional<int> width = SmallNumber(value, kMostChartColumns, 4);
      if (!width || *width < kFewestChartColumns) {
        return fail("--width " + Quoted(value) + ": give a number of columns from 80 to 1000");
      }
      options.chartWidth = *width;
      widthGiven = true;
    } else if (argument == "--svg") {
      options.svg = true;
    } else if (argument.starts_with("-") && argument != "-") {
      // A single dash is no option and can be a star's name; anything longer that starts with a
      // dash and matched no branch ends here.
      return fail("unknown option " + Quoted(argument));
    } else if (star && !haveName) {
      // The name is one argument, so a name with a blank needs quotes in the shell: in "star RZ
      // Cas" the word Cas is a second argument and is refused below.
      options.starName = argument;
      haveName = true;
    } else {
      // night, chart and names take no plain arguments, and star takes one.
      return fail("unexpected argument " + Quoted(argument));
    }
  }
  if (star && !haveName) return fail("star needs the NAME of a star");
  // The text's own layout has no say in the exports.
  if (options.format != ReportFormat::kText && options.raw) return fail("--raw belongs to --format text");
  // Reached with columnsGiven set only for night, since star, chart and names have refused
  // --columns in the loop.
  if (options.format != ReportFormat::kText && columnsGiven) return fail("--columns belongs to --format text");
  if (options.svg && options.raw) return fail("--raw does not go with --svg: the picture is UTF-8");
  // An explicit --width 80 is refused too, although it equals the default, because the flag and
  // not the value is tested.
  if (options.svg && widthGiven) return fail("--width does not go with --svg");
  // Leaves before the date and sky checks; the loop let nothing but --catalog through, so there is
  // nothing for them to judge.
  if (names) {
    options.config = ConfigFile::kNone;  // a list of names needs no sky
    return parsed;
  }
  // An empty model does not compare equal to kClassic, so this concerns only a --sky classic that
  // was typed. A classic sky from the settings file gives way to the option instead, in
  // SkyInEffect.
  if (options.sky.model == settings::SkyModel::kClassic && !trueSkyOption.empty()) {
    return fail("--sky classic cannot go with " + trueSkyOption + ", which implies --sky true");
  }
  // Dates are read after the loop, so only the last --from is checked, and a conflict between
  // options is reported before a bad date.
  if (fromText) {
    const std::optional<astro::DayValue> first = DateArgument(*fromText);
    if (!first) return fail("--from " + Quoted(*fromText) + ": not a date (day.month.year or year-month-day)");
    options.first = *first;
    // The typed text is kept beside the day value: ApplyToday takes an empty text to mean that the
    // date was left out, and quotes it in its error.
    options.fromText = *fromText;
  }
  if (toText) {
    const std::optional<astro::DayValue> last = DateArgument(*toText);
    if (!last) return fail("--to " + Quoted(*toText) + ": not a date (day.month.year or year-month-day)");
    options.last = *last;
    options.toText = *toText;
  }
  return parsed;
}

// Fills the gaps in place and expects options that ReadArguments accepted. It leaves the two texts
// alone, so a second call with another day replaces the filled-in dates and keeps the typed ones.
std::string ApplyToday(BatchOptions& options, astro::DayValue today) {
  if (options.fromText.empty()) options.first = today;
  if (options.toText.empty()) {
    // first has to be settled before this line, since the default end counts from it. For star,
    // --from 5.3.2027 gives 2.4.2027; for night and chart the range is the single night of first.
    options.last = options.command == Command::kStar ? options.first + kStarReportDays : options.first;
  }
  // A filled-in end is never earlier than the start, so this can only be true when --to was typed,
  // and its text is there to quote. The start may be today's date, as in "--to" with a past day
  // alone; the message then spells that date out.
  if (options.first > options.last) {
    const std::string from =
        options.fromText.empty() ? "--from (today, " + DateName(today) + ")" : "--from " + Quoted(options.fromText);
    return from + " lies after --to " + Quoted(options.toText);
  }
  return {};
}

// A convenience for callers that know the day beforehand. help, version, import and names have no
// date range, so their dates keep the value 0.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments, astro::DayValue today) {
  ParsedArguments parsed = ReadArguments(arguments);
  const Command command = parsed.options.command;
  if (parsed.error.empty() && (command == Command::kNight || command == Command::kStar || command == Command::kChart)) {
    parsed.error = ApplyToday(parsed.options, today);
  }
  return parsed;
}

// Starts from the file's setting and overwrites just the parts given as options, so "--zone UTC"
// alone keeps the file's site, twilight and epoch scale.
settings::SkySetting SkyInEffect(const SkyOptions& options, const settings::SkySetting& fromFile) {
  settings::SkySetting sky = fromFile;
  if (options.site) sky.site = *options.site;
  if (options.zone) sky.zone = *options.zone;
  if (options.twilightDegrees) sky.twilightDegrees = *options.twilightDegrees;
  if (options.epochs) sky.epochs = *options.epochs;
  // Tests whether the options are present, not what they hold. The Moon distance counts here
  // although it is not part of the result; the caller reads it from the options itself.
  const bool trueValues =
      options.site || options.zone || options.twilightDegrees || options.epochs || options.moonDistanceDegrees;
  // With a file that says classic, "--zone UTC" gives the true sky; with a file that says true,
  // "--sky classic" gives the classic one. ReadArguments has already refused --sky classic
  // together with an option that implies the true sky.
  sky.model = options.model ? *options.model : trueValues ? settings::SkyModel::kTrue : fromFile.model;
  return sky;
}

// The adjacent literals form one string in static storage, so the view stays valid. The limits and
// defaults in it are typed out and do not follow the constants above or the defaults in
// BatchOptions; a change to one needs the other.
std::string_view UsageText() {
  return "Usage:\n"
         "  nokturn-report night [--catalog FILE] [--from DATE] [--to DATE] [--altitude DEG]\n"
         "                       [--visibility N] [--columns N] [--secondary] [--moon-distance DEG]\n"
         "                       [--sort catalog|time] [--raw] [--format text|csv|json|ics] [SKY]\n"
         "  nokturn-report star NAME [--catalog FILE] [--from DATE] [--to DATE] [--altitude DEG]\n"
         "                       [--all] [--raw] [--format text|csv|json|ics] [SKY]\n"
         "  nokturn-report chart [--catalog FILE] [--from DATE] [--to DATE] [--altitude DEG]\n"
         "                       [--visibility N] [--secondary] [--moon-distance DEG]\n"
         "                       [--width N | --svg] [--raw] [SKY]\n"
         "  nokturn-report names [--catalog FILE]\n"
         "  nokturn-report import gcvs FILE [--dec-min DEG] [--dec-max DEG] [--mag-max MAG]\n"
         "                       [--depth-min MAG] [--type TYPES] [--uncertain] [--scale jd|hjd|bjd]\n"
         "  nokturn-report --help | -h\n"
         "  nokturn-report --version\n"
         "\n"
         "night writes the one-night report of every night from --from to --to; star writes the\n"
         "minima of the star NAME from the midnight that opens --from to the one that opens --to.\n"
         "NAME is matched without regard to blanks and case, a Greek letter written as the GCVS\n"
         "abbreviates it or by its Latin name (bet Per, beta Per, alf1 Cap). names writes the\n"
         "names of the catalog's stars, one a line. chart draws the nights of night as timelines\n"
         "of their minima, one chart a night: text of --width columns, or an SVG picture.\n"
         "\n"
         "  --catalog FILE   the star catalog (default: katal.dat beside the program, else in the\n"
         "                   installed data directory)\n"
         "  --from DATE      the first night or day, day.month.year or year-month-day\n"
         "                   (5.3.2027, 2027-03-05; default: today, under the true sky the\n"
         "                   night in progress on the zone's clock)\n"
         "  --to DATE        the last one (default: --from for night, 28 days after it for star)\n"
         "  --altitude DEG   the lowest altitude at which a star counts as up, -45 to 45 (default 20)\n"
         "  --visibility N   0 every minimum in the dark, 1 those with the star up,\n"
         "                   2 those observable whole, 3 as 1 and those whose middle is not in\n"
         "                   the dark but whose beginning or end can be seen (default 1)\n"
         "  --columns N      0 none, 1 period and duration, 2 rise and set, 3 both (default 2)\n"
         "  --secondary      night, chart: the secondary minima too (default: the settings\n"
         "                   file's, else not)\n"
         "  --all            star: every minimum, not only those whose beginning or end can be seen\n"
         "  --sort ORDER     night: each night's minima in the catalog's order (catalog, the\n"
         "                   default) or by the time of their middle (time)\n"
         "  --raw            the report's own bytes (Kamenicky code page, CR LF line ends);\n"
         "                   without it UTF-8 with LF line ends\n"
         "  --format FORMAT  text (the report, the default), or its minima as data: csv\n"
         "                   (RFC 4180), json, or ics (an iCalendar, one event per minimum);\n"
         "                   UTF-8, with the same selection as the text and times to the second\n"
         "  --width N        chart: the width of the text in columns, 80 to 1000 (default 80)\n"
         "  --svg            chart: an SVG picture (UTF-8) instead of text\n"
         "  --help, -h       this text\n"
         "  --version        the version of nokturn-report\n"
         "\n"
         "The sky (SKY), for night, star and chart:\n"
         "  --sky classic|true      the sky (default: the settings file's, else classic)\n"
         "  --site LAT,LON[,HEIGHT] degrees north and east (south and west negative), metres;\n"
         "                          implies --sky true\n"
         "  --zone ZONE             IANA name, UTC, or +HH:MM / -HH:MM; implies --sky true\n"
         "  --twilight DEG          the Sun's altitude that ends twilight, -18 to 0;\n"
         "                          implies --sky true\n"
         "  --epochs jd|hjd|bjd     the catalog's epoch scale under the true sky;\n"
         "                          implies --sky true\n"
         "  --moon-distance DEG     night, chart: leave out the minima of stars closer than DEG\n"
         "                          to the Moon while it is up, 0 to 180; 0 lists them, those\n"
         "                          within 30 degrees marked M (default: the settings file's,\n"
         "                          else 0);\n"
         "                          implies --sky true\n"
         "  --config FILE           another settings file; --config none reads none\n"
         "The settings file is $XDG_CONFIG_HOME/nokturn/nokturn.toml, by default\n"
         "~/.config/nokturn/nokturn.toml; without one the sky is the classic one.\n"
         "\n"
         "import gcvs writes a catalog of the eclipsing binaries (types EA, EB, EW) of FILE, the GCVS\n"
         "main table in its fixed-width layout or as a tab-separated export with a header line of its\n"
         "field names, to standard output in the catalog's own bytes, 1000 stars at most:\n"
         "  --dec-min DEG    only stars at this declination (J2000) or north of it, -90 to 90\n"
         "  --dec-max DEG    only stars at this declination or south of it\n"
         "  --mag-max MAG    only stars at this magnitude at maximum or brighter\n"
         "  --depth-min MAG  only stars whose primary minimum is this many magnitudes deep or more\n"
         "  --type TYPES     only these types and their subtypes, separated by commas (EA,EW/KE)\n"
         "  --uncertain      also stars of uncertain type (EA:, EB:, EW:)\n"
         "  --scale SCALE    write the epochs' scale, jd, hjd or bjd, into every line\n"
         "                   (GCVS epochs are hjd, which the true sky takes when none is written)\n"
         "\n"
         "An option's value may also follow an equals sign: --from=2027-03-05.\n"
         "\n"
         "Exit status: 0 done, 1 the star is not in the catalog, 2 a usage or input error\n"
         "(also a settings file that cannot be read or holds a bad value).\n";
}

// NOKTURN_VERSION has to be a string literal, since the compiler joins it to its neighbours.
std::string_view VersionText() { return "nokturn-report " NOKTURN_VERSION "\n"; }

}  // namespace nokturn::cli
