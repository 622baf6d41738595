/*
 * Finds the text attribute for a palette kind and a role by plain indexing into one constant
 * table. The enum value of a role is its row number, and the kind picks one of the three attribute
 * columns, so a lookup searches nothing and changes no state. That works just as long as the rows
 * stand in enum order, which a compile-time check over the whole table enforces. PaletteAttribute
 * relies on that check and tests nothing but the range of the index.
 */
#include "toolkit/views/palette.h"

#include <iterator>

namespace nokturn::toolkit {

namespace {

// One row per role, in the order of PaletteRole: colour, black-and-white, monochrome.
struct Row {
  // Read by Complete() alone; a lookup goes by position and never compares this field.
  PaletteRole role;
  std::uint8_t colour;
  std::uint8_t blackWhite;
  std::uint8_t mono;
};

// A role added to the enum needs its row at the same position here, or the build stops at the
// static_assert below.
constexpr Row kRows[] = {
    {PaletteRole::DesktopBackground, 0x71, 0x77, 0x07},
    {PaletteRole::MenuNormal, 0x70, 0x70, 0x70},
    {PaletteRole::MenuDisabled, 0x78, 0x78, 0x70},
    {PaletteRole::MenuHot, 0x74, 0x7F, 0x7F},
    {PaletteRole::MenuSelected, 0x20, 0x07, 0x07},
    {PaletteRole::MenuSelectedDisabled, 0x28, 0x08, 0x07},
    {PaletteRole::MenuSelectedHot, 0x24, 0x0F, 0x0F},
    {PaletteRole::StatusNormal, 0x70, 0x70, 0x70},
    {PaletteRole::StatusDisabled, 0x78, 0x78, 0x70},
    {PaletteRole::StatusHot, 0x74, 0x7F, 0x7F},
    {PaletteRole::StatusSelected, 0x20, 0x07, 0x07},
    {PaletteRole::BlueFramePassive, 0x17, 0x07, 0x07},
    {PaletteRole::BlueFrameActive, 0x1F, 0x0F, 0x0F},
    {PaletteRole::BlueFrameIcon, 0x1A, 0x0F, 0x0F},
    {PaletteRole::BlueScrollBarPage, 0x31, 0x07, 0x07},
    {PaletteRole::BlueScrollBarControls, 0x31, 0x07, 0x07},
    {PaletteRole::EditorNormal, 0x1E, 0x07, 0x07},
    {PaletteRole::EditorSelected, 0x71, 0x70, 0x70},
    {PaletteRole::CyanFramePassive, 0x37, 0x07, 0x07},
    {PaletteRole::CyanFrameActive, 0x3F, 0x0F, 0x0F},
    {PaletteRole::CyanFrameIcon, 0x3A, 0x0F, 0x0F},
    {PaletteRole::CyanScrollBarPage, 0x13, 0x07, 0x07},
    {PaletteRole::CyanScrollBarControls, 0x13, 0x07, 0x07},
    {PaletteRole::CyanText, 0x3E, 0x07, 0x07},
    {PaletteRole::CyanTextSelected, 0x71, 0x70, 0x70},
    {PaletteRole::DialogFramePassive, 0x70, 0x70, 0x70},
    {PaletteRole::DialogFrameActive, 0x7F, 0x7F, 0x7F},
    {PaletteRole::DialogFrameIcon, 0x7A, 0x7F, 0x7F},
    {PaletteRole::DialogBackground, 0x70, 0x70, 0x70},
    {PaletteRole::ScrollBarPage, 0x13, 0x07, 0x07},
    {PaletteRole::ScrollBarControls, 0x13, 0x07, 0x07},
    {PaletteRole::StaticText, 0x70, 0x70, 0x70},
    {PaletteRole::LabelNormal, 0x70, 0x70, 0x70},
    {PaletteRole::LabelSelected, 0x7F, 0x7F, 0x7F},
    {PaletteRole::LabelHot, 0x7E, 0x7F, 0x7F},
    {PaletteRole::ButtonNormal, 0x20, 0x07, 0x07},
    {PaletteRole::ButtonDefault, 0x2B, 0x07, 0x07},
    {PaletteRole::ButtonSelected, 0x2F, 0x0F, 0x0F},
    {PaletteRole::ButtonDisabled, 0x78, 0x78, 0x70},
    {PaletteRole::ButtonHot, 0x2E, 0x0F, 0x0F},
    {PaletteRole::ButtonShadow, 0x70, 0x70, 0x70},
    {PaletteRole::ClusterNormal, 0x30, 0x07, 0x07},
    {PaletteRole::ClusterSelected, 0x3F, 0x0F, 0x0F},
    {PaletteRole::ClusterHot, 0x3E, 0x0F, 0x0F},
    {PaletteRole::ClusterDisabled, 0x38, 0x08, 0x07},
    {PaletteRole::InputNormal, 0x1F, 0x0F, 0x07},
    {PaletteRole::InputSelected, 0x2F, 0x70, 0x70},
    {PaletteRole::InputArrows, 0x1A, 0x07, 0x07},
    {PaletteRole::HistoryArrow, 0x2A, 0x70, 0x70},
    {PaletteRole::HistorySides, 0x72, 0x07, 0x07},
    {PaletteRole::ListNormal, 0x30, 0x07, 0x07},
    {PaletteRole::ListFocused, 0x2F, 0x70, 0x70},
    {PaletteRole::ListSelected, 0x3E, 0x0F, 0x0F},
    {PaletteRole::ListDivider, 0x31, 0x07, 0x07},
    {PaletteRole::InfoPane, 0x1F, 0x0F, 0x07},
    {PaletteRole::Shadow, 0x08, 0x08, 0x07},
};

// The count is compared first because the loop runs over the rows present and would accept a table
// that lacks its last ones. The loop then finds rows out of place: with MenuNormal (1) and
// MenuDisabled (2) swapped, row 1 would hold role 2 and the result is false.
constexpr bool Complete() {
  if (std::size(kRows) != static_cast<std::size_t>(kPaletteRoleCount)) return false;
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (static_cast<std::size_t>(kRows[i].role) != i) return false;
  }
  return true;
}
static_assert(Complete(), "every palette role has one row, in the order of the enum");

}  // namespace

std::uint8_t PaletteAttribute(PaletteKind kind, PaletteRole role) {
  const auto i = static_cast<std::size_t>(role);
  // PaletteRole::Count equals the number of rows, so it ends here, as does any larger value cast
  // to the enum, instead of reading past the table.
  if (i >= std::size(kRows)) return 0x07;
  switch (kind) {
    case PaletteKind::Colour:
      return kRows[i].colour;
    case PaletteKind::BlackWhite:
      return kRows[i].blackWhite;
    case PaletteKind::Monochrome:
      return kRows[i].mono;
  }
  // Reached when kind holds a value outside the three enumerators; it gives the same attribute as
  // a role out of range.
  return 0x07;
}

}  // namespace nokturn::toolkit
