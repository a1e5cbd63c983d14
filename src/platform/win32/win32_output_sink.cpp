// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/win32/win32_output_sink.h"

#include <windows.h>

namespace quillaro {

namespace {

// The application framework's standard edit commands.
constexpr WPARAM kEditCut = 57635;
// These identifiers fit in 16 bits, so as wParam they leave the high word 0, which is how
// WM_COMMAND marks a menu choice.
constexpr WPARAM kEditCopy = 57634;
constexpr WPARAM kEditPaste = 57637;
constexpr WPARAM kEditUndo = 57643;
constexpr WPARAM kEditRedo = 57644;

// Sends and waits, but not without end: a window that does not answer must not hold up
// the tick (and with it every other output) for good.
void Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  // WindowFromPoint and GetForegroundWindow both return null when there is no window, so this one
  // test covers all callers.
  if (target == nullptr) return;
  // Receives the window's answer, which is not used; a timeout is not reported to the caller
  // either.
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(target, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                        Win32OutputSink::kMessageTimeoutMs, &result);
}

// Takes screen coordinates, which can be negative on a monitor left of or above the primary one.
HWND WindowUnder(std::int32_t x, std::int32_t y) {
  return ::WindowFromPoint(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
}

}  // namespace

std::int32_t Win32OutputSink::PrimaryScreenWidth() {
  return ::GetSystemMetrics(SM_CXSCREEN);
}

std::int32_t Win32OutputSink::PrimaryScreenHeight() {
  return ::GetSystemMetrics(SM_CYSCREEN);
}

void Win32OutputSink::MouseButton(SinkMouseButton button, bool down, std::int32_t nx,
                                  std::int32_t ny) {
  DWORD flags = 0;
  switch (button) {
    case SinkMouseButton::kLeft:
      flags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
      break;
    case SinkMouseButton::kRight:
      flags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
      break;
    case SinkMouseButton::kMiddle:
      flags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
      break;
  }
  ::mouse_event(flags | MOUSEEVENTF_ABSOLUTE, static_cast<DWORD>(nx), static_cast<DWORD>(ny), 0, 0);
}

void Win32OutputSink::Key(std::uint8_t vk, std::uint8_t scan, bool down) {
  ::keybd_event(vk, scan, down ? 0 : KEYEVENTF_KEYUP, 0);
}

CursorPos Win32OutputSink::GetCursorPos() {
  // Zeroed so that the result is defined even if the call fails. The leading :: on the call
  // matters: without it the name would find this method instead of the Windows function.
  POINT point{};
  ::GetCursorPos(&point);
  return CursorPos{point.x, point.y};
}

// The move kind is ignored, as both kinds carry a target position in pixels.
void Win32OutputSink::SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind) {
  ::SetCursorPos(x, y);
}

void Win32OutputSink::Wheel(std::int32_t distance, std::int32_t x, std::int32_t y) {
  // The cast keeps the low 16 bits, which the receiver reads as signed: -120 travels as 0xFF88.
  // Distances outside -32768 to 32767 would wrap.
  const WPARAM wParam = MAKEWPARAM(0, static_cast<WORD>(distance));
  // Screen coordinates, packed the same way: x = -5 becomes 0xFFFB and reads back as -5.
  const LPARAM lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
  Send(WindowUnder(x, y), WM_MOUSEWHEEL, wParam, lParam);
}

void Win32OutputSink::VScroll(bool pageDown, std::int32_t x, std::int32_t y) {
  // An lParam of 0 says the scroll comes from the window's own scroll bar, not from a scroll bar
  // control.
  Send(WindowUnder(x, y), WM_VSCROLL, pageDown ? SB_PAGEDOWN : SB_PAGEUP, 0);
}

void Win32OutputSink::Command(WindowCommand command) {
  // Holds for the five edit commands; the three window commands below replace it with
  // WM_SYSCOMMAND.
  UINT message = WM_COMMAND;
  WPARAM wParam = 0;
  switch (command) {
    case WindowCommand::kCut:
      wParam = kEditCut;
      break;
    case WindowCommand::kCopy:
      wParam = kEditCopy;
      break;
    case WindowCommand::kPaste:
      wParam = kEditPaste;
      break;
    case WindowCommand::kUndo:
      wParam = kEditUndo;
      break;
    case WindowCommand::kRedo:
      wParam = kEditRedo;
      break;
    case WindowCommand::kClose:
      message = WM_SYSCOMMAND;
      wParam = SC_CLOSE;
      break;
    case WindowCommand::kMinimize:
      message = WM_SYSCOMMAND;
      wParam = SC_MINIMIZE;
      break;
    case WindowCommand::kMaximize:
      message = WM_SYSCOMMAND;
      wParam = SC_MAXIMIZE;
      break;
  }
  // The foreground window is looked up at the moment of sending, so the command goes to whichever
  // window has the focus then.
  Send(::GetForegroundWindow(), message, wParam, 0);
}

}  // namespace quillaro
