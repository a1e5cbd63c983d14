// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Output through the Windows input services: mouse buttons and keys synthesized with
// mouse_event and keybd_event, the cursor read and set with GetCursorPos and SetCursorPos,
// and the window functions as window messages: the wheel and page scrolls to the window
// under the cursor, the edit commands and close, minimise and maximise to the foreground
// window.
//
// Mouse buttons carry the absolute flag and the normalised position but never the move
// flag, so they act where the cursor is; no relative move is ever synthesized (pointer
// acceleration would scale it).
#pragma once

#include <cstdint>

#include "engine/output_sink.h"

namespace quillaro {

class Win32OutputSink final : public OutputSink {
 public:
  // How long one message may keep the tick waiting for its window. A window that has not
  // answered by then, or that the system already counts as hung, is passed over.
  static constexpr unsigned kMessageTimeoutMs = 1000;

  // The primary screen's size in pixels (GetSystemMetrics).
  static std::int32_t PrimaryScreenWidth();
  static std::int32_t PrimaryScreenHeight();

  // mouse_event with the button's down or up flag and MOUSEEVENTF_ABSOLUTE at (nx, ny).
  void MouseButton(SinkMouseButton button, bool down, std::int32_t nx, std::int32_t ny) override;
  // keybd_event with the virtual key and the scan code; KEYEVENTF_KEYUP for a release and
  // no other flag (no extended-key flag).
  void Key(std::uint8_t vk, std::uint8_t scan, bool down) override;
  CursorPos GetCursorPos() override;
  // SetCursorPos; the system clamps it to the screen.
  void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind kind) override;
  // WM_MOUSEWHEEL to the window under (x, y): the distance in the high word of wParam, no
  // key-state flags, the position in lParam.
  void Wheel(std::int32_t distance, std::int32_t x, std::int32_t y) override;
  // WM_VSCROLL with SB_PAGEDOWN or SB_PAGEUP to the window under (x, y).
  void VScroll(bool pageDown, std::int32_t x, std::int32_t y) override;
  // WM_COMMAND with the framework's edit command (cut 57635, copy 57634, paste 57637,
  // undo 57643, redo 57644), or WM_SYSCOMMAND with SC_CLOSE, SC_MINIMIZE or SC_MAXIMIZE, to
  // the foreground window; nothing when there is none.
  void Command(WindowCommand command) override;
};

}  // namespace quillaro
