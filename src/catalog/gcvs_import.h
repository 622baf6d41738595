// Catalogs made from the GCVS main table: its eclipsing binaries as lines of nokturn's catalog.
//
// The table comes in its fixed-width layout (one star per line, the fields in fixed byte
// columns) or as a tab-separated export whose first line names the fields (VarNum, GCVS, RAh,
// ...; any order, any case). The first line that is neither empty nor a comment (# first) tells
// which: a tab makes it the export's header, a number in bytes 1-6 (VarNum) a line of the fixed
// layout. An export must name at least GCVS, VarType, magMax, Min1, Epoch, Period and the
// position (RAh, RAm, RAs, DE-, DEd, DEm, DEs); l_magMax, l_Min1, Min2, l_Min2, l_Period, M-m/D
// and f_GCVS are read where it has them. Its header may be followed by a line of units (no
// digit in it) and a line of dashes, as VizieR writes them.
//
// ConvertGcvsStar: one record's fields -> a catalog line, or why the record gives none. Kept
//   are the types EA, EB and EW with their subtypes (EA/SD, EW/KE, EA+DSCTC); EA:, EB: and EW:
//   only when uncertain types are asked for; and of those the stars inside the selection. A star
//   the selection keeps but whose record cannot make a line (no epoch, no period, a name that
//   does not fit, the flag N of a star that does not exist) is left out with the reason.
//   The line, with the figures rounded half away from zero:
//   - the name in nine columns: the designation in columns 1-4 (V0348 as V348, a Greek letter as
//     the first four letters of its Latin name, BETA; with a digit, as GCVS's abbreviation and
//     the digit, ALF1, since ALPH1 would not fit; a lower-case Latin letter is no catalog name:
//     upper-cased it would be another star's), a blank, the constellation as GCVS writes it;
//   - magnitude at maximum and in primary minimum to two decimals (a minimum given as an
//     amplitude is added to the maximum); the epoch minus 2 400 000 to four decimals; the period
//     as GCVS writes it without trailing zeros; the duration M-m/D x period x 24 / 100 hours to
//     one decimal, 0 when not given; right ascension in hours to two decimals (24.00 as 0.00);
//     declination to whole degrees; kb 1, 2, 3 for EA, EB, EW;
//   - the group {ra=hh:mm:ss.s dec=+dd:mm:ss}, with min2=M (the secondary minimum's magnitude,
//     two decimals, also from an amplitude) where GCVS gives Min2, and scale=S when asked for.
// ImportGcvsFile, ImportGcvsBytes: every record of a file through ConvertGcvsStar, each line
//   to the sink, each star left out or value not written to its warnings, up to kMaxStars stars.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nokturn::catalog {

// Which eclipsing binaries a user wants; each bound is inclusive and applies when given.
struct GcvsSelection {
  std::optional<double> decMinDegrees;  // J2000 declination, from the exact position
  std::optional<double> decMaxDegrees;
  std::optional<double> magMax;           // magnitude at maximum at most, as the line writes it
  std::optional<double> depthMin;         // Min I - max at least, as the line writes them
  std::vector<std::string> typePrefixes;  // the GCVS type begins with one of them (any case); empty: any
  bool uncertain = false;                 // EA:, EB:, EW: too
  std::string scale;                      // "jd", "hjd" or "bjd", written as scale= on every line; empty: none
};

// The texts of the fields the conversion uses, blanks around them taken off; empty when not given.
struct GcvsFields {
  std::string_view name;  // GCVS: "RT And", "bet Per", "V0348 And"
  std::string_view raHours, raMinutes, raSeconds;
  std::string_view decSign, decDegrees, decMinutes, decSeconds;
  std::string_view type;
  std::string_view magMaxLimit, magMax;  // the limit fields: "<", ">" or "(" (an amplitude)
  std::string_view min1Limit, min1;
  std::string_view min2Limit, min2;
  std::string_view epoch;
  std::string_view periodLimit, period;
  std::string_view eclipsePercent;  // M-m/D: the eclipse's duration in per cent of the period
  std::string_view flag;            // f_GCVS: "N" for a star that does not exist
};

// A line of the fixed-width layout; bytes beyond its end are blanks.
GcvsFields FixedWidthFields(std::string_view line);

enum class GcvsOutcome {
  kImported,       // `line` is the catalog line
  kOtherType,      // not of the types EA, EB or EW
  kUncertainType,  // EA:, EB: or EW:, and uncertain types were not asked for
  kNotSelected,    // outside the selection's types, declinations or magnitudes
  kLeftOut,        // selected, but the record makes no line: `reason` tells why
};

struct GcvsStar {
  GcvsOutcome outcome = GcvsOutcome::kOtherType;
  std::string line;                // kImported: the catalog line, without its line end
  std::string reason;              // kLeftOut
  std::vector<std::string> notes;  // kImported: each value of the record that the line leaves out, and why
};

GcvsStar ConvertGcvsStar(const GcvsFields& fields, const GcvsSelection& selection);

class GcvsImportSink {
 public:
  virtual ~GcvsImportSink() = default;
  // One catalog line, without its line end; false when it could not be written, which ends the import.
  virtual bool Star(std::string_view line) = 0;
  // What line `line` of the file left out, and why.
  virtual void Warning(int line, std::string_view message) = 0;
};

enum class GcvsStop {
  kEndOfFile,       // read to its end
  kCannotOpen,      // the file could not be opened, or is a directory
  kNotRegularFile,  // a device, FIFO or socket: not read
  kUnknownLayout,   // stopLine is neither a line of the fixed layout nor a header
  kMissingColumns,  // the header lacks the columns named in missingColumns
  kTooManyStars,    // kMaxStars stars were imported and stopLine would have given one more
  kReadError,       // reading failed after stopLine
  kSinkStopped,     // the sink could not take the star of stopLine
};

struct GcvsImport {
  GcvsStop stop = GcvsStop::kEndOfFile;
  int systemError = 0;  // errno for kCannotOpen and kReadError
  int stopLine = 0;
  std::string missingColumns;  // "Epoch, Period"
  int lines = 0;               // lines read
  int imported = 0;
  int otherType = 0;
  int uncertainType = 0;
  int notSelected = 0;
  int leftOut = 0;  // with a warning: the record's own fault
};

// No line of the table comes near this; a longer one is left out with a warning.
inline constexpr std::size_t kMaxGcvsLineBytes = 4096;

GcvsImport ImportGcvsFile(const std::string& path, const GcvsSelection& selection, GcvsImportSink& sink);
GcvsImport ImportGcvsBytes(std::string_view bytes, const GcvsSelection& selection, GcvsImportSink& sink);

}  // namespace nokturn::catalog
