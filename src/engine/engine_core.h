// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine's per-tick work without the controller and the clock: the stick handler and
// then the button mapper, both on one snapshot of the settings. Engine-private; the tests
// and benchmarks drive it directly.
#pragma once

#include <cstdint>

#include "engine/button_mapper.h"
#include "engine/joy_state.h"
#include "engine/output_actions.h"
#include "engine/output_sink.h"
#include "engine/stick.h"
#include "settings/settings_store.h"

namespace quillaro {

class EngineCore {
 public:
  explicit EngineCore(OutputSink& sink) : actions(sink), mapper(actions), stick(sink) {}

  void SetScreenSize(std::int32_t width, std::int32_t height) {
    actions.SetScreenSize(width, height);
    stick.SetScreenSize(width, height);
  }

  // The stick before the buttons, so that a click lands where this tick put the cursor.
  void Process(std::uint32_t now, std::uint32_t elapsed, const DIJOYSTATE2& state,
               const SettingsStore::Snapshot& settings, bool suspended) {
    stick.ProcessStick(elapsed, state, settings.stickOption, suspended);
    mapper.MapButtons(now, state, settings.padButtons, suspended);
  }

  // Whether ticks of `period` ms that all read `state` with these settings would produce
  // nothing and change nothing but the engine's idea of the time: such ticks may be left
  // out. Asked after the tick that processed `state`.
  bool AtRest(std::uint32_t period, const DIJOYSTATE2& state,
              const SettingsStore::Snapshot& settings, bool suspended) const {
    return stick.AtRest(period, state, settings.stickOption, suspended) &&
           mapper.AtRest(state, settings.padButtons);
  }

  // Everything still held goes up: the pad buttons' outputs in button order, then the
  // arrow keys left, up, right, down.
  void ReleaseAll() {
    mapper.ReleaseAll();
    stick.ReleaseArrowKeys();
  }

  OutputActions actions;
  ButtonMapper mapper;
  StickHandler stick;
};

}  // namespace quillaro
