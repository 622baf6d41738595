#include "catalog/star_table.h"

namespace nokturn::catalog {

StarTable::StarTable() : records_(std::make_unique<StarRecord[]>(kMaxStars + 1)) {}

bool StarTable::Append(const StarRecord& record) {
  if (count_ >= kMaxStars) return false;
  records_[static_cast<std::size_t>(++count_)] = record;
  return true;
}

}  // namespace nokturn::catalog
