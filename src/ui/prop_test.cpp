#include "ui/prop_test.h"

namespace quillaro {
namespace {

constexpr int kTimerMs = 20;
constexpr int kIdMessage = TestPageIds::kMessage;
constexpr int kIdPovValue = TestPageIds::kPovValue;
constexpr int kIdPovLabel = TestPageIds::kPovLabel;
constexpr int kIdButtonsValue = TestPageIds::kButtonsValue;
constexpr int kIdButtonsLabel = TestPageIds::kButtonsLabel;

// The signal rows: label, value field, and the axis shown.
struct AxisRow {
  int label;
  int value;
  JoyAxis axis;
};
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
    case kJoyAxisCount:
      break;
  }
  return 0;
}

}  // namespace

QString ButtonListText(const DIJOYSTATE2& state) {
  QString text;
  for (int i = 0; i < kJoyButtonCount; ++i) {
    if (state.ButtonDown(i)) text += QString::asprintf("%02d ", i);
  }
  return text;
}

CPropTest::CPropTest(UiContext& context, QWidget* parent)
    : PropertyPage(kDialog136, parent), context_(context) {
  timer_.setInterval(kTimerMs);
  connect(&timer_, &QTimer::timeout, this, &CPropTest::OnTimer);
}

bool CPropTest::OnSetActive() {
  if (!suspend_) suspend_.emplace(context_.engine);
  timer_.start();
  return PropertyPage::OnSetActive();
}

bool CPropTest::OnKillActive() {
  timer_.stop();
  suspend_.reset();
  return PropertyPage::OnKillActive();
}

void CPropTest::OnTimer() {
  // The engine numbers every controller it opens, so a controller unplugged and plugged
  // in again between two ticks still counts as a new one.
  const std::uint32_t device = context_.engine.DeviceId();
  if (device != m_pLastDevice) {
    if (device != 0) {
      EnableControllerRows(context_.engine.Caps());
    } else {
      ShowNoController();
    }
  }
  if (device != 0) ShowControllerState();
  m_pLastDevice = device;
}

void CPropTest::EnableControllerRows(const ControllerCaps& caps) {
  auto enable = [this](int id) {
    if (QWidget* control = Control(id)) control->setEnabled(true);
  };
  const bool anySlider = caps.hasAxis[AXIS_SLIDER0] || caps.hasAxis[AXIS_SLIDER1];
  bool anyObject = false;
  for (const AxisRow& row : kAxisRows) {
    const bool slider = row.axis == AXIS_SLIDER0 || row.axis == AXIS_SLIDER1;
    const bool present = slider ? anySlider : caps.hasAxis[static_cast<std::size_t>(row.axis)];
    if (!present) continue;
    enable(row.value);
    enable(row.label);
    anyObject = true;
  }
  if (caps.dwPOVs >= 1) {
    enable(kIdPovValue);
    enable(kIdPovLabel);
    anyObject = true;
  }
  if (anyObject) {
    enable(kIdButtonsValue);
    enable(kIdButtonsLabel);
    SetControlText(kIdMessage, QString());
  }
}

void CPropTest::ShowNoController() {
  for (const AxisRow& row : kAxisRows) {
    if (QWidget* control = Control(row.value)) control->setEnabled(false);
  }
  for (int id : {kIdPovValue, kIdButtonsValue}) {
    if (QWidget* control = Control(id)) control->setEnabled(false);
  }
  SetControlText(kIdMessage, QStringLiteral("ジョイスティックが繋がれていません"));
}

void CPropTest::ShowControllerState() {
  const DIJOYSTATE2 state = context_.engine.LatestState();
  for (const AxisRow& row : kAxisRows) {
    SetControlText(row.value, QString::number(AxisValue(state, row.axis)));
  }
  if (context_.engine.Caps().dwPOVs >= 1) {
    SetControlText(kIdPovValue, QString::number(static_cast<std::int32_t>(state.rgdwPOV[0])));
  }
  SetControlText(kIdButtonsValue, ButtonListText(state));
}

}  // namespace quillaro
