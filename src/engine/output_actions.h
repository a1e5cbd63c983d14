// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The output actions: one button event of the mapper turned into sink calls according to
// the button's record (mouse button, key or window function).
//
// Every action that puts something down records it in the button's HeldOutput, and every
// release lets go of what that slot records, not of what the button is assigned to by
// then: the user interface may change an assignment while the pad button is held, and a
// release computed from the new assignment would leave the old output stuck down.
#pragma once

#include <cstdint>

#include "engine/output_sink.h"
#include "settings/records.h"

namespace quillaro {

// The event code from the mapper to the actions, also remembered per button.
enum EButtonEdge : std::int32_t {
  EDGE_PRESS = -1,
  EDGE_NONE = 0,
  EDGE_RELEASE = 1,
};

// What one pad button's output currently holds down.
struct HeldOutput {
  enum class Kind : std::uint8_t { kNone, kMouse, kKey };
  Kind kind = Kind::kNone;
  SinkMouseButton mouse = SinkMouseButton::kLeft;
  std::uint8_t vk = 0;
  std::uint8_t scan = 0;

  friend bool operator==(const HeldOutput&, const HeldOutput&) = default;
};

// Saturating conversion of a floating-point value truncated toward zero (NaN gives 0), so
// that hand-edited speeds or screen sizes can never make a conversion undefined.
std::int32_t TruncToInt32(double value);

class OutputActions {
 public:
  explicit OutputActions(OutputSink& sink) : sink_(sink) {}

  void SetScreenSize(std::int32_t width, std::int32_t height);

  // Dispatch by the button's type for a press; a release lets go of `held` whatever the
  // type is now. `edge` is never EDGE_NONE.
  void Dispatch(EButtonEdge edge, const CPadButton& button, HeldOutput& held);

  // Presses only (a release goes through Dispatch): the output goes down and is recorded in
  // `held`.
  void MouseButtonAction(EButtonEdge edge, const CPadButton& button, HeldOutput& held);
  void KeyboardAction(EButtonEdge edge, const CPadButton& button, HeldOutput& held);
  void FunctionAction(EButtonEdge edge, const CPadButton& button);
  void ScrollAction(const CPadButton& button);
  void SwitchWindowAction(bool withShift);
  // The cursor normalised to 0..65535 of the screen size (width itself as the divisor).
  void GetAbsoluteCursorPos(std::int32_t& x, std::int32_t& y);

  // Lets go of what `held` records (a mouse button at the cursor, or the recorded key)
  // and clears it; nothing when it holds nothing.
  void ReleaseHeld(HeldOutput& held);

  OutputSink& Sink() { return sink_; }

 private:
  OutputSink& sink_;
  std::int32_t g_nScreenWidth = 0;
  std::int32_t g_nScreenHeight = 0;
};

}  // namespace quillaro
