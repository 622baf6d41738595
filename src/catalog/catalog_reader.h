// Reading a catalog file into the star table.
//
// The file is text in the Kamenický code page, one star per line. A line ends with CR LF, a CR
// alone or a LF alone; the file ends at its physical end or at the first Ctrl-Z byte. Columns 1-9
// are the name; then come eight numbers: magMax, magMin, epoch, period, duration, right
// ascension (decimal numbers), declination and kb (whole numbers, kept to their low 16 and 8
// bits). Any run of bytes up to code 32 separates numbers, line ends included, so a line short of
// numbers takes the rest from the next line. Whatever follows the eighth number is a remark.
//
// The load replaces the whole table. It ends early at a token that is not a number, or when the
// table is full; every star read before stays. A star whose line cannot be completed (a bad
// number, or the file ending among its numbers) is dropped; a star whose period is not usable
// (astro::UsablePeriod) is left out and reading goes on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/star_table.h"

namespace nokturn::catalog {

enum class CatalogStop {
  kEndOfFile,       // read to its end
  kCannotOpen,      // the file could not be opened (or is a directory): the table is empty
  kBadNumber,       // a token that is not a number ended the load
  kIncompleteLine,  // the file ended among a star's numbers; that star is dropped
  kTooManyStars,    // the table was full with more stars to come
  kReadError,       // reading failed part-way
};

struct CatalogLoad {
  CatalogStop stop = CatalogStop::kEndOfFile;
  int systemError = 0;          // errno for kCannotOpen and kReadError
  int stopLine = 0;             // the line at which reading stopped early
  int starLine = 0;             // the line on which the dropped star began
  std::string badToken;         // kBadNumber: the token, at most kShownTokenLength bytes of it
  std::vector<int> skippedLines;  // lines of stars left out for an unusable period
};

inline constexpr std::size_t kShownTokenLength = 40;

CatalogLoad LoadCatalogFile(StarTable& table, const std::string& path);
CatalogLoad LoadCatalogBytes(StarTable& table, std::string_view bytes);

}  // namespace nokturn::catalog
