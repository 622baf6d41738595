/*
 * Keeps the chunks both singly and joined, and refuses everything after the first one that does
 * not fit.
 */
#include "reports/report_port.h"

#include <algorithm>

namespace nokturn::reports {

void MemoryReportPort::ReportSink(std::string_view chunk) {
  if (aborted_) return;
  // The min keeps the unsigned subtraction from wrapping; a chunk that fills the capacity exactly
  // still fits.
  if (chunk.size() > capacity_ - std::min(capacity_, text_.size())) {
    aborted_ = true;
    return;
  }
  chunks_.emplace_back(chunk);
  text_ += chunk;
}

bool MemoryReportPort::DrainKeyboard(std::uint8_t key) {
  ++drainCalls_;
  if (keyBatches.empty()) return false;
  const std::vector<std::uint8_t> waiting = keyBatches.front();
  keyBatches.pop_front();
  return std::find(waiting.begin(), waiting.end(), key) != waiting.end();
}

}  // namespace nokturn::reports
