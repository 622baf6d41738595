// The batch tool's command line:
//   nokturn-report night [--catalog FILE] [--from DATE] [--to DATE] [--altitude DEG]
//                        [--visibility N] [--columns N] [--secondary] [--moon-distance DEG]
//                        [--sort catalog|time] [--raw] [--format text|csv|json|ics] [SKY]
//   nokturn-report star NAME [--catalog FILE] [--from DATE] [--to DATE] [--altitude DEG] [--all] [--raw]
//                        [--format text|csv|json|ics] [SKY]
//   nokturn-report names [--catalog FILE]
//   nokturn-report import gcvs FILE [selection] (import_command.h)
//   nokturn-report --help | -h
//   nokturn-report --version
// with the sky's options SKY: [--sky classic|true] [--site LAT,LON[,HEIGHT]] [--zone ZONE]
// [--twilight DEG] [--epochs jd|hjd|bjd] [--config FILE|none], and for night [--moon-distance DEG].
// A value follows its option as the next argument or after "=" (--from=5.3.2027). A DATE is
// day.month.year or year-month-day (2027-03-05), checked as the date dialog checks a typed date.
// --from defaults to `today` (ApplyToday); --to to the same day for night and to 28 days after
// --from for star; --from after --to is an error. --raw and --columns shape the text alone, so
// they do not go with another --format. --site, --zone, --twilight, --epochs and --moon-distance
// each choose the true sky, so --sky classic with any of them is an error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astro/day_value.h"
#include "cli/import_command.h"
#include "settings/sky_setting.h"

namespace nokturn::cli {

enum class Command { kNight, kStar, kChart, kNames, kImport, kHelp, kVersion };

// --format: the report's text, or its minima as CSV, JSON or an iCalendar.
enum class ReportFormat { kText, kCsv, kJson, kIcs };

// An option of the batch tool and whether a value follows it.
struct Option {
  std::string_view name;
  bool takesValue;
};

// Every option the batch tool takes (those of one command only included), and its commands. The
// usage text, the manual pages and the shell completion name each of them.
std::span<const Option> Options();
std::span<const std::string_view> Commands();

// The sky's options as given; each one left out comes from the settings file.
struct SkyOptions {
  std::optional<settings::SkyModel> model;
  std::optional<sky::Site> site;
  std::optional<sky::Zone> zone;
  std::optional<double> twilightDegrees;
  std::optional<sky::EpochScale> epochs;
  std::optional<double> moonDistanceDegrees;  // night: the true sky's Moon, over the file's [reports]
};

// Which settings file is read: the user's own (settings_file.h), the one --config names, or none.
enum class ConfigFile { kUsers, kNamed, kNone };

struct BatchOptions {
  Command command = Command::kHelp;
  std::string starName;     // as typed (UTF-8)
  std::string catalogPath;  // empty: katal.dat beside the program
  astro::DayValue first = 0;
  astro::DayValue last = 0;
  std::string fromText;  // --from and --to as given; empty when left out
  std::string toText;
  double minAltitude = 20;
  std::uint8_t visibilityMode = 1;
  std::uint16_t columnMode = 2;
  bool allMinima = false;
  bool secondaryMinima = false;  // --secondary; without it the settings file's switch
  bool raw = false;
  ReportFormat format = ReportFormat::kText;
  bool timeOrder = false;  // --sort time
  int chartWidth = 80;     // chart: columns of the text
  bool svg = false;        // chart: an SVG picture instead of text
  SkyOptions sky;
  ConfigFile config = ConfigFile::kUsers;
  std::string configPath;  // for kNamed
  ImportOptions import;    // for kImport
};

struct ParsedArguments {
  BatchOptions options;
  std::string error;  // empty when the arguments are usable; else what is wrong, naming the argument
};

// `arguments` without the program name; `today` is the day value of today's midnight (or, under
// the true sky, the evening date of the night in progress).
// ReadArguments: everything but the dates left out, which ApplyToday fills in (--from today, --to
//   from --from) before it checks that --from does not lie after --to; its error, or empty.
// ParseArguments: the two in one.
ParsedArguments ReadArguments(const std::vector<std::string>& arguments);
std::string ApplyToday(BatchOptions& options, astro::DayValue today);
ParsedArguments ParseArguments(const std::vector<std::string>& arguments, astro::DayValue today);

// The sky in effect: each option given over the settings file's value, the model the option's,
// else the true sky when any of its values was given, else the file's.
settings::SkySetting SkyInEffect(const SkyOptions& options, const settings::SkySetting& fromFile);

std::string_view UsageText();

// The one line of --version.
std::string_view VersionText();

}  // namespace nokturn::cli
