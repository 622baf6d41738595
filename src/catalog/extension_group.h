// The group of fields that a catalog line may hold in its remark, after the eighth number.
//
// A group opens with "{" directly followed by a key (an ASCII letter, then letters, digits or
// "_") and "=", holds fields key=value separated by blanks or tabs, and closes with "}" on the
// same line: `{ra=03:08:10.1 dec=+40:57:20}`. Any other "{" is remark text ("{see note}",
// "{ x=1}"), and so is the text before and after the group. The keys, each at most once:
//   ra     J2000 right ascension hh:mm:ss.s: seconds with any number of decimals, hh < 24, mm and
//          ss < 60 (one or two digits each)
//   dec    J2000 declination ±dd:mm:ss: the sign first, seconds may have decimals, at most 90°
//          ra and dec together are the star's exact position: one without the other is not used
//   scale  the time scale of the star's epoch: jd, hjd or bjd
//   q      the quadratic term Q in days (a decimal number): minima at epoch + period·E + Q·E²
//   ph2    the phase of the secondary minimum, 0 < ph2 < 1; 0.5 when not given
//   d2     the secondary minimum's duration in hours, 0 or more; the primary's when not given
//   min2   the magnitude in the secondary minimum
// A fault takes only the field it is in: the star keeps every valid field, and the fault is
// noted. A group not closed on its line gives no field, since where it was meant to end is not
// known; a repeated key keeps its first field; a line holds at most one group, and a second one
// is remark text (noted, as it was surely meant as a group). At most kMostGroupProblems faults
// are noted on one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/star_table.h"

namespace nokturn::catalog {

inline constexpr std::size_t kShownFieldLength = 40;
inline constexpr std::size_t kMostGroupProblems = 10;

enum class GroupFault {
  kNotClosed,     // no "}" after the group's "{" on its line; `key` is its first key
  kNoEquals,      // a field without "="; `key` is the whole field
  kUnknownKey,    // `key` is none of the keys above
  kBadValue,      // `value` is no value of `key`
  kRepeatedKey,   // `key` was given before on the line; the first field holds
  kPositionHalf,  // `key` (ra or dec) is valid but the other is missing or bad
  kSecondGroup,   // a second group on the line, opening with `key`
};

struct GroupProblem {
  int line = 0;
  GroupFault fault = GroupFault::kNotClosed;
  std::string key;    // at most kShownFieldLength bytes of it
  std::string value;  // kBadValue: at most kShownFieldLength bytes of it
};

// Reads the group of a star's remark, `remark` being the rest of its line after the eighth
// number, into `extension` and star.given; the faults are added to `problems`, each with `line`.
// A remark without a group leaves `given` at 0 and the extension at its defaults.
void ReadExtensionGroup(std::string_view remark, int line, StarRecord& star, StarExtension& extension,
                        std::vector<GroupProblem>& problems);

}  // namespace nokturn::catalog
