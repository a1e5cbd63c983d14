// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The synthesized input and window commands the engine produces, one call per input event
// or window request, in the order the engine makes them. A sink turns them into real
// input (X11, uinput, Windows' input synthesis) or into text (the simulation trace).
#pragma once

#include <cstdint>

namespace quillaro {

enum class SinkMouseButton { kLeft, kRight, kMiddle };

enum class WindowCommand {
  kCut,
  kCopy,
  kPaste,
  kUndo,
  kRedo,
  kClose,     // the foreground window
  kMinimize,  // the foreground window
  kMaximize,  // the foreground window
};

// Why the cursor is set: a relative step of the stick (computed from a cursor read) or an
// absolute position of the analog absolute mode. Sinks that cannot read the cursor use it.
enum class CursorMoveKind { kRelative, kAbsolute };

struct CursorPos {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const CursorPos&, const CursorPos&) = default;
};

class OutputSink {
 public:
  virtual ~OutputSink() = default;

  // A mouse button at the cursor; nx, ny is the normalised position 0..65535 of
  // GetAbsoluteCursorPos, for sinks that need it. A double click arrives as four calls.
  virtual void MouseButton(SinkMouseButton button, bool down, std::int32_t nx, std::int32_t ny) = 0;
  // A key by virtual-key code (0..255) and scan code (0..255).
  virtual void Key(std::uint8_t vk, std::uint8_t scan, bool down) = 0;
  // The cursor position in screen pixels.
  virtual CursorPos GetCursorPos() = 0;
  // Moves the cursor; positions outside the screen are clamped by the sink.
  virtual void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind kind) = 0;
  // The wheel for the window under the cursor at (x, y): a signed distance in Windows'
  // wheel units, 120 to a notch (WHEEL_DELTA); + is away from the user, i.e. up.
  virtual void Wheel(std::int32_t distance, std::int32_t x, std::int32_t y) = 0;
  // A page scroll for the window under the cursor at (x, y).
  virtual void VScroll(bool pageDown, std::int32_t x, std::int32_t y) = 0;
  // A command for the foreground window.
  virtual void Command(WindowCommand command) = 0;
  // Called once at the end of every processed tick; sinks may flush buffered events.
  virtual void Flush() {}
  // After a tick that leaves the engine without ticks to come until something happens (a
  // rest, no controller): a sink may let go of what it keeps up between ticks.
  virtual void Quiet() {}
};

}  // namespace quillaro
