// Waiting for what another process does: a screen to show a text, a file to be written.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace nokturn::support {

// Polls `condition` every 20 ms until it holds or `limit` has passed; whether it held.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

}  // namespace nokturn::support
