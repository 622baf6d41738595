// Reading a catalog file into the star table.
//
// The file is text in the Kamenický code page, one star per line. A line ends with CR LF, a CR
// alone or a LF alone; the file ends at its physical end or at the first Ctrl-Z byte. Columns 1-9
// are the name; then come eight numbers: magMax, magMin, epoch, period, duration, right
// ascension (decimal numbers), declination and kb (whole numbers, kept to their low 16 and 8
// bits). Any run of bytes up to code 32 separates numbers, line ends included, so a line short of
// numbers takes the rest from the next line. Whatever follows the eighth number is a remark, in
// which a group of further fields may stand (extension_group.h).
//
// The load replaces the whole table. It ends early at a token that is not a number, when the
// table is full, or after kMaxCatalogBytes bytes; every star read before stays. A star whose line
// cannot be completed (a bad number, or the file ending among its numbers) is dropped; a star
// whose period is not usable (astro::UsablePeriod) is left out and reading goes on.
//
// Only regular files are read: the file is opened without blocking (a FIFO without a writer)
// and anything else (a directory, a device, a FIFO, a socket) leaves the table empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/extension_group.h"
#include "catalog/star_table.h"

namespace nokturn::catalog {

inline constexpr std::size_t kShownTokenLength = 40;

enum class CatalogStop {
  kEndOfFile,       // read to its end
  kCannotOpen,      // the file could not be opened (or is a directory): the table is empty
  kNotRegularFile,  // a device, FIFO or socket, not read: the table is empty
  kBadNumber,       // a token that is not a number ended the load
  kIncompleteLine,  // the file ended among a star's numbers; that star is dropped
  kTooManyStars,    // the table was full with more stars to come
  kReadError,       // reading failed part-way
  kTooLong,         // kMaxCatalogBytes bytes were read without reaching the catalog's end
};

// A catalog of 1000 lines of a few dozen bytes takes some 64 kB: no real one comes near this.
inline constexpr std::size_t kMaxCatalogBytes = 4 << 20;

// A star whose name runs into its first number: the name has all nine bytes, the first number
// follows it at once in column 10, and the name's bytes from some column 2 to 9 on are no
// separators and, followed by the first number, read as a decimal number. "TX UMa 7.1 8.2 ..."
// is read as the name "TX UMa 7." and the first number 1, as the format says, though the
// number meant is 7.1 from column 8. The lowest such column is the one noted.
struct RunOnName {
  int line = 0;
  int column = 0;           // where `number` begins
  std::string name;         // the nine bytes read as the name
  std::string number;       // the name's last bytes and the first number, at most kShownTokenLength bytes
  std::string firstNumber;  // what was read as the first number, at most kShownTokenLength bytes
};

struct CatalogLoad {
  CatalogStop stop = CatalogStop::kEndOfFile;
  int systemError = 0;                      // errno for kCannotOpen and kReadError
  int stopLine = 0;                         // the line at which reading stopped early
  int starLine = 0;                         // the line on which the dropped star began (0: no star begun)
  std::string badToken;                     // kBadNumber: the token, at most kShownTokenLength bytes of it
  std::vector<int> skippedLines;            // lines of stars left out for an unusable period
  std::vector<RunOnName> runOnNames;        // stars of the table whose name runs into their numbers
  std::vector<GroupProblem> groupProblems;  // faults in the groups of the stars of the table, in line order
};

CatalogLoad LoadCatalogFile(StarTable& table, const std::string& path);
CatalogLoad LoadCatalogBytes(StarTable& table, std::string_view bytes);

}  // namespace nokturn::catalog
