// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The button mapper: pad buttons 0..31 turned into press and release events (reverse,
// edge detection, rapid fire, no repeat of the last event sent), dispatched in ascending
// button order to the output actions.
#pragma once

#include <array>
#include <cstdint>

#include "engine/joy_state.h"
#include "engine/output_actions.h"
#include "settings/records.h"

namespace quillaro {

// The mapper's runtime record of one pad button.
struct PadButtonState {
  std::uint32_t m_dwLastRepeatTime = 0;  // time of the last rapid-fire release
  std::uint32_t m_dwPressTime = 0;       // time of the latest press edge; 0 while not held
  bool m_bLastPressed = false;           // logical state (after reverse) at the previous tick
  EButtonEdge m_eLastSent = EDGE_RELEASE;
  HeldOutput m_Held;  // what this button's output actually holds down
};

class ButtonMapper {
 public:
  explicit ButtonMapper(OutputActions& actions) : actions_(actions) {}

  // One pass over the 32 buttons. While `suspended` the buttons are tracked but nothing
  // is sent. The records are created on the first call, with `now` as the repeat time.
  void MapButtons(std::uint32_t now, const DIJOYSTATE2& state, const PadButtonArray& buttons,
                  bool suspended);

  // Between two passes: the press and release edges of the buttons whose state in `state`
  // differs from the last pass's, sent in ascending button order as the pass at `at` would
  // send them (a press counts from `at`, which is what rapid fire's wait and repeats are
  // timed from), so that the passes after it send what they would have sent had the pass at
  // `at` read `state`. Nothing else: rapid fire's repeats wait for the passes.
  void MapEdges(std::uint32_t at, const DIJOYSTATE2& state, const PadButtonArray& buttons,
                bool suspended);

  // Lets go of every output still held, in button order, and records each button's output
  // as up (m_eLastSent = EDGE_RELEASE), so that nothing stays down when input stops.
  void ReleaseAll();

  // Asked after the pass that read `state`: whether further passes that read it too would
  // send nothing and change nothing, which holds unless a held button has rapid fire.
  bool AtRest(const DIJOYSTATE2& state, const PadButtonArray& buttons) const;

  const PadButtonState& State(int index) const { return states_[static_cast<std::size_t>(index)]; }

 private:
  OutputActions& actions_;
  bool created_ = false;
  std::array<PadButtonState, kPadButtonCount> states_{};
};

}  // namespace quillaro
