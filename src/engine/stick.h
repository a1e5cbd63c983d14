// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The stick handler: the X and Y axes drive the cursor (analog relative, analog absolute,
// digital) or the four arrow keys, in the mode the stick options select.
#pragma once

#include <array>
#include <cstdint>

#include "engine/joy_state.h"
#include "engine/output_sink.h"
#include "settings/records.h"

namespace quillaro {

struct MoveRemainder {
  float x = 0.0f;
  float y = 0.0f;
};

// The fractional move of one tick, before the remainder is added.
struct FloatMove {
  float x = 0.0f;
  float y = 0.0f;
};

struct PixelStep {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Keyboard mode's keys, in the order they are handled and released.
enum ArrowDirection : int { ARROW_LEFT = 0, ARROW_UP, ARROW_RIGHT, ARROW_DOWN };
inline constexpr std::size_t kArrowCount = 4;

class StickHandler {
 public:
  explicit StickHandler(OutputSink& sink) : sink_(sink) {}

  void SetScreenSize(std::int32_t width, std::int32_t height);

  // One tick: nothing at all while `suspended`; otherwise the mode's handler. A mode
  // outside the named range does nothing.
  void ProcessStick(std::uint32_t elapsed, const DIJOYSTATE2& state, const CStickOption& option,
                    bool suspended);

  void MoveAnalogRelative(std::uint32_t elapsed, const DIJOYSTATE2& state,
                          const CStickOption& option);
  // An axis whose calibrated top-left value is 0 has no mapping and leaves the cursor
  // where it is on that axis.
  void MoveAnalogAbsolute(const DIJOYSTATE2& state, const CStickOption& option);
  void MoveDigital(std::uint32_t elapsed, const DIJOYSTATE2& state, const CStickOption& option);
  void PressArrowKeys(const DIJOYSTATE2& state);

  // Adds a fractional move to the remainder and takes out the whole pixels (truncated
  // toward zero), keeping the fraction with its sign for the next tick.
  PixelStep AccumulateMove(float fx, float fy);

  // Lets go of every arrow key keyboard mode holds, in the order left, up, right, down.
  void ReleaseArrowKeys();

  // Asked after the tick that read `state`: whether further ticks of `period` ms that read
  // it too would send nothing and change nothing. In the relative modes that needs the
  // stick inside the dead zone (or a speed of 0) and no whole pixel left over; the other
  // modes act only on a change of the state.
  bool AtRest(std::uint32_t period, const DIJOYSTATE2& state, const CStickOption& option,
              bool suspended) const;

  const MoveRemainder& Remainder() const { return g_MoveRemainder; }
  CursorPos LastAbsolute() const { return g_ptLastAbsolute; }
  bool ArrowDown(int direction) const { return g_bArrowDown[static_cast<std::size_t>(direction)]; }

 private:
  void MoveBy(PixelStep step);
  // What the relative modes compute from the state, shared by their moves and AtRest.
  static FloatMove AnalogRelativeMove(std::uint32_t elapsed, const DIJOYSTATE2& state,
                                      const CStickOption& option);
  static FloatMove DigitalMove(std::uint32_t elapsed, const DIJOYSTATE2& state,
                               const CStickOption& option);

  OutputSink& sink_;
  std::int32_t g_nScreenWidth = 0;
  std::int32_t g_nScreenHeight = 0;
  MoveRemainder g_MoveRemainder;
  CursorPos g_ptLastAbsolute;
  std::array<bool, kArrowCount> g_bArrowDown{};
};

}  // namespace quillaro
