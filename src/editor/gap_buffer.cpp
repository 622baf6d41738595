/*
 * Keeps the text in one array with a gap at the editing position, so that repeated edits in one
 * place move few bytes. Text before `gapStart_` lies at the front; a later position p is stored at
 * p + gapLength_. Callers make room with fit before replace or assign, which do not check it.
 */
#include "editor/gap_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace nokturn::editor {

// Rounds up to whole steps, at least one: kBufferStep + 1 bytes need two, unless the maximum is
// lower. 0 means too large.
std::size_t CapacityFor(std::size_t needed) {
  if (needed > kMaxEditorSize) return 0;
  std::size_t steps = std::max<std::size_t>(1, (needed + kBufferStep - 1) / kBufferStep);
  return std::min(steps * kBufferStep, kMaxEditorSize);
}

GapBuffer::GapBuffer() : data_(kBufferStep), gapLength_(kBufferStep) {}

std::string GapBuffer::substr(std::size_t pos, std::size_t count) const {
  std::string out;
  pos = std::min(pos, length());
  count = std::min(count, length() - pos);
  out.reserve(count);
  std::size_t end = pos + count;
  if (pos < gapStart_) out.append(data_.data() + pos, std::min(end, gapStart_) - pos);
  if (end > gapStart_) {
    std::size_t from = std::max(pos, gapStart_);
    out.append(data_.data() + from + gapLength_, end - from);
  }
  return out;
}

// Can shrink the array as well as grow it, but never below the present text. The allocation comes
// before any change, so a failure leaves the buffer as it was.
bool GapBuffer::fit(std::size_t needed) {
  std::size_t wanted = CapacityFor(std::max(needed, length()));
  if (wanted == 0) return false;
  if (wanted == data_.size()) return true;
  try {
    std::vector<char> grown(wanted);
    std::string_view head = before();
    std::string_view tail = after();
    std::memcpy(grown.data(), head.data(), head.size());
    std::memcpy(grown.data() + wanted - tail.size(), tail.data(), tail.size());
    gapLength_ = wanted - head.size() - tail.size();
    data_.swap(grown);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// With the gap at 10, 5 long, moving to 7 shifts bytes 7 to 9 up to 12 to 14.
void GapBuffer::moveGap(std::size_t pos) {
  if (pos < gapStart_) {
    std::size_t n = gapStart_ - pos;
    std::memmove(data_.data() + pos + gapLength_, data_.data() + pos, n);
    bytesMoved_ += n;
  } else if (pos > gapStart_) {
    std::size_t n = pos - gapStart_;
    std::memmove(data_.data() + gapStart_, data_.data() + gapStart_ + gapLength_, n);
    bytesMoved_ += n;
  }
  gapStart_ = pos;
}

void GapBuffer::replace(std::size_t pos, std::size_t count, std::string_view text) {
  // The gap moves to `pos`; the deleted bytes join it and the new ones fill its start.
  moveGap(pos);
  // Needs `pos + count` within the text, and `text` no longer than the widened gap, or gapLength_
  // would wrap around.
  gapLength_ += count;
  if (!text.empty()) std::memcpy(data_.data() + gapStart_, text.data(), text.size());
  gapStart_ += text.size();
  gapLength_ -= text.size();
}

void GapBuffer::assign(std::string_view text) {
  if (!text.empty()) std::memcpy(data_.data(), text.data(), text.size());
  gapStart_ = text.size();
  gapLength_ = data_.size() - text.size();
}

}  // namespace nokturn::editor
