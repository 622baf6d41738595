// The program's own commands, carried out by MinimaApp. The toolkit's commands (cmQuit, cmSave,
// ...) and the editor's (cmEditorPrint) come from their layers.
#pragma once

#include <cstdint>

namespace nokturn::app {

inline constexpr std::uint16_t cmAbout = 102;
inline constexpr std::uint16_t cmHelpText = 103;
inline constexpr std::uint16_t cmStarNotes = 104;
inline constexpr std::uint16_t cmPrint = 105;
inline constexpr std::uint16_t cmCloseAll = 106;

inline constexpr std::uint16_t cmNightToday = 111;
inline constexpr std::uint16_t cmNightTomorrow = 112;
inline constexpr std::uint16_t cmNightFriday = 113;
inline constexpr std::uint16_t cmNightSaturday = 114;
inline constexpr std::uint16_t cmNightNextFriday = 115;
inline constexpr std::uint16_t cmNightNextSaturday = 116;
inline constexpr std::uint16_t cmNightChosen = 117;
inline constexpr std::uint16_t cmSetNightsUntil = 118;
inline constexpr std::uint16_t cmSetNightDate = 119;
inline constexpr std::uint16_t cmNightChart = 120;

inline constexpr std::uint16_t cmStarVisible = 121;
inline constexpr std::uint16_t cmStarAll = 122;
inline constexpr std::uint16_t cmSetStarFrom = 123;
inline constexpr std::uint16_t cmSetStarTo = 124;
inline constexpr std::uint16_t cmChooseStar = 125;

inline constexpr std::uint16_t cmViewCatalog = 131;
inline constexpr std::uint16_t cmVisibility = 132;
inline constexpr std::uint16_t cmColumns = 133;
inline constexpr std::uint16_t cmOpenCatalog = 134;
// Put by start-up, bound to no key: tells what went wrong with the catalog and then with the
// settings file once the screen is up. One command for both: a box's own loop would take a
// second one from the queue.
inline constexpr std::uint16_t cmTellStartUp = 135;
inline constexpr std::uint16_t cmSite = 136;

}  // namespace nokturn::app
