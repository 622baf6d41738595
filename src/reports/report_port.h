// Where report text goes. The reports write chunks of at most kMaxChunk bytes of Kamenický text,
// CR (13) ending each line, and ask the port between nights (or minima) whether to go on.
// The full-screen program's port pastes each chunk into the report window; the batch tool's port
// writes to standard output; MemoryReportPort records them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace nokturn::reports {

inline constexpr std::size_t kMaxChunk = 255;
inline constexpr std::uint8_t kEscKey = 27;

class ReportPort {
 public:
  virtual ~ReportPort() = default;
  // Appends a chunk of at most kMaxChunk bytes. The empty chunk ends a report. While the
  // report is aborted, the port drops every chunk.
  virtual void ReportSink(std::string_view chunk) = 0;
  // Whether the report has been aborted (the window could take no more text).
  virtual bool ReportAborted() const = 0;
  // Consumes every key waiting; true when `key` was among them.
  virtual bool DrainKeyboard(std::uint8_t key) = 0;
};

// Records the chunks in memory. With a capacity, a chunk that would take the text beyond it is
// dropped and the report aborted, as a full window does. Keys pushed into `keys` wait for the
// next DrainKeyboard, one batch per call.
class MemoryReportPort : public ReportPort {
 public:
  MemoryReportPort() = default;
  explicit MemoryReportPort(std::size_t capacity) : capacity_(capacity) {}

  void ReportSink(std::string_view chunk) override;
  bool ReportAborted() const override { return aborted_; }
  bool DrainKeyboard(std::uint8_t key) override;

  const std::vector<std::string>& chunks() const { return chunks_; }
  const std::string& text() const { return text_; }
  int drainCalls() const { return drainCalls_; }
  // keyBatches[n] are the keys waiting at the (n+1)-th DrainKeyboard call.
  std::deque<std::vector<std::uint8_t>> keyBatches;

 private:
  std::size_t capacity_ = static_cast<std::size_t>(-1);
  std::vector<std::string> chunks_;
  std::string text_;
  bool aborted_ = false;
  int drainCalls_ = 0;
};

}  // namespace nokturn::reports
