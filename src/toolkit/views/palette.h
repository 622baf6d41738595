// Colours by role. A view never names an attribute: it asks for the attribute of a role
// (PaletteRole), and the application's current palette (colour, black-and-white or monochrome)
// gives the PC text attribute. One enum covers every kind of view, the controls included.
#pragma once

#include <cstdint>

namespace nokturn::toolkit {

enum class PaletteKind { Colour, BlackWhite, Monochrome };

enum class PaletteRole : std::uint8_t {
  // Application parts.
  DesktopBackground,
  MenuNormal,
  MenuDisabled,
  MenuHot,
  MenuSelected,
  MenuSelectedDisabled,
  MenuSelectedHot,
  StatusNormal,
  StatusDisabled,
  StatusHot,
  StatusSelected,
  // Blue windows (editor windows).
  BlueFramePassive,
  BlueFrameActive,
  BlueFrameIcon,
  BlueScrollBarPage,
  BlueScrollBarControls,
  EditorNormal,
  EditorSelected,
  // Cyan windows.
  CyanFramePassive,
  CyanFrameActive,
  CyanFrameIcon,
  CyanScrollBarPage,
  CyanScrollBarControls,
  CyanText,
  CyanTextSelected,
  // Grey windows: dialogs and their controls.
  DialogFramePassive,
  DialogFrameActive,
  DialogFrameIcon,
  DialogBackground,
  ScrollBarPage,
  ScrollBarControls,
  StaticText,
  LabelNormal,
  LabelSelected,
  LabelHot,
  ButtonNormal,
  ButtonDefault,
  ButtonSelected,
  ButtonDisabled,
  ButtonHot,
  ButtonShadow,
  ClusterNormal,
  ClusterSelected,
  ClusterHot,
  ClusterDisabled,
  InputNormal,
  InputSelected,
  InputArrows,
  HistoryArrow,
  HistorySides,
  ListNormal,
  ListFocused,
  ListSelected,
  ListDivider,
  InfoPane,
  Shadow,
  Count
};

inline constexpr int kPaletteRoleCount = static_cast<int>(PaletteRole::Count);

// The attribute of `role` in palette `kind`.
std::uint8_t PaletteAttribute(PaletteKind kind, PaletteRole role);

}  // namespace nokturn::toolkit
