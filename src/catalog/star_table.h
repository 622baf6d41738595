// The star table: at most kMaxStars catalog stars, indexed from 1 in file order, held in one
// block allocated when the table is made.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "astro/day_value.h"
#include "astro/minima.h"

namespace nokturn::catalog {

inline constexpr int kMaxStars = 1000;
inline constexpr std::size_t kNameLength = 9;

// A star's name exactly as its line writes it in columns 1-9, blanks included (Kamenický bytes).
struct StarName {
  std::array<char, kNameLength> bytes{};
  std::uint8_t length = 0;

  std::string_view view() const { return {bytes.data(), length}; }
};

// Bits of StarRecord::given: the fields that a star's line gives in its group after the eight
// numbers (extension_group.h). A line without a group gives none.
inline constexpr std::uint8_t kGivenPosition = 1 << 0;           // ra and dec
inline constexpr std::uint8_t kGivenScale = 1 << 1;              // scale
inline constexpr std::uint8_t kGivenQuadratic = 1 << 2;          // q
inline constexpr std::uint8_t kGivenSecondaryPhase = 1 << 3;     // ph2
inline constexpr std::uint8_t kGivenSecondaryDuration = 1 << 4;  // d2
inline constexpr std::uint8_t kGivenSecondaryMin = 1 << 5;       // min2

struct StarRecord {
  StarName name;
  double magMax = 0;             // magnitude at maximum light
  double magMin = 0;             // magnitude in minimum
  astro::DayValue epoch = 0;     // UT day value of a primary minimum
  double period = 0;             // days
  double duration = 0;           // hours; 0 when the catalog gives none
  double rightAscension = 0;     // hours
  std::int16_t declination = 0;  // whole degrees, north positive
  std::uint8_t kb = 0;           // the display number
  std::uint8_t given = 0;        // kGiven... bits: which of the star's StarExtension fields its line gives

  astro::MinimumElements Elements() const { return {epoch, period, duration}; }
};

// The time scale of a star's epoch, as its line names it.
enum class EpochScale : std::uint8_t { kJd, kHjd, kBjd };

// The values of the fields of a star's group. The table keeps them apart from the records, so
// that a walk over stars whose `given` is 0 reads no more memory than one without them; a value
// whose bit is not set holds the default written here (or, for the secondary's duration, the
// primary's).
struct StarExtension {
  double rightAscensionHours = 0;     // J2000, to a fraction of a second
  double declinationDegrees = 0;      // J2000, to a fraction of an arcsecond
  double quadraticDays = 0;           // Q: the minima fall at epoch + period * E + Q * E * E
  double secondaryPhase = 0.5;        // of the secondary minimum, 0 < phase < 1
  double secondaryDurationHours = 0;  // the secondary minimum's full length; 0 when not known
  double secondaryMagMin = 0;         // magnitude in the secondary minimum
  EpochScale scale = EpochScale::kJd;
};

class StarTable {
 public:
  StarTable();

  int starCount() const { return count_; }
  // Star i, 1 <= i <= starCount().
  const StarRecord& star(int i) const { return records_[static_cast<std::size_t>(i)]; }
  // The fields of star i's group; only those its `given` names were on its line.
  const StarExtension& extension(int i) const { return extensions_[static_cast<std::size_t>(i)]; }

  void Clear() { count_ = 0; }
  // Adds a star after the last one; false when the table is full.
  bool Append(const StarRecord& record, const StarExtension& extension);

 private:
  std::unique_ptr<StarRecord[]> records_;        // indices 0..kMaxStars; 0 is never used
  std::unique_ptr<StarExtension[]> extensions_;  // beside records_, the same indices
  int count_ = 0;
};

}  // namespace nokturn::catalog
