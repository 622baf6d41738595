// The batch tool's command line:
//   nokturn-report night [--catalog FILE] [--from DATE] [--to DATE] [--altitude DEG]
//                        [--visibility N] [--columns N] [--raw]
//   nokturn-report star NAME [--catalog FILE] [--from DATE] [--to DATE] [--altitude DEG] [--all] [--raw]
//   nokturn-report --help | -h
// A value follows its option as the next argument or after "=" (--from=5.3.2027). A DATE is
// day.month.year or year-month-day (2027-03-05), checked as the date dialog checks a typed date.
// --from defaults to `today`; --to to the same day for night and to 28 days after --from for
// star; --from after --to is an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "astro/day_value.h"

namespace nokturn::cli {

enum class Command { kNight, kStar, kHelp };

struct BatchOptions {
  Command command = Command::kHelp;
  std::string starName;     // as typed (UTF-8)
  std::string catalogPath;  // empty: katal.dat beside the program
  astro::DayValue first = 0;
  astro::DayValue last = 0;
  double minAltitude = 20;
  std::uint8_t visibilityMode = 1;
  std::uint16_t columnMode = 2;
  bool allMinima = false;
  bool raw = false;
};

struct ParsedArguments {
  BatchOptions options;
  std::string error;  // empty when the arguments are usable; else what is wrong, naming the argument
};

// `arguments` without the program name; `today` is the day value of today's midnight.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments, astro::DayValue today);

std::string_view UsageText();

}  // namespace nokturn::cli
