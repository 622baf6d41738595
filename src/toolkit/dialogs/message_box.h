// The standard boxes, run modally in the desktop of the program they are given.
//
// MessageBox: a 40 by 9 dialog centred in the desktop (MessageBoxRect: in the given rectangle,
// desktop coordinates) whose title tells the kind, with the text as a StaticText (so
// CentredMessage("Text") stands centred on the second row) and the chosen buttons at the bottom
// right, in the order Yes, No, OK, Cancel. It returns the command of the button pressed (cmYes,
// cmNo, cmOK, cmCancel; Esc is cmCancel).
//
// InputBox: a dialog with a label, an input line of at most `limit` bytes holding `text`, and
// the buttons "O~K~" (default) and "Cancel"; 60 by 8 centred (InputBoxRect: the given rectangle).
// It returns the ending command and writes the text back unless the box was cancelled.
//
// CriticalErrorPrompt: a device error offered for retry: the text centred on the second row of an
// error box with "~R~etry" (default) and "Cancel". True for retry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/base/geometry.h"

namespace nokturn::toolkit {

class Program;

// Kinds (the low two bits).
inline constexpr std::uint16_t mfWarning = 0x0000;
inline constexpr std::uint16_t mfError = 0x0001;
inline constexpr std::uint16_t mfInformation = 0x0002;
inline constexpr std::uint16_t mfConfirmation = 0x0003;
// Buttons.
inline constexpr std::uint16_t mfYesButton = 0x0100;
inline constexpr std::uint16_t mfNoButton = 0x0200;
inline constexpr std::uint16_t mfOKButton = 0x0400;
inline constexpr std::uint16_t mfCancelButton = 0x0800;
inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

inline constexpr int kMessageBoxWidth = 40;
inline constexpr int kMessageBoxHeight = 9;
// The columns and rows that such a box gives its text.
inline constexpr int kMessageTextWidth = kMessageBoxWidth - 5;
inline constexpr int kMessageTextRows = kMessageBoxHeight - 5;

std::uint16_t MessageBox(Program& app, std::string_view text, std::uint16_t flags);
std::uint16_t MessageBoxRect(Program& app, const Rect& bounds, std::string_view text, std::uint16_t flags);

std::uint16_t InputBox(Program& app, std::string_view title, std::string_view label, std::string& text, int limit);
std::uint16_t InputBoxRect(Program& app, const Rect& bounds, std::string_view title, std::string_view label,
                           std::string& text, int limit);

bool CriticalErrorPrompt(Program& app, std::string_view text);

// A rectangle of the given size centred in the program's desktop (desktop coordinates).
Rect CentredInDesktop(Program& app, int width, int height);

}  // namespace nokturn::toolkit
