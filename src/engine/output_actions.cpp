// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/output_actions.h"

#include <cmath>
#include <limits>

namespace quillaro {

namespace {

// Turns one press or release of a pad button into calls on the output sink. Dispatch sends a press
// to the handler for the button's type; mouse buttons and keys go down and are noted in the
// caller's HeldOutput slot, while double clicks, scrolls, window commands and window switches
// finish within the press and leave the slot alone. A release ignores the button's record and
// works from the slot. Mouse button calls carry the cursor scaled by the screen size, so
// SetScreenSize must come first for those coordinates to be other than 0.
constexpr std::uint8_t kVkShift = 0x10;
constexpr std::uint8_t kScanShift = 0x2A;
constexpr std::uint8_t kVkMenu = 0x12;
constexpr std::uint8_t kScanMenu = 0x38;
constexpr std::uint8_t kVkEscape = 0x1B;
constexpr std::uint8_t kScanEscape = 0x01;

// Wheel distances are in Windows' wheel units (120 to a notch); a scroll of three lines
// is 60.
constexpr std::int32_t kWheelPerLine = 20;

// Pixel 960 of an extent of 1920 gives 0.5 * 65535.0 = 32767.5, truncated to 32767. An extent of 0
// or less, as before SetScreenSize, gives 0 instead of a division by zero. Nothing is clamped
// here, so a negative pixel gives a negative result.
std::int32_t NormalisedCoordinate(std::int32_t pixel, std::int32_t extent) {
  if (extent <= 0) return 0;
  return TruncToInt32(static_cast<double>(pixel) / static_cast<double>(extent) * 65535.0);
}

}  // namespace

std::int32_t TruncToInt32(double value) {
  // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
  // which is undefined for it.
  if (std::isnan(value)) return 0;
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

void OutputActions::SetScreenSize(std::int32_t width, std::int32_t height) {
  g_nScreenWidth = width;
  g_nScreenHeight = height;
}

void OutputActions::Dispatch(EButtonEdge edge, const CPadButton& button, HeldOutput& held) {
  if (edge == EDGE_RELEASE) {
    ReleaseHeld(held);
    return;
  }
  switch (button.m_eButtonType) {
    case BUTTON_MOUSE:
      MouseButtonAction(edge, button, held);
      break;
    case BUTTON_KEYBOARD:
      KeyboardAction(edge, button, held);
      break;
    case BUTTON_FUNCTION:
      FunctionAction(edge, button);
      break;
    default:
      break;
  }
}

void OutputActions::GetAbsoluteCursorPos(std::int32_t& x, std::int32_t& y) {
  const CursorPos pos = sink_.GetCursorPos();
  x = NormalisedCoordinate(pos.x, g_nScreenWidth);
  y = NormalisedCoordinate(pos.y, g_nScreenHeight);
}

void OutputActions::MouseButtonAction(EButtonEdge edge, const CPadButton& button,
                                      HeldOutput& held) {
  if (edge != EDGE_PRESS) return;
  SinkMouseButton which;
  switch (button.m_eMouseButton) {
    case MOUSE_LEFT:
      which = SinkMouseButton::kLeft;
      break;
    case MOUSE_RIGHT:
      which = SinkMouseButton::kRight;
      break;
    case MOUSE_MIDDLE:
      which = SinkMouseButton::kMiddle;
      break;
    // Both clicks are completed here, so nothing is recorded and the pad button's later release
    // has no mouse button to lift on their account.
    case MOUSE_DOUBLE: {
      std::int32_t x = 0;
      std::int32_t y = 0;
      GetAbsoluteCursorPos(x, y);
      for (int i = 0; i < 2; ++i) {
        sink_.MouseButton(SinkMouseButton::kLeft, true, x, y);
        sink_.MouseButton(SinkMouseButton::kLeft, false, x, y);
      }
      return;
    }
    default:
      return;
  }
  std::int32_t x = 0;
  std::int32_t y = 0;
  GetAbsoluteCursorPos(x, y);
  sink_.MouseButton(which, true, x, y);
  held = HeldOutput{HeldOutput::Kind::kMouse, which, 0, 0};
}

void OutputActions::KeyboardAction(EButtonEdge edge, const CPadButton& button, HeldOutput& held) {
  if (edge != EDGE_PRESS) return;
  const auto vk = static_cast<std::uint8_t>(button.m_nKeyboardVKey & 0xFF);
  // The scan code is taken from bits 16 to 23: 0x001E0001 shifted right by 16 and masked gives
  // 0x1E.
  const auto scan = static_cast<std::uint8_t>((button.m_nKeyboardLParam >> 16) & 0xFF);
  sink_.Key(vk, scan, true);
  held = HeldOutput{HeldOutput::Kind::kKey, SinkMouseButton::kLeft, vk, scan};
}

void OutputActions::FunctionAction(EButtonEdge edge, const CPadButton& button) {
  if (edge != EDGE_PRESS) return;
  switch (button.m_eFunctionButton) {
    case FUNC_SCROLL_DOWN:
    case FUNC_SCROLL_UP:
      ScrollAction(button);
      break;
    case FUNC_CUT:
      sink_.Command(WindowCommand::kCut);
      break;
    case FUNC_COPY:
      sink_.Command(WindowCommand::kCopy);
      break;
    case FUNC_PASTE:
      sink_.Command(WindowCommand::kPaste);
      break;
    case FUNC_UNDO:
      sink_.Command(WindowCommand::kUndo);
      break;
    case FUNC_REDO:
      sink_.Command(WindowCommand::kRedo);
      break;
    case FUNC_CLOSE:
      sink_.Command(WindowCommand::kClose);
      break;
    case FUNC_MINIMIZE:
      sink_.Command(WindowCommand::kMinimize);
      break;
    case FUNC_MAXIMIZE:
      sink_.Command(WindowCommand::kMaximize);
      break;
    case FUNC_PREV_WINDOW:
      SwitchWindowAction(false);
      break;
    case FUNC_NEXT_WINDOW:
      SwitchWindowAction(true);
      break;
    default:
      break;
  }
}

void OutputActions::ScrollAction(const CPadButton& button) {
  const CursorPos pos = sink_.GetCursorPos();
  const bool down = button.m_eFunctionButton == FUNC_SCROLL_DOWN;
  if (button.m_eScrollSetting == SCROLL_PAGE) {
    sink_.VScroll(down, pos.x, pos.y);
    return;
  }
  std::int32_t lines = 0;
  switch (button.m_eScrollSetting) {
    case SCROLL_3_LINES:
      lines = 3;
      break;
    case SCROLL_6_LINES:
      lines = 6;
      break;
    case SCROLL_9_LINES:
      lines = 9;
      break;
    default:
      break;
  }
  if (down) lines = -lines;
  // Down is negative: six lines down give 20 * -6 = -120, one full notch toward the user.
  sink_.Wheel(kWheelPerLine * lines, pos.x, pos.y);
}

void OutputActions::SwitchWindowAction(bool withShift) {
  // Shift goes down first and comes up last, so it is held around the whole Alt+Escape stroke.
  // Every key is lifted again before returning, which is why no HeldOutput is needed.
  if (withShift) sink_.Key(kVkShift, kScanShift, true);
  sink_.Key(kVkMenu, kScanMenu, true);
  sink_.Key(kVkEscape, kScanEscape, true);
  sink_.Key(kVkEscape, kScanEscape, false);
  sink_.Key(kVkMenu, kScanMenu, false);
  if (withShift) sink_.Key(kVkShift, kScanShift, false);
}

void OutputActions::ReleaseHeld(HeldOutput& held) {
  switch (held.kind) {
    case HeldOutput::Kind::kMouse: {
      std::int32_t x = 0;
      std::int32_t y = 0;
      // The cursor is read again rather than remembered from the press, so a drag ends where the
      // cursor is now.
      GetAbsoluteCursorPos(x, y);
      sink_.MouseButton(held.mouse, false, x, y);
      break;
    }
    case HeldOutput::Kind::kKey:
      sink_.Key(held.vk, held.scan, false);
      break;
    case HeldOutput::Kind::kNone:
      break;
  }
  // Clearing the slot makes a second release send nothing.
  held = HeldOutput{};
}

}  // namespace quillaro
