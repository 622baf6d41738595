/*
 * Keeps the history texts in one process-wide map from list number to a deque, which the free
 * functions here read and change.
 */
#include "toolkit/controls/history_list.h"

#include <algorithm>
#include <deque>
#include <map>

namespace nokturn::toolkit {

namespace {

std::map<std::uint8_t, std::deque<std::string>>& Lists() {
  static std::map<std::uint8_t, std::deque<std::string>> lists;
  return lists;
}

}  // namespace

// Adding "a" to the list b, a gives a, b. text must not view an entry of the same list, because
// the removal shifts the strings before text is copied.
void HistoryAdd(std::uint8_t id, std::string_view text) {
  if (text.empty()) return;
  auto& list = Lists()[id];
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.emplace_front(text);
  if (list.size() > static_cast<std::size_t>(kHistoryLimit)) list.resize(kHistoryLimit);
}

int HistoryCount(std::uint8_t id) {
  // find, unlike the index operator, creates no empty list for an unknown number.
  const auto it = Lists().find(id);
  return it == Lists().end() ? 0 : static_cast<int>(it->second.size());
}

std::string HistoryStr(std::uint8_t id, int index) {
  const auto it = Lists().find(id);
  if (it == Lists().end() || index < 0 || index >= static_cast<int>(it->second.size())) return {};
  return it->second[static_cast<std::size_t>(index)];
}

void ClearHistory() { Lists().clear(); }

}  // namespace nokturn::toolkit
