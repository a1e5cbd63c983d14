// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controller test page: shows live what the controller sends (axes, sliders, the first
// hat, the pressed buttons). While it is the active page it holds the suspend counter, so
// the user can press buttons and move sticks without moving the cursor or typing; it lets
// go when it stops being active, and at the latest when the model goes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/joy_state.h"
#include "pages/page_model.h"

namespace quillaro {

// "%02d " for every pressed button (bit 7 set) of all 128, ascending; "" when none is.
std::string ButtonListText(const DIJOYSTATE2& state);

inline constexpr const char* kNoControllerText = "ジョイスティックが繋がれていません";

class TestPageModel : public PageModel, public TestPageIds {
 public:
  static constexpr int kTimerId = 1;
  static constexpr int kTimerMs = 20;

  explicit TestPageModel(PageContext& context);

  bool SuspendHeld() const { return suspend_.has_value(); }

 protected:
  void OnEvent(const Event& event) override;

 private:
  // Timer 1: follows a change of controller, then shows its state.
  void OnTimer();
  // Enables the rows of the axes, sliders and hat the controller has; with any of them
  // the buttons row too, and the message is cleared. Rows are only ever enabled here.
  void EnableControllerRows(const ControllerCaps& caps);
  // The value fields grey out (the labels and the last values stay) and the run-time
  // wording of the message shows.
  void ShowNoController();
  void ShowControllerState();

  Engine& engine_;
  std::optional<SuspendHold> suspend_;
  std::uint32_t m_pLastDevice = 0;  // the controller the rows were last set up for
};

}  // namespace quillaro
