// Events as the views receive them: keys, mouse, commands and broadcasts.
#pragma once

#include <cstdint>

#include "toolkit/base/geometry.h"
#include "toolkit/base/keys.h"

namespace nokturn::toolkit {

// Event kinds (Event::what).
inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;
inline constexpr std::uint16_t evMouseAuto = 0x0008;
inline constexpr std::uint16_t evKeyDown = 0x0010;
inline constexpr std::uint16_t evMouseWheel = 0x0020;
inline constexpr std::uint16_t evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;
inline constexpr std::uint16_t evMessage = 0xFF00;
// The terminal changed its size; the application re-lays itself. Comes only from a terminal.
inline constexpr std::uint16_t evResize = 0x0400;

// Mouse buttons (MouseEvent::buttons).
inline constexpr std::uint8_t mbLeftButton = 0x01;
inline constexpr std::uint8_t mbRightButton = 0x02;
inline constexpr std::uint8_t mbMiddleButton = 0x04;

struct MouseEvent {
  Point where;               // screen cell
  std::uint8_t buttons = 0;  // buttons held
  bool doubleClick = false;
  std::uint16_t controlKeyState = 0;
  int wheel = 0;  // evMouseWheel: -1 up, +1 down
};

struct KeyEvent {
  KeyCode keyCode = kbNoKey;
  std::uint16_t controlKeyState = 0;  // kbShift, kbCtrlShift, kbAltShift
  std::uint8_t charCode() const { return CharCode(keyCode); }
  std::uint8_t scanCode() const { return ScanCode(keyCode); }
};

struct MessageEvent {
  std::uint16_t command = 0;
  void* infoPtr = nullptr;
};

struct Event {
  std::uint16_t what = evNothing;
  MouseEvent mouse;
  KeyEvent keyDown;
  MessageEvent message;
};

// A command event, as menus, buttons and frame icons put it into the queue.
inline Event CommandEvent(std::uint16_t command, void* infoPtr = nullptr) {
  Event event;
  event.what = evCommand;
  event.message.command = command;
  event.message.infoPtr = infoPtr;
  return event;
}

}  // namespace nokturn::toolkit
