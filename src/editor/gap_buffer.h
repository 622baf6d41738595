// GapBuffer: the bytes of one editor's text with a gap at the place of the last edit, so that
// typing and line-by-line insertion move only the bytes between the old and the new place.
// The storage starts at 4096 bytes and grows and shrinks in steps of 4096 bytes up to
// kMaxEditorSize (65 520, one step short of 64 KiB). The owner says how many bytes it needs
// (its text and whatever else it counts against the same limit) through fit().
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nokturn::editor {

inline constexpr std::size_t kBufferStep = 4096;
inline constexpr std::size_t kMaxEditorSize = 65520;

class GapBuffer {
 public:
  GapBuffer();  // allocates the first step; throws std::bad_alloc when it cannot

  std::size_t length() const { return data_.size() - gapLength_; }
  std::size_t capacity() const { return data_.size(); }
  std::size_t gapStart() const { return gapStart_; }
  char at(std::size_t i) const { return i < gapStart_ ? data_[i] : data_[i + gapLength_]; }
  std::string substr(std::size_t pos, std::size_t count) const;
  // The text in two pieces: before the gap and after it.
  std::string_view before() const { return {data_.data(), gapStart_}; }
  std::string_view after() const {
    return {data_.data() + gapStart_ + gapLength_, data_.size() - gapStart_ - gapLength_};
  }

  // Sets the capacity to the smallest step that holds `needed` bytes (never less than the text).
  // False, with nothing changed, when `needed` exceeds kMaxEditorSize or memory is short.
  bool fit(std::size_t needed);
  // Replaces `count` bytes at `pos` by `text`; the capacity must already hold the result.
  // The gap ends up after the inserted text.
  void replace(std::size_t pos, std::size_t count, std::string_view text);
  void assign(std::string_view text);  // the capacity must already hold it

  // The bytes the gap has moved over since construction: edits near each other move few.
  std::size_t bytesMoved() const { return bytesMoved_; }

 private:
  void moveGap(std::size_t pos);
  std::vector<char> data_;
  std::size_t gapStart_ = 0;
  std::size_t gapLength_ = 0;
  std::size_t bytesMoved_ = 0;
};

// The capacity step that holds `needed` bytes (0 when it is over the limit).
std::size_t CapacityFor(std::size_t needed);

}  // namespace nokturn::editor
