// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/stick.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/output_actions.h"

namespace quillaro {

namespace {

// Turns each read of the X and Y axes into cursor moves or arrow key strokes. ProcessStick picks
// the mode: the two relative modes compute a fractional move from the elapsed time, pass it
// through AccumulateMove and send whole pixels with MoveBy, while the absolute and keyboard modes
// compare the new state with what they last sent and act on a difference. The remainder, the last
// absolute position and the arrow key flags persist between ticks, and AtRest uses the same move
// calculations to tell whether more ticks would matter.
constexpr std::int32_t kDigitalThreshold = 500;
constexpr float kAnalogFactor = 0.000001f;
constexpr float kDigitalFactor = 0.001f;

struct ArrowKey {
  std::uint8_t vk;
  std::uint8_t scan;
};
// The order must match ArrowDirection and the list of conditions in PressArrowKeys, because one
// index serves this table, those conditions and g_bArrowDown.
constexpr std::array<ArrowKey, kArrowCount> kArrowKeys{{
    {0x25, 0x4B},  // left
    {0x26, 0x48},  // up
    {0x27, 0x4D},  // right
    {0x28, 0x50},  // down
}};

std::int32_t ChooseSpeed(const DIJOYSTATE2& state, std::int32_t normal, std::int32_t slow,
                         std::int32_t turbo, std::int32_t slowButton, std::int32_t turboButton) {
  // ButtonDown treats an index outside 0..127 as a button that is not pressed.
  if (slowButton >= 0 && state.ButtonDown(slowButton)) return slow;
  // Checked second, so the slow speed wins when both buttons are down.
  if (turboButton >= 0 && state.ButtonDown(turboButton)) return turbo;
  return normal;
}

// The deflection beyond the dead zone, widened so that no stored value can overflow.
double Deflection(std::int32_t axis, std::int32_t deadZone) {
  const std::int64_t a = axis;
  const std::int64_t d = deadZone;
  // Subtracting the dead zone makes the movement start from zero at its edge instead of jumping:
  // with a dead zone of 100, an axis at 300 gives 200, one at -300 gives -200, and one at 100
  // gives 0.
  if (a > d) return static_cast<double>(a - d);
  if (a < -d) return static_cast<double>(a + d);
  return 0.0;
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A float that stays finite whatever a hand-edited speed asks for.
float ToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kMax, kMax));
}

}  // namespace

void StickHandler::SetScreenSize(std::int32_t width, std::int32_t height) {
  g_nScreenWidth = width;
  g_nScreenHeight = height;
}

void StickHandler::ProcessStick(std::uint32_t elapsed, const DIJOYSTATE2& state,
                                const CStickOption& option, bool suspended) {
  // Returning here, or changing to another mode, leaves pressed arrow keys down and their flags
  // set; ReleaseArrowKeys is what lifts them.
  if (suspended) return;
  switch (option.m_eMode) {
    case STICK_ANALOG_RELATIVE:
      MoveAnalogRelative(elapsed, state, option);
      break;
    case STICK_ANALOG_ABSOLUTE:
      MoveAnalogAbsolute(state, option);
      break;
    case STICK_DIGITAL:
      MoveDigital(elapsed, state, option);
      break;
    case STICK_KEYBOARD:
      PressArrowKeys(state);
      break;
    default:
      break;
  }
}

PixelStep StickHandler::AccumulateMove(float fx, float fy) {
  // Carrying the fraction lets slow movement add up: a remainder of 0.6 plus a move of 0.7 is 1.3,
  // which sends 1 pixel and keeps about 0.3.
  g_MoveRemainder.x += fx;
  g_MoveRemainder.y += fy;
  const PixelStep step{TruncToInt32(g_MoveRemainder.x), TruncToInt32(g_MoveRemainder.y)};
  g_MoveRemainder.x -= static_cast<float>(step.x);
  g_MoveRemainder.y -= static_cast<float>(step.y);
  return step;
}

void StickHandler::MoveBy(PixelStep step) {
  // Without a whole pixel to move, the cursor is neither read nor set.
  if (step.x == 0 && step.y == 0) return;
  const CursorPos pos = sink_.GetCursorPos();
  sink_.SetCursorPos(SaturatingAdd(pos.x, step.x), SaturatingAdd(pos.y, step.y),
                     CursorMoveKind::kRelative);
}

FloatMove StickHandler::AnalogRelativeMove(std::uint32_t elapsed, const DIJOYSTATE2& state,
                                           const CStickOption& option) {
  const double dx = Deflection(state.lX, option.m_iARel_StillRegion);
  const double dy = Deflection(state.lY, option.m_iARel_StillRegion);
  const double speed =
      ChooseSpeed(state, option.m_iARel_Speed, option.m_iARel_SpeedS, option.m_iARel_SpeedT,
                  option.m_iARel_ButtonS, option.m_iARel_ButtonT);
  // With 500 beyond the dead zone, a speed of 1000 and 20 ms, the move is 500 * 1000 * 20 *
  // 0.000001 = 10 pixels.
  const double k = static_cast<double>(elapsed) * static_cast<double>(kAnalogFactor);
  return {ToFloat(dx * speed * k), ToFloat(dy * speed * k)};
}

FloatMove StickHandler::DigitalMove(std::uint32_t elapsed, const DIJOYSTATE2& state,
                                    const CStickOption& option) {
  const double speed =
      ChooseSpeed(state, option.m_iDRel_Speed, option.m_iDRel_SpeedS, option.m_iDRel_SpeedT,
                  option.m_iDRel_ButtonS, option.m_iDRel_ButtonT);
  // The deflection does not scale this move: past the threshold, a speed of 400 over 20 ms gives 8
  // pixels, and an axis at exactly 500 still gives none.
  const double v = speed * static_cast<double>(elapsed) * static_cast<double>(kDigitalFactor);
  const auto along = [v](std::int32_t axis) {
    if (axis > kDigitalThreshold) return ToFloat(v);
    if (axis < -kDigitalThreshold) return ToFloat(-v);
    return 0.0f;
  };
  return {along(state.lX), along(state.lY)};
}

void StickHandler::MoveAnalogRelative(std::uint32_t elapsed, const DIJOYSTATE2& state,
                                      const CStickOption& option) {
  const FloatMove move = AnalogRelativeMove(elapsed, state, option);
  MoveBy(AccumulateMove(move.x, move.y));
}

void StickHandler::MoveDigital(std::uint32_t elapsed, const DIJOYSTATE2& state,
                               const CStickOption& option) {
  const FloatMove move = DigitalMove(elapsed, state, option);
  MoveBy(AccumulateMove(move.x, move.y));
}

void StickHandler::MoveAnalogAbsolute(const DIJOYSTATE2& state, const CStickOption& option) {
  const auto map = [](std::int32_t axis, std::int32_t topLeft, std::int32_t extent) {
    // The calibrated top-left value maps to 0, the centre to half the extent and the opposite
    // value to the full extent. With a top-left of -1000, an axis at 500 and a width of 1920, the
    // ratio is -0.5 and the result 1.5 * 0.5 * 1920 = 1440.
    const double ratio = static_cast<double>(axis) / static_cast<double>(topLeft);
    return TruncToInt32((1.0 - ratio) * 0.5 * static_cast<double>(extent));
  };
  const bool haveX = option.m_ptAAbs_TopLeftX != 0;
  const bool haveY = option.m_ptAAbs_TopLeftY != 0;
  if (!haveX && !haveY) return;

  // Starting from the last target makes an unmapped axis compare equal below, so only a mapped
  // axis can cause a move.
  CursorPos target = g_ptLastAbsolute;
  if (haveX) target.x = map(state.lX, option.m_ptAAbs_TopLeftX, g_nScreenWidth);
  if (haveY) target.y = map(state.lY, option.m_ptAAbs_TopLeftY, g_nScreenHeight);

  // A stick that holds its position sends nothing, which leaves the cursor free to be moved by
  // other means.
  if (target != g_ptLastAbsolute) {
    CursorPos set = target;
    if (!haveX || !haveY) {
      // The unmapped axis keeps the cursor's own coordinate.
      const CursorPos pos = sink_.GetCursorPos();
      if (!haveX) set.x = pos.x;
      if (!haveY) set.y = pos.y;
    }
    sink_.SetCursorPos(set.x, set.y, CursorMoveKind::kAbsolute);
  }
  g_ptLastAbsolute = target;
}

void StickHandler::PressArrowKeys(const DIJOYSTATE2& state) {
  const std::array<bool, kArrowCount> active{
      (state.lX < -kDigitalThreshold),
      (state.lY < -kDigitalThreshold),
      (state.lX > kDigitalThreshold),
      (state.lY > kDigitalThreshold),
  };
  for (std::size_t i = 0; i < kArrowCount; ++i) {
    // Only a change is sent, so a held direction gives one key down and, later, one key up.
    // Diagonals hold two keys at once.
    if (active[i] != g_bArrowDown[i]) sink_.Key(kArrowKeys[i].vk, kArrowKeys[i].scan, active[i]);
    g_bArrowDown[i] = active[i];
  }
}

bool StickHandler::AtRest(std::uint32_t period, const DIJOYSTATE2& state,
                          const CStickOption& option, bool suspended) const {
  if (suspended) return true;  // the handler does nothing at all
  // The tick that read `state` brought the absolute position and the arrow keys in line
  // with it; only the relative modes move on with time. Adding a move of zero leaves the
  // remainder as it is, and a remainder below one pixel gives no step.
  const auto still = [this](FloatMove move) {
    // A whole pixel can be left over after a tick when the step was cut to the 32-bit range;
    // further ticks would still send it, so the stick is not at rest.
    return move.x == 0.0f && move.y == 0.0f && TruncToInt32(g_MoveRemainder.x) == 0 &&
           TruncToInt32(g_MoveRemainder.y) == 0;
  };
  switch (option.m_eMode) {
    case STICK_ANALOG_RELATIVE:
      return still(AnalogRelativeMove(period, state, option));
    case STICK_DIGITAL:
      return still(DigitalMove(period, state, option));
    default:
      return true;
  }
}

void StickHandler::ReleaseArrowKeys() {
  for (std::size_t i = 0; i < kArrowCount; ++i) {
    if (g_bArrowDown[i]) sink_.Key(kArrowKeys[i].vk, kArrowKeys[i].scan, false);
    g_bArrowDown[i] = false;
  }
}

}  // namespace quillaro
