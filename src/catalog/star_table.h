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

  astro::MinimumElements Elements() const { return {epoch, period, duration}; }
};

class StarTable {
 public:
  StarTable();

  int starCount() const { return count_; }
  // Star i, 1 <= i <= starCount().
  const StarRecord& star(int i) const { return records_[static_cast<std::size_t>(i)]; }

  void Clear() { count_ = 0; }
  // Adds a star after the last one; false when the table is full.
  bool Append(const StarRecord& record);

 private:
  std::unique_ptr<StarRecord[]> records_;  // indices 0..kMaxStars; 0 is never used
  int count_ = 0;
};

}  // namespace nokturn::catalog
