// The editors' option flags (EditorContext::options) and what a word is to the search.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nokturn::editor {

// EditorContext::options bits.
inline constexpr std::uint16_t efCaseSensitive = 0x0001;
inline constexpr std::uint16_t efWholeWordsOnly = 0x0002;
inline constexpr std::uint16_t efPromptOnReplace = 0x0004;
inline constexpr std::uint16_t efReplaceAll = 0x0008;
inline constexpr std::uint16_t efDoReplace = 0x0010;  // cmSearchAgain repeats a replace
inline constexpr std::uint16_t efBackupFiles = 0x0100;

inline constexpr std::uint16_t kInitialEditorOptions = efBackupFiles | efPromptOnReplace;
inline constexpr std::size_t kMaxSearchText = 80;

// Word characters: 0-9, A-Z, a-z and '_'. Every other byte, Czech letters included, separates words.
constexpr bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace nokturn::editor
