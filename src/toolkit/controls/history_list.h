// The input lines' history lists: earlier texts kept by list number for the whole run, shared by
// every dialog that uses the same number. Newest first, no duplicates, at most kHistoryLimit
// texts per list; empty texts are not kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nokturn::toolkit {

inline constexpr int kHistoryLimit = 20;

// Adds `text` as the newest entry of list `id`; an equal older entry goes away.
void HistoryAdd(std::uint8_t id, std::string_view text);
// The number of texts in list `id`.
int HistoryCount(std::uint8_t id);
// Entry `index` of list `id`, 0 being the newest; empty when there is no such entry.
std::string HistoryStr(std::uint8_t id, int index);
// Forgets every list.
void ClearHistory();

}  // namespace nokturn::toolkit
