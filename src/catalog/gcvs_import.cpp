/*
 * Converts GCVS entries for eclipsing stars into lines of this program's own star catalog.
 * LineSource cuts a file or a byte string into lines, and Import decides from the first meaningful
 * one whether they have fixed columns or tabs. Either way a line becomes a GcvsFields of views
 * into it, which ConvertGcvsStar filters, checks and writes out anew, or rejects with a reason.
 * Import counts the outcomes and hands lines and warnings to the sink. Numbers travel as integers
 * with a count of decimals, so rounding happens in decimal and just where a column asks for it.
 */
#include "catalog/gcvs_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "astro/decimal_text.h"
#include "astro/minima.h"
#include "catalog/star_names.h"
#include "catalog/star_table.h"
#include "system/file_descriptor.h"
#include "text/ascii_case.h"

namespace nokturn::catalog {

namespace {

// Taken off the epoch before it is written, so 2452500.1525 becomes 52500.1525.
constexpr std::int64_t kJulianDayOffset = 2400000;
constexpr std::size_t kDesignationLength = 4;
constexpr std::size_t kConstellationLength = 3;
// A double holds no more, and with no more the fixed-point sums below stay far inside 64 bits.
constexpr int kMaxDigits = 15;
constexpr int kMaxSecondDecimals = 6;
constexpr int kMaxPercent = 100;
constexpr std::size_t kShownLength = 40;
// Has to be larger than kMaxGcvsLineBytes: Refill needs room behind an unfinished line, and a read
// of 0 bytes would pass for the end of the file.
constexpr std::size_t kFileBufferSize = 1 << 16;

// Fits 64 bits for n up to 18. The largest power asked for here is 10^16, for the duration from a
// period with 15 decimals.
constexpr std::int64_t PowerOfTen(int n) {
  std::int64_t power = 1;
  for (; n > 0; --n) power *= 10;
  return power;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Bytes first..last (counted from 1) of a line, as far as it reaches.
std::string_view Bytes(std::string_view line, std::size_t first, std::size_t last) {
  // A line that ends before the field gives an empty field, the same as blanks do, so callers need
  // no length check; substr would throw for a start beyond the end.
  if (first > line.size()) return {};
  return Trimmed(line.substr(first - 1, last - first + 1));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A field's text for a message: at most kShownLength bytes, anything but printable ASCII as "?".
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, kShownLength)) shown += c >= ' ' && c <= '~' ? c : '?';
  return shown;
}

std::string Shown(std::string_view text) { return "\"" + Printable(text) + "\""; }

// A decimal number exactly as written: units / 10^decimals.
struct Fixed {
  // Carries the sign: -12.05 is -1205 with 2 decimals.
  std::int64_t units = 0;
  int decimals = 0;
};

// Digits with an optional point and fraction, a sign first where `signed`; trailing zeros of the
// fraction are dropped. Nothing when the text is no such number or has more than kMaxDigits
// digits after its leading zeros.
std::optional<Fixed> ParseFixed(std::string_view text, bool isSigned) {
  // "-12.050" loses its last zero, gathers 1205 with 2 decimals and is negated at the end. "12."
  // and ".5" are numbers here; "" and "." are not, as no digit is met.
  bool negative = false;
  if (isSigned && !text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  // Without a point the zeros carry value, as in 100, and stay. The point itself is kept, because
  // the loop below compares indexes with it.
  if (point != std::string_view::npos) {
    while (text.size() > point + 1 && text.back() == '0') text.remove_suffix(1);
  }
  Fixed value;
  int digits = 0;
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == point) continue;
    if (!IsDigit(text[i])) return std::nullopt;
    any = true;
    if (point != std::string_view::npos && i > point) ++value.decimals;
    // A leading zero counts as a decimal but not as a digit: 0.000123 has 6 decimals and 3 digits.
    if (value.units == 0 && text[i] == '0') continue;
    if (++digits > kMaxDigits) return std::nullopt;
    value.units = value.units * 10 + (text[i] - '0');
  }
  // Zeros after the point escape the digit count, so the decimals need a limit of their own;
  // without it PowerOfTen could overflow.
  if (!any || value.decimals > kMaxDigits) return std::nullopt;
  if (negative) value.units = -value.units;
  return value;
}

// `dividend` / `divisor` (divisor > 0) to the nearest whole number, halves away from zero.
std::int64_t RoundedQuotient(std::int64_t dividend, std::int64_t divisor) {
  // Division cuts toward zero and the rest takes the dividend's sign: -7 / 2 gives -3 rest -1,
  // twice the rest reaches the divisor, and the result moves on to -4.
  const std::int64_t whole = dividend / divisor;
  const std::int64_t rest = dividend % divisor;
  const std::int64_t twice = rest < 0 ? -2 * rest : 2 * rest;
  if (twice >= divisor) return dividend < 0 ? whole - 1 : whole + 1;
  return whole;
}

// The number with `decimals` decimals, rounded; nothing when it would not fit.
std::optional<std::int64_t> Rescaled(const Fixed& value, int decimals) {
  // Dropping decimals rounds and cannot overflow. Adding them multiplies, which is tested by
  // division beforehand, since signed overflow is undefined.
  if (decimals <= value.decimals) return RoundedQuotient(value.units, PowerOfTen(value.decimals - decimals));
  const std::int64_t factor = PowerOfTen(decimals - value.decimals);
  if (value.units > std::numeric_limits<std::int64_t>::max() / factor ||
      value.units < std::numeric_limits<std::int64_t>::min() / factor) {
    return std::nullopt;
  }
  return value.units * factor;
}

// units / 10^decimals written out: "-12.05", "100".
std::string FixedText(std::int64_t units, int decimals) {
  // Padding guarantees a digit before the point: 5 with 2 decimals becomes "005" and then "0.05".
  // The sign is set aside so that it does not count as a digit.
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (digits.size() <= static_cast<std::size_t>(decimals)) {
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  }
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  return units < 0 ? "-" + digits : digits;
}

// For 0 to 99; the callers' values have been through SmallWhole.
std::string TwoDigits(int value) { return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}; }

// Seconds of arc or time as hh:mm:ss wants them: two digits before the point, the decimals as
// given, at least `minDecimals` of them.
std::string SecondsText(const Fixed& seconds, int minDecimals) {
  // 5 with at least one decimal is written "5.0"; three characters less the point and one decimal
  // leave one whole digit, so it becomes "05.0". Rescaled has a value here because Seconds admits
  // less than 60 with at most six decimals.
  const int decimals = std::max(seconds.decimals, minDecimals);
  std::string text = FixedText(*Rescaled(seconds, decimals), decimals);
  const std::size_t wholeDigits = text.size() - (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0);
  if (wholeDigits < 2) text.insert(0, 1, '0');
  return text;
}

// `text` right-aligned in `width` columns, and at least one blank before it.
void AppendField(std::string& line, std::string_view text, std::size_t width) {
  // A text as wide as its column or wider still gets one blank and pushes the rest of the line to
  // the right, rather than running into the field before it.
  line.append(text.size() < width ? width - text.size() : 1, ' ');
  line += text;
}

template <typename T>
struct Checked {
  std::optional<T> value;
  std::string reason;  // when there is no value
};

// The position in two forms: rounded numbers for the catalog's columns, and texts with the
// source's own seconds for the group after them. decExact serves the comparison with the
// selection's bounds.
struct Position {
  std::int64_t raHundredths = 0;  // right ascension in hundredths of an hour, 0-2399
  int decDegrees = 0;             // rounded
  double decExact = 0;            // degrees
  std::string raText;             // hh:mm:ss.s
  std::string decText;            // +dd:mm:ss
};

// A whole number of at most two digits, from 0 to `max`.
std::optional<int> SmallWhole(std::string_view text, int max) {
  if (!AllDigits(text) || text.size() > 2) return std::nullopt;
  const int value = text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
  if (value > max) return std::nullopt;
  return value;
}

std::optional<Fixed> Seconds(std::string_view text) {
  const std::optional<Fixed> seconds = ParseFixed(text, false);
  // The range is compared in whole units, with no binary rounding: 59.999999 passes and 60 does
  // not.
  if (!seconds || seconds->decimals > kMaxSecondDecimals || seconds->units >= 60 * PowerOfTen(seconds->decimals)) {
    return std::nullopt;
  }
  return seconds;
}

// Missing parts are told apart from unreadable ones, as the two get different messages. After that
// the arithmetic runs in whole units of 1 / 10^decimals second.
Checked<Position> ReadPosition(const GcvsFields& f) {
  if (f.raHours.empty() || f.raMinutes.empty() || f.raSeconds.empty() || f.decSign.empty() || f.decDegrees.empty() ||
      f.decMinutes.empty() || f.decSeconds.empty()) {
    return {std::nullopt, "no complete position"};
  }
  const std::optional<int> raHours = SmallWhole(f.raHours, 23);
  const std::optional<int> raMinutes = SmallWhole(f.raMinutes, 59);
  const std::optional<Fixed> raSeconds = Seconds(f.raSeconds);
  if (!raHours || !raMinutes || !raSeconds) {
    return {std::nullopt,
            "the right ascension " +
                Shown(std::string(f.raHours) + " " + std::string(f.raMinutes) + " " + std::string(f.raSeconds)) +
                " is not one"};
  }
  const std::optional<int> decDegrees = SmallWhole(f.decDegrees, 90);
  const std::optional<int> decMinutes = SmallWhole(f.decMinutes, 59);
  const std::optional<Fixed> decSeconds = Seconds(f.decSeconds);
  const bool sign = f.decSign == "+" || f.decSign == "-";
  const bool readable = sign && decDegrees && decMinutes && decSeconds;
  // At 90 degrees the minutes and seconds must be zero. The values are dereferenced only once
  // `readable` has shown that they exist.
  if (!readable || (*decDegrees == 90 && (*decMinutes != 0 || decSeconds->units != 0))) {
    return {std::nullopt, "the declination " +
                              Shown(std::string(f.decSign) + std::string(f.decDegrees) + " " +
                                    std::string(f.decMinutes) + " " + std::string(f.decSeconds)) +
                              " is not one"};
  }
  Position position;
  const std::int64_t raScale = PowerOfTen(raSeconds->decimals);
  // For 03 08 10.1 the scale is 10, and 11280 x 10 + 101 makes 112901 units. A hundredth of an
  // hour is 36 seconds, so 112901 / 360, about 313.6, rounds to 314: 3.14 hours.
  const std::int64_t raUnits = (*raHours * 3600 + *raMinutes * 60) * raScale + raSeconds->units;
  // From 23:59:42 on the quotient rounds up to 2400; the remainder turns that into 0, since 24
  // hours is 0 hours again.
  position.raHundredths = RoundedQuotient(raUnits, 36 * raScale) % 2400;
  const std::int64_t decScale = PowerOfTen(decSeconds->decimals);
  const std::int64_t decUnits = (*decDegrees * 3600 + *decMinutes * 60) * decScale + decSeconds->units;
  // The sign goes on the total, because the degrees may be 0: -00 30 00 is -1800 seconds, which is
  // -0.5 exactly and -1 when rounded to whole degrees.
  const bool south = f.decSign == "-";
  position.decDegrees = static_cast<int>(RoundedQuotient(south ? -decUnits : decUnits, 3600 * decScale));
  position.decExact = static_cast<double>(south ? -decUnits : decUnits) / static_cast<double>(3600 * decScale);
  // The texts keep the seconds unrounded, as the columns resolve no more than 36 seconds of time
  // and one degree.
  position.raText = TwoDigits(*raHours) + ":" + TwoDigits(*raMinutes) + ":" + SecondsText(*raSeconds, 1);
  position.decText = std::string(f.decSign) + TwoDigits(*decDegrees) + ":" + TwoDigits(*decMinutes) + ":" +
                     SecondsText(*decSeconds, 0);
  return {position, {}};
}

// A magnitude as written, or, where `limit` is "(" and so the text an amplitude, the magnitude
// `maximum` plus it; in hundredths, rounded only once the sum is made (8.404 + 0.704 is 9.11, where
// 8.40 + 0.70 would be 9.10).
Checked<std::int64_t> Magnitude(std::string_view text, std::string_view limit, std::optional<Fixed> maximum,
                                std::string_view what) {
  if (text.empty()) return {std::nullopt, "no magnitude " + std::string(what)};
  // "<" and ">" are accepted and then dropped: the limiting magnitude is used as if it were
  // measured.
  if (!limit.empty() && limit != "<" && limit != ">" && limit != "(") {
    return {std::nullopt, "the magnitude " + std::string(what) + " " + Shown(text) + " follows " + Shown(limit) +
                              ", which is no sign of a limit or an amplitude"};
  }
  // The call for the maximum itself passes no `maximum`, so an amplitude in that column ends here.
  if (limit == "(" && !maximum) return {std::nullopt, "the magnitude " + std::string(what) + " is only an amplitude"};
  std::optional<Fixed> value = ParseFixed(text, true);
  if (value && limit == "(") {
    // Both numbers go to the finer scale, where they add exactly: 8.4 and 0.704 become 8400 and
    // 704, the sum is 9104 with 3 decimals, and rounding gives 910 hundredths.
    const int decimals = std::max(value->decimals, maximum->decimals);
    const std::optional<std::int64_t> a = Rescaled(*value, decimals);
    const std::optional<std::int64_t> b = Rescaled(*maximum, decimals);
    value = a && b ? std::optional<Fixed>(Fixed{*a + *b, decimals}) : std::nullopt;
  }
  const std::optional<std::int64_t> hundredths = value ? Rescaled(*value, 2) : std::nullopt;
  if (!hundredths) return {std::nullopt, "the magnitude " + std::string(what) + " " + Shown(text) + " is not a number"};
  return {hundredths, {}};
}

// The designation in the catalog's four columns, or why it has none.
Checked<std::string> Designation(std::string_view designation) {
  if (designation.empty()) return {std::nullopt, "no designation"};
  std::string written;
  // A lower-case start is taken for a Greek letter's abbreviation. A final digit, as in "alf1", is
  // split off first, so that the lookup sees the letters alone.
  if (designation.front() >= 'a' && designation.front() <= 'z') {
    std::string_view letters = designation;
    std::string_view digit;
    if (letters.size() > 1 && IsDigit(letters.back())) {
      digit = letters.substr(letters.size() - 1);
      letters.remove_suffix(1);
    }
    const std::string_view latin = GreekLetterLatin(letters);
    if (latin.empty()) {
      return {std::nullopt, "the designation " + Shown(designation) +
                                " is a lower-case Latin letter, which upper-cased would name another star"};
    }
    written = std::string(latin.substr(0, kDesignationLength));
    if (!digit.empty()) {
      // ALPH1 would not fit: the abbreviation and the digit (ALF1), which names it as well.
      if (written.size() + digit.size() > kDesignationLength) {
        written = text::UpperCaseAscii(letters.ends_with('.') ? letters.substr(0, letters.size() - 1) : letters);
      }
      written += digit;
    }
    return {written, {}};
  }
  if (designation.size() > 1 && designation.front() == 'V' && AllDigits(designation.substr(1))) {
    // Zeros that pad the number are dropped, so V0376 becomes V376 and fits. V1143 keeps five
    // characters and is turned away below. The last digit stays even if it is a zero.
    std::string_view number = designation.substr(1);
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    written = "V" + std::string(number);
  } else if (std::all_of(designation.begin(), designation.end(),
                         [](char c) { return (c >= 'A' && c <= 'Z') || IsDigit(c); })) {
    written = std::string(designation);
  } else {
    return {std::nullopt, "the designation " + Shown(designation) + " is not one the catalog can hold"};
  }
  if (written.size() > kDesignationLength) {
    return {std::nullopt, "the designation " + Shown(written) + " has more than four characters"};
  }
  return {written, {}};
}

// The catalog's nine columns of the name, or why there are none.
Checked<std::string> CatalogName(std::string_view name) {
  if (name.empty()) return {std::nullopt, "no name"};
  // The last blank is the divider, so a blank inside the designation remains there and Designation
  // rejects it.
  const std::size_t blank = name.rfind(' ');
  if (blank == std::string_view::npos) return {std::nullopt, "the name " + Shown(name) + " has no constellation"};
  const std::string_view constellation = name.substr(blank + 1);
  if (constellation.size() != kConstellationLength ||
      !std::all_of(constellation.begin(), constellation.end(), IsLetter)) {
    return {std::nullopt, "the name " + Shown(name) + " has no constellation"};
  }
  Checked<std::string> designation = Designation(Trimmed(name.substr(0, blank)));
  if (!designation.value) return designation;
  std::string written = *designation.value;
  // Four columns for the designation, a blank, three letters and a blank: "RZ Cas" becomes "RZ
  // Cas ".
  written.resize(kDesignationLength, ' ');
  written += ' ';
  written += constellation;
  written += ' ';
  return {written, {}};
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text::EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// kb of an eclipsing type, 0 for any other.
int EclipsingKb(std::string_view type) {
  // The place in this list plus one is kb, so the order matters. Just the start of the type
  // counts: "EA/SD" gives 1, while "RS+EA" gives 0.
  constexpr std::string_view kClasses[] = {"EA", "EB", "EW"};
  for (int k = 0; k < 3; ++k) {
    if (StartsWithIgnoringCase(type, kClasses[k])) return k + 1;
  }
  return 0;
}

GcvsStar LeftOut(std::string reason) {
  GcvsStar star;
  star.outcome = GcvsOutcome::kLeftOut;
  star.reason = std::move(reason);
  return star;
}

GcvsStar Outcome(GcvsOutcome outcome) {
  GcvsStar star;
  star.outcome = outcome;
  return star;
}

}  // namespace

// Byte numbers count from 1. A short line leaves the fields beyond its end empty, and
// ConvertGcvsStar decides whether that matters. The fields are views, so the line must outlive
// them.
GcvsFields FixedWidthFields(std::string_view line) {
  GcvsFields f;
  f.name = Bytes(line, 9, 18);
  f.raHours = Bytes(line, 21, 22);
  f.raMinutes = Bytes(line, 23, 24);
  f.raSeconds = Bytes(line, 25, 28);
  f.decSign = Bytes(line, 29, 29);
  f.decDegrees = Bytes(line, 30, 31);
  f.decMinutes = Bytes(line, 32, 33);
  f.decSeconds = Bytes(line, 34, 35);
  f.type = Bytes(line, 38, 47);
  f.magMaxLimit = Bytes(line, 49, 49);
  f.magMax = Bytes(line, 50, 55);
  f.min1Limit = Bytes(line, 59, 59);
  f.min1 = Bytes(line, 60, 65);
  f.min2Limit = Bytes(line, 71, 71);
  f.min2 = Bytes(line, 72, 77);
  f.epoch = Bytes(line, 86, 98);
  f.periodLimit = Bytes(line, 107, 107);
  f.period = Bytes(line, 108, 123);
  f.eclipsePercent = Bytes(line, 128, 129);
  f.flag = Bytes(line, 164, 164);
  return f;
}

// The order of the tests decides what gets reported, since Import merely counts stars of another
// type or outside the selection but warns about those left out. The type comes first, so a star of
// another class with a broken position is passed over quietly. Flag, name, epoch and period are
// looked at once the star is known to be within the bounds.
GcvsStar ConvertGcvsStar(const GcvsFields& f, const GcvsSelection& selection) {
  const int kb = EclipsingKb(f.type);
  if (kb == 0) return Outcome(GcvsOutcome::kOtherType);
  // Only a colon directly after the class makes it uncertain: "EW:" does, "EW/KW:" does not.
  if (f.type.size() > 2 && f.type[2] == ':' && !selection.uncertain) return Outcome(GcvsOutcome::kUncertainType);
  if (!selection.typePrefixes.empty() &&
      std::none_of(selection.typePrefixes.begin(), selection.typePrefixes.end(),
                   [&](const std::string& prefix) { return StartsWithIgnoringCase(f.type, prefix); })) {
    return Outcome(GcvsOutcome::kNotSelected);
  }

  const Checked<Position> position = ReadPosition(f);
  if (!position.value) return LeftOut(position.reason);
  // The bounds are inclusive and apply to the unrounded declination: with a minimum of 40, a star
  // at +39 50 00 is out, although its column would read 40.
  if ((selection.decMinDegrees && position.value->decExact < *selection.decMinDegrees) ||
      (selection.decMaxDegrees && position.value->decExact > *selection.decMaxDegrees)) {
    return Outcome(GcvsOutcome::kNotSelected);
  }

  const Checked<std::int64_t> magMax = Magnitude(f.magMax, f.magMaxLimit, std::nullopt, "at maximum");
  if (!magMax.value) return LeftOut(magMax.reason);
  // Parsed again because magMax is already rounded to hundredths, while an amplitude has to be
  // added to the maximum as written.
  const std::optional<Fixed> maximum = ParseFixed(f.magMax, true);
  const Checked<std::int64_t> min1 = Magnitude(f.min1, f.min1Limit, maximum, "in primary minimum");
  if (!min1.value) return LeftOut(min1.reason);
  // As the line writes them, so that every line imported keeps to the bounds as it reads.
  const double max = static_cast<double>(*magMax.value) / 100;
  // Fainter means a larger magnitude, so the depth is minimum less maximum: 9.11 - 8.40 is 0.71.
  const double depth = static_cast<double>(*min1.value - *magMax.value) / 100;
  if ((selection.magMax && max > *selection.magMax) || (selection.depthMin && depth < *selection.depthMin)) {
    return Outcome(GcvsOutcome::kNotSelected);
  }

  if (f.flag == "N") return LeftOut("the GCVS flags the star as not existing (N)");
  const Checked<std::string> name = CatalogName(f.name);
  if (!name.value) return LeftOut(name.reason);

  if (f.epoch.empty()) return LeftOut("no epoch");
  const std::optional<Fixed> epoch = ParseFixed(f.epoch, false);
  // Rounded to the four decimals of the epoch column: 2452500.15251 becomes 24525001525 units, and
  // the offset of 24000000000 leaves 525001525, written 52500.1525.
  const std::optional<std::int64_t> epochUnits = epoch ? Rescaled(*epoch, 4) : std::nullopt;
  if (!epochUnits) return LeftOut("the epoch " + Shown(f.epoch) + " is not a Julian date");
  const std::string epochText = FixedText(*epochUnits - kJulianDayOffset * PowerOfTen(4), 4);

  if (f.period.empty()) return LeftOut("no period");
  if (!f.periodLimit.empty()) return LeftOut("the period " + Shown(f.period) + " is only a limit");
  const std::optional<Fixed> period = ParseFixed(f.period, false);
  if (!period) return LeftOut("the period " + Shown(f.period) + " is not a number");
  const std::string periodText = FixedText(period->units, period->decimals);
  // The test reads the very text that goes into the line, not the source's spelling of it.
  if (!astro::UsablePeriod(*astro::ParseDecimal(periodText))) {
    return LeftOut("the period " + Shown(f.period) + " is below 0.001 day");
  }

  GcvsStar star;
  star.outcome = GcvsOutcome::kImported;
  std::int64_t durationTenths = 0;
  // Duration and secondary minimum are optional: trouble with either becomes a note and the star
  // is still imported. A missing or refused duration is written as 0.0.
  if (!f.eclipsePercent.empty()) {
    const std::optional<Fixed> percent = ParseFixed(f.eclipsePercent, false);
    if (percent && percent->decimals == 0 && percent->units <= kMaxPercent) {
      // percent x period x 24 / 100 hours, in tenths: percent x units x 24 / 10^(decimals + 1).
      durationTenths = RoundedQuotient(percent->units * period->units * 24, PowerOfTen(period->decimals + 1));
    } else {
      star.notes.push_back("the eclipse duration " + Shown(f.eclipsePercent) +
                           " is not a whole per cent of the period; the line gives no duration");
    }
  }
  std::optional<std::int64_t> min2;
  if (!f.min2.empty()) {
    const Checked<std::int64_t> secondary = Magnitude(f.min2, f.min2Limit, maximum, "in secondary minimum");
    min2 = secondary.value;
    if (!min2) star.notes.push_back(secondary.reason + "; the line gives no min2");
  }

  std::string& line = star.line;
  // The name and eight numbers; the order is the format, and what follows the eighth is the remark
  // that ReadExtensionGroup reads.
  line = *name.value;
  AppendField(line, FixedText(*magMax.value, 2), 6);
  AppendField(line, FixedText(*min1.value, 2), 6);
  AppendField(line, epochText, 11);
  AppendField(line, periodText, 13);
  AppendField(line, FixedText(durationTenths, 1), 7);
  AppendField(line, FixedText(position.value->raHundredths, 2), 6);
  AppendField(line, std::to_string(position.value->decDegrees), 4);
  AppendField(line, std::to_string(kb), 2);
  // The brace must touch the first key, or the group would be read as plain remark text. Both
  // halves of the position are written, since a lone one is not used.
  line += " {ra=" + position.value->raText + " dec=" + position.value->decText;
  if (min2) line += " min2=" + FixedText(*min2, 2);
  // Copied as given; ReadExtensionGroup accepts jd, hjd and bjd.
  if (!selection.scale.empty()) line += " scale=" + selection.scale;
  line += '}';
  return star;
}

namespace {

// The lines of a file or of bytes in memory, without their line ends (LF, CR LF). A line longer
// than kMaxGcvsLineBytes is given as empty with tooLong() set, its bytes passed over.
class LineSource {
 public:
  // fd_ stays -1, which NextRaw takes to mean that no more bytes will come; a file reaches the
  // same state at its end.
  explicit LineSource(std::string_view bytes) : bytes_(bytes) {}
  // The descriptor is borrowed: it is read from but not closed here.
  explicit LineSource(int fd) : fd_(fd), buffer_(std::make_unique<char[]>(kFileBufferSize)) {}

  bool Next(std::string_view& line) {
    // For a file, `line` points into the buffer, which the next call may move or overwrite, so it
    // has to be used up before then.
    tooLong_ = false;
    if (!NextRaw(line)) return false;
    // Overlong lines count too, so the numbers match those of the input.
    ++line_;
    if (line.ends_with('\r')) line.remove_suffix(1);
    return true;
  }
  int line() const { return line_; }
  bool tooLong() const { return tooLong_; }
  int readError() const { return readError_; }

 private:
  bool NextRaw(std::string_view& line) {
    for (;;) {
      const std::string_view held = bytes_.substr(pos_);
      const std::size_t end = held.find('\n');
      // A line is complete at a line feed, or at the end of the input if something is left.
      // `skipping_` counts as something left: an overlong line whose bytes have all been passed
      // over is still reported once.
      if (end != std::string_view::npos || (fd_ < 0 && (!held.empty() || skipping_))) {
        const std::size_t length = end == std::string_view::npos ? held.size() : end;
        // Moving past the line feed means that one at the very end of the input does not produce
        // an extra empty line.
        pos_ += length + (end == std::string_view::npos ? 0 : 1);
        line = skipping_ || length > kMaxGcvsLineBytes ? std::string_view() : held.substr(0, length);
        tooLong_ = skipping_ || length > kMaxGcvsLineBytes;
        skipping_ = false;
        return true;
      }
      if (fd_ < 0) return false;
      // Up to the limit the line may still turn out to fit, so it is kept and more is read behind
      // it.
      if (held.size() > kMaxGcvsLineBytes) {
        // Too long already: what is held is passed over, the rest of the line when it comes.
        skipping_ = true;
        pos_ = bytes_.size();
      }
      Refill();
    }
  }

  // Moves what is left of the buffer to its start and reads after it; at the file's end (or
  // after an error) the file is done with.
  void Refill() {
    // memmove, because the kept bytes and their new place may overlap. `bytes_` views this same
    // buffer and is rebuilt after the read.
    const std::size_t kept = bytes_.size() - pos_;
    if (kept > 0) std::memmove(buffer_.get(), bytes_.data() + pos_, kept);
    for (;;) {
      const ssize_t n = read(fd_, buffer_.get() + kept, kFileBufferSize - kept);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) readError_ = errno;
      // Forgetting the descriptor makes NextRaw hand out what is still held and then stop;
      // readError_ keeps the cause for Import to ask about afterwards.
      if (n <= 0) fd_ = -1;
      bytes_ = std::string_view(buffer_.get(), kept + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
      pos_ = 0;
      return;
    }
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  bool skipping_ = false;
  bool tooLong_ = false;
  int line_ = 0;
  int readError_ = 0;
};

// The columns of a tab-separated export, found by the names of its header.
class Columns {
 public:
  // False, with the names it lacks in `missing`, when the header lacks a column the stars need.
  bool Read(std::string_view header, std::string& missing) {
    Split(header);
    // Columns are matched by name, so their order in the export and additional ones do not matter;
    // of two equal names the first is used.
    for (Column& column : columns_) {
      for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (text::EqualIgnoringAsciiCase(cells_[i], column.name)) {
          column.index = i;
          break;
        }
      }
      // The loop goes on after a missing column, so that one message can name them together, as in
      // "RAs, Epoch".
      if (column.required && column.index == kNone) missing += (missing.empty() ? "" : ", ") + std::string(column.name);
    }
    return missing.empty();
  }

  GcvsFields Fields(std::string_view row) {
    Split(row);
    GcvsFields f;
    for (const Column& column : columns_) {
      // One test for two cases: kNone exceeds the size of any row, so an absent optional column
      // fails it, and so does a column that a short row does not reach. The field stays empty in
      // both.
      if (column.index < cells_.size()) f.*column.field = cells_[column.index];
    }
    return f;
  }

 private:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  struct Column {
    std::string_view name;
    std::string_view GcvsFields::*field;
    bool required;
    std::size_t index = kNone;
  };

  void Split(std::string_view line) {
    cells_.clear();
    // Empty cells are kept, so n tabs give n + 1 cells and the indexes agree with the header's.
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      cells_.push_back(
          Trimmed(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
      if (tab == std::string_view::npos) return;
      start = tab + 1;
    }
  }

  // Header names beside the field that each fills. `false` marks a column the conversion can do
  // without, where an empty field means no limit, no flag or no value. The array's size has to
  // grow with the list.
  std::array<Column, 20> columns_ = {{
      {"GCVS", &GcvsFields::name, true},
      {"RAh", &GcvsFields::raHours, true},
      {"RAm", &GcvsFields::raMinutes, true},
      {"RAs", &GcvsFields::raSeconds, true},
      {"DE-", &GcvsFields::decSign, true},
      {"DEd", &GcvsFields::decDegrees, true},
      {"DEm", &GcvsFields::decMinutes, true},
      {"DEs", &GcvsFields::decSeconds, true},
      {"VarType", &GcvsFields::type, true},
      {"l_magMax", &GcvsFields::magMaxLimit, false},
      {"magMax", &GcvsFields::magMax, true},
      {"l_Min1", &GcvsFields::min1Limit, false},
      {"Min1", &GcvsFields::min1, true},
      {"l_Min2", &GcvsFields::min2Limit, false},
      {"Min2", &GcvsFields::min2, false},
      {"Epoch", &GcvsFields::epoch, true},
      {"l_Period", &GcvsFields::periodLimit, false},
      {"Period", &GcvsFields::period, true},
      {"M-m/D", &GcvsFields::eclipsePercent, false},
      {"f_GCVS", &GcvsFields::flag, false},
  }};
  std::vector<std::string_view> cells_;
};

bool IsVarNum(std::string_view line) { return AllDigits(Bytes(line, 1, 6)); }

// The dashes under an export's header.
bool IsUnderline(std::string_view line) {
  // At least one dash is required; digits or letters, as in a star's row, rule the line out.
  return line.find('-') != std::string_view::npos &&
         std::all_of(line.begin(), line.end(), [](char c) { return c == '-' || c == ' ' || c == '\t'; });
}

// A message about a star, after its GCVS name.
std::string Named(std::string_view name, std::string_view message) {
  if (name.empty()) return std::string(message);
  return Printable(name) + ": " + std::string(message);
}

GcvsImport Import(LineSource& source, const GcvsSelection& selection, GcvsImportSink& sink) {
  enum class Layout { kUnknown, kFixedWidth, kTabSeparated };
  Layout layout = Layout::kUnknown;
  Columns columns;
  int headerLine = 0;
  GcvsImport result;
  std::string_view line;
  while (source.Next(line)) {
    const int number = source.line();
    result.lines = number;
    if (source.tooLong()) {
      sink.Warning(number, "the line is longer than " + std::to_string(kMaxGcvsLineBytes) + " bytes; it is left out");
      ++result.leftOut;
      continue;
    }
    if (Trimmed(line).empty() || line.starts_with('#')) continue;
    // The first line that is neither blank, a comment nor overlong fixes the layout for the rest
    // of the input. With a tab in it, it must be the header, since the columns are known by name
    // alone.
    if (layout == Layout::kUnknown) {
      if (line.find('\t') != std::string_view::npos) {
        if (!columns.Read(line, result.missingColumns)) {
          result.stop = GcvsStop::kMissingColumns;
          result.stopLine = number;
          return result;
        }
        layout = Layout::kTabSeparated;
        headerLine = number;
        continue;
      }
      if (!IsVarNum(line)) {
        result.stop = GcvsStop::kUnknownLayout;
        result.stopLine = number;
        return result;
      }
      layout = Layout::kFixedWidth;
    }
    GcvsFields fields;
    if (layout == Layout::kTabSeparated) {
      // Units are expected directly under the header and hold no digit; the second test keeps a
      // first star, with digits in its position, from being taken for them.
      const bool units = number == headerLine + 1 && std::none_of(line.begin(), line.end(), IsDigit);
      if (units || IsUnderline(line)) continue;
      fields = columns.Fields(line);
    } else if (IsVarNum(line)) {
      fields = FixedWidthFields(line);
    } else {
      sink.Warning(number, "bytes 1-6 hold no GCVS number: not a line of the table; it is left out");
      ++result.leftOut;
      continue;
    }
    // `fields` still points into the source's line, which is fine until the next call of Next;
    // star.line is a string of its own.
    const GcvsStar star = ConvertGcvsStar(fields, selection);
    switch (star.outcome) {
      case GcvsOutcome::kImported:
        // Tested before the star is handed over, so exactly kMaxStars can go through, and the stop
        // comes with the next one that would be imported.
        if (result.imported == kMaxStars) {
          result.stop = GcvsStop::kTooManyStars;
          result.stopLine = number;
          return result;
        }
        // Notes go out ahead of the star they concern. A star the sink refuses is not counted as
        // imported.
        for (const std::string& note : star.notes) sink.Warning(number, Named(fields.name, note));
        if (!sink.Star(star.line)) {
          result.stop = GcvsStop::kSinkStopped;
          result.stopLine = number;
          return result;
        }
        ++result.imported;
        break;
      case GcvsOutcome::kOtherType:
        ++result.otherType;
        break;
      case GcvsOutcome::kUncertainType:
        ++result.uncertainType;
        break;
      case GcvsOutcome::kNotSelected:
        ++result.notSelected;
        break;
      case GcvsOutcome::kLeftOut:
        sink.Warning(number, Named(fields.name, star.reason + "; the star is left out"));
        ++result.leftOut;
        break;
    }
  }
  // Next returns false at the end of the input and after a failed read alike; this tells them
  // apart. The counts up to that point stay in the result.
  if (source.readError() != 0) {
    result.stop = GcvsStop::kReadError;
    result.systemError = source.readError();
    result.stopLine = source.line();
  }
  return result;
}

}  // namespace

GcvsImport ImportGcvsBytes(std::string_view bytes, const GcvsSelection& selection, GcvsImportSink& sink) {
  LineSource source(bytes);
  return Import(source, selection, sink);
}

GcvsImport ImportGcvsFile(const std::string& path, const GcvsSelection& selection, GcvsImportSink& sink) {
  GcvsImport result;
  // Opened without waiting, as catalogs are: a FIFO without a writer must not stop the tool.
  const system::FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat status {};
  // fstat runs only if open succeeded, and errno is read before another call can change it, so it
  // belongs to whichever of the two failed. Asking the descriptor and not the path means that the
  // file checked is the file read.
  if (!fd || fstat(fd.get(), &status) != 0) {
    result.stop = GcvsStop::kCannotOpen;
    result.systemError = errno;
  } else if (S_ISDIR(status.st_mode)) {
    // Opening a directory for reading succeeds, so errno holds no cause and EISDIR is supplied by
    // hand.
    result.stop = GcvsStop::kCannotOpen;
    result.systemError = EISDIR;
  } else if (!S_ISREG(status.st_mode)) {
    result.stop = GcvsStop::kNotRegularFile;
  } else {
    // `source` borrows the descriptor; `fd` is declared earlier and closes after it is gone.
    LineSource source(fd.get());
    result = Import(source, selection, sink);
  }
  return result;
}

}  // namespace nokturn::catalog
