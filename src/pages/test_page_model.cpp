// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/test_page_model.h"

#include <cstdio>

namespace quillaro {
namespace {

// The signal rows: label, value field, and the axis shown.
struct AxisRow {
  int label;
  int value;
  JoyAxis axis;
};
// The control ids do not run on evenly (1012 is followed by 1019), so each row names its own pair
// instead of computing it.
constexpr AxisRow kAxisRows[] = {
    {1013, 1010, AXIS_X},       {1014, 1011, AXIS_Y},       {1015, 1012, AXIS_Z},
    {1016, 1019, AXIS_RX},      {1017, 1020, AXIS_RY},      {1018, 1021, AXIS_RZ},
    {1022, 1030, AXIS_SLIDER0}, {1023, 1031, AXIS_SLIDER1},
};

std::int32_t AxisValue(const DIJOYSTATE2& state, JoyAxis axis) {
  switch (axis) {
    case AXIS_X:
      return state.lX;
    case AXIS_Y:
      return state.lY;
    case AXIS_Z:
      return state.lZ;
    case AXIS_RX:
      return state.lRx;
    case AXIS_RY:
      return state.lRy;
    case AXIS_RZ:
      return state.lRz;
    case AXIS_SLIDER0:
      return state.rglSlider[0];
    case AXIS_SLIDER1:
      return state.rglSlider[1];
    // Not an axis but the count; it falls out of the switch and yields 0.
    case kJoyAxisCount:
      break;
  }
  return 0;
}

bool IsSlider(JoyAxis axis) {
  return axis == AXIS_SLIDER0 || axis == AXIS_SLIDER1;
}

}  // namespace

std::string ButtonListText(const DIJOYSTATE2& state) {
  std::string text;
  // The longest item, "127 ", needs five bytes with its terminator. Numbers below 10 get a leading
  // zero, so button 3 reads "03 ".
  char item[8];
  for (int i = 0; i < kJoyButtonCount; ++i) {
    if (!state.ButtonDown(i)) continue;
    std::snprintf(item, sizeof item, "%02d ", i);
    text += item;
  }
  return text;
}

TestPageModel::TestPageModel(PageContext& context)
    : PageModel(kTestPageTemplate), engine_(context.engine) {}

void TestPageModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kSetActive:
      // A repeated activation keeps the hold already taken, so a single reset on deactivation is
      // enough to release it.
      if (!suspend_) suspend_.emplace(engine_);
      Host().SetTimer(kTimerId, kTimerMs);
      break;
    case EventKind::kKillActive:
      // The timer stops before the hold is released, so the page no longer asks for ticks once the
      // engine may produce output again.
      Host().KillTimer(kTimerId);
      suspend_.reset();
      break;
    case EventKind::kTimer:
      OnTimer();
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void TestPageModel::OnTimer() {
  // The engine numbers every controller it opens, so a controller unplugged and plugged
  // in again between two ticks still counts as a new one.
  const std::uint32_t device = engine_.DeviceId();
  // The rows change only when the id does. As the last id starts at 0, a page opened without a
  // controller keeps its initial look, and ShowNoController runs only after a controller seen
  // earlier has gone.
  if (device != m_pLastDevice) {
    if (device != 0) {
      EnableControllerRows(engine_.Caps());
    } else {
      ShowNoController();
    }
  }
  // Runs on every tick with a controller, including the one that has just enabled the rows, so new
  // fields are filled at once.
  if (device != 0) ShowControllerState();
  m_pLastDevice = device;
}

void TestPageModel::EnableControllerRows(const ControllerCaps& caps) {
  // The two sliders are treated as a pair: a controller with only AXIS_SLIDER0 still gets both
  // slider rows enabled.
  const bool anySlider = caps.hasAxis[AXIS_SLIDER0] || caps.hasAxis[AXIS_SLIDER1];
  bool anyObject = false;
  for (const AxisRow& row : kAxisRows) {
    const bool present =
        IsSlider(row.axis) ? anySlider : caps.hasAxis[static_cast<std::size_t>(row.axis)];
    if (!present) continue;
    Enable(row.value, true);
    Enable(row.label, true);
    anyObject = true;
  }
  if (caps.dwPOVs >= 1) {
    Enable(kPovValue, true);
    Enable(kPovLabel, true);
    anyObject = true;
  }
  if (anyObject) {
    Enable(kButtonsValue, true);
    Enable(kButtonsLabel, true);
    SetText(kMessage, "");
  }
}

void TestPageModel::ShowNoController() {
  for (const AxisRow& row : kAxisRows) Enable(row.value, false);
  Enable(kPovValue, false);
  Enable(kButtonsValue, false);
  SetText(kMessage, kNoControllerText);
}

void TestPageModel::ShowControllerState() {
  const DIJOYSTATE2 state = engine_.LatestState();
  for (const AxisRow& row : kAxisRows) {
    // Every row is written, also those of axes the controller lacks; such rows just show what the
    // state holds for them.
    SetText(row.value, std::to_string(AxisValue(state, row.axis)));
  }
  if (engine_.Caps().dwPOVs >= 1) {
    // DirectInput reports a centred hat as 0xFFFFFFFF, which the signed cast turns into -1; other
    // directions are hundredths of a degree, such as 9000 for right.
    SetText(kPovValue, std::to_string(static_cast<std::int32_t>(state.rgdwPOV[0])));
  }
  SetText(kButtonsValue, ButtonListText(state));
}

}  // namespace quillaro
