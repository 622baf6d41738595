/*
 * Fills two preallocated arrays in step, so one index reaches both a star's record and its
 * extension.
 */
#include "catalog/star_table.h"

namespace nokturn::catalog {

StarTable::StarTable()
    : records_(std::make_unique<StarRecord[]>(kMaxStars + 1)),
      extensions_(std::make_unique<StarExtension[]>(kMaxStars + 1)) {}

bool StarTable::Append(const StarRecord& record, const StarExtension& extension) {
  if (count_ >= kMaxStars) return false;
  // Raised before storing, so the first star takes slot 1 and the 1000th slot 1000, the last one
  // allocated.
  ++count_;
  records_[static_cast<std::size_t>(count_)] = record;
  extensions_[static_cast<std::size_t>(count_)] = extension;
  return true;
}

}  // namespace nokturn::catalog
