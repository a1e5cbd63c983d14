// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/stick_dialog_models.h"

#include <cstdio>

#include "pages/detect_button_model.h"
#include "pages/text.h"
#include "settings/settings_store.h"

namespace quillaro {
namespace {

// Drives two speed dialogs from slider tables and a calibration dialog from a timer. In the speed
// dialogs a released slider or a picked button changes one field in a fresh copy of the stick
// record and stores the copy in the settings; Fill goes the other way and shows what the settings
// hold. The calibration dialog polls the engine until a button is down, then leaves the corner in
// m_ptTopLeft for its caller to store.
constexpr int kWatchedButtons = 32;

// Set up and filled in this order.
constexpr SliderBinding kDigitalSliders[] = {
    {StickDialogIds::kSpeedSlider, &FieldOf<&CStickOption::m_iDRel_Speed>()},
    {StickDialogIds::kSpeedSSlider, &FieldOf<&CStickOption::m_iDRel_SpeedS>()},
    {StickDialogIds::kSpeedTSlider, &FieldOf<&CStickOption::m_iDRel_SpeedT>()},
};

// Set up and filled in this order; the dead zone's value is shown in 1053 as well.
constexpr SliderBinding kRelativeSliders[] = {
    {StickDialogIds::kStillRegionSlider, &FieldOf<&CStickOption::m_iARel_StillRegion>(), true},
    {StickDialogIds::kSpeedSlider, &FieldOf<&CStickOption::m_iARel_Speed>()},
    {StickDialogIds::kSpeedSSlider, &FieldOf<&CStickOption::m_iARel_SpeedS>()},
    {StickDialogIds::kSpeedTSlider, &FieldOf<&CStickOption::m_iARel_SpeedT>()},
};

// The longest text made here, "-2147483648,", takes 13 bytes with its terminator, so the buffer
// holds every 32-bit value.
std::string Format(const char* format, std::int32_t value) {
  char text[24];
  std::snprintf(text, sizeof text, format, static_cast<int>(value));
  return text;
}

}  // namespace

std::string SlowButtonLabel(std::int32_t button) {
  // Only negative numbers mean that no button is set; button 0 is a real one and is shown as 0.
  if (button < 0) return "・スローボタンが押されている間のスピード";
  return Concat(
      {"・スローボタンが押されている間のスピード　（ボタン ", std::to_string(button), "）"});
}

std::string TurboButtonLabel(std::int32_t button) {
  if (button < 0) return "・ターボボタンが押されている間のスピード";
  return Concat(
      {"・ターボボタンが押されている間のスピード　（ボタン ", std::to_string(button), ")"});
}

std::string LiveXText(std::int32_t x) {
  // The width is a minimum: 5 is padded to three characters, while -1000 is shown in full.
  return Format("%3d,", x);
}

std::string LiveYText(std::int32_t y) {
  return Format("%3d", y);
}

StickDialogModel::StickDialogModel(PageContext& context, const DialogTemplate& tmpl,
                                   std::span<const SliderBinding> sliders,
                                   const StickField& turboField, const StickField& slowField)
    : PageModel(tmpl),
      context_(context),
      sliders_(sliders),
      turboField_(turboField),
      slowField_(slowField) {}

void StickDialogModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kInit:
      for (const SliderBinding& binding : sliders_) {
        SetRange(binding.id, SliderRangeOf(*binding.field->slider));
      }
      Fill();
      break;
    case EventKind::kSliderReleased:
      for (const SliderBinding& binding : sliders_) {
        if (binding.id != event.id) continue;
        CStickOption option = context_.settings.StickOption();
        binding.field->set(option, SliderValue(*binding.field, View(binding.id).position));
        context_.settings.SetStickOption(option);
        if (binding.refillOnRelease) Fill();
      }
      break;
    case EventKind::kClick:
      if (event.id == kTurboButton) PickButton(turboField_);
      if (event.id == kSlowButton) PickButton(slowField_);
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void StickDialogModel::Fill() {
  const CStickOption option = context_.settings.StickOption();
  for (const SliderBinding& binding : sliders_) {
    SetPosition(binding.id, SliderPosition(*binding.field, binding.field->get(option)));
  }
  SetText(kSlowLabel, SlowButtonLabel(slowField_.get(option)));
  SetText(kTurboLabel, TurboButtonLabel(turboField_.get(option)));
}

void StickDialogModel::PickButton(const StickField& field) {
  DetectButtonModel detect(context_);
  detect.m_strExtraMessage = kPickButtonExtraMessage;
  const std::int32_t button = Host().RunModal(detect) == IDOK ? detect.m_iButton : -1;
  CStickOption option = context_.settings.StickOption();
  field.set(option, button);
  context_.settings.SetStickOption(option);
  Fill();
}

DigitalSpeedModel::DigitalSpeedModel(PageContext& context)
    : StickDialogModel(context, kDialog130, kDigitalSliders,
                       FieldOf<&CStickOption::m_iDRel_ButtonT>(),
                       FieldOf<&CStickOption::m_iDRel_ButtonS>()) {}

AnalogRelativeModel::AnalogRelativeModel(PageContext& context)
    : StickDialogModel(context, kDialog135, kRelativeSliders,
                       FieldOf<&CStickOption::m_iARel_ButtonT>(),
                       FieldOf<&CStickOption::m_iARel_ButtonS>()) {}

void AnalogRelativeModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kInit:
      Host().SetTimer(kLiveTimerId, kLiveTimerMs);
      StickDialogModel::OnEvent(event);
      break;
    case EventKind::kTimer: {
      const DIJOYSTATE2 state = context_.engine.LatestState();
      SetText(kLiveX, LiveXText(state.lX));
      SetText(kLiveY, LiveYText(state.lY));
      break;
    }
    case EventKind::kDestroy:
      // Matches the SetTimer of kInit, which runs before the base class fills the dialog.
      Host().KillTimer(kLiveTimerId);
      break;
    default:
      StickDialogModel::OnEvent(event);
      break;
  }
}

void AnalogRelativeModel::Fill() {
  // Shows the exact stored value, while the slider shows the nearest position: 20 appears as 20
  // with the slider at 2, the position of 15.
  SetText(kStillRegionValue, std::to_string(context_.settings.StickOption().m_iARel_StillRegion));
  StickDialogModel::Fill();
}

AnalogAbsoluteModel::AnalogAbsoluteModel(PageContext& context)
    : PageModel(kDialog131), engine_(context.engine), suspend_(context.engine) {}

void AnalogAbsoluteModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kInit:
      Host().SetTimer(kLiveTimerId, kLiveTimerMs);
      break;
    case EventKind::kTimer:
      OnTimer();
      break;
    case EventKind::kDestroy:
      Host().KillTimer(kLiveTimerId);
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void AnalogAbsoluteModel::OnTimer() {
  // One copy serves the display and the test, so the corner stored is the one shown.
  const DIJOYSTATE2 state = engine_.LatestState();
  SetText(kLiveX, LiveXText(state.lX));
  SetText(kLiveY, LiveYText(state.lY));
  for (int i = 0; i < kWatchedButtons; ++i) {
    if (state.ButtonDown(i)) {
      // Stored before EndDialog, since the caller reads the corner once the dialog has ended with
      // IDOK.
      m_ptTopLeft = StickPoint{state.lX, state.lY};
      Host().EndDialog(IDOK);
      // Stops at the first pressed button, so several held at once still end the dialog only once
      // per tick.
      return;
    }
  }
}

}  // namespace quillaro
