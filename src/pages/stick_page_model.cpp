// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/stick_page_model.h"

#include "pages/stick_dialog_models.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro {
namespace {

// Lets the user choose a stick mode and adjust it, with kModes linking each mode to its radio
// button and settings button for both click handling and display. Changes are made on a copy of
// the stick record, which goes into the settings first and is then serialized. The speed dialogs
// work on the settings directly, so their caller keeps a copy to restore, while the calibration
// hands back a corner that is stored here.
struct ModeControls {
  EStickMode mode;
  int radio;
  int settingButton;  // kNoId: the mode has nothing to adjust
};
constexpr ModeControls kModes[] = {
    {STICK_ANALOG_RELATIVE, StickPageIds::kRadioAnalogRelative, StickPageIds::kSetAnalogRelative},
    {STICK_ANALOG_ABSOLUTE, StickPageIds::kRadioAnalogAbsolute, StickPageIds::kSetAnalogAbsolute},
    {STICK_DIGITAL, StickPageIds::kRadioDigital, StickPageIds::kSetDigital},
    {STICK_KEYBOARD, StickPageIds::kRadioKeyboard, kNoId},
};

}  // namespace

StickPageModel::StickPageModel(PageContext& context) : PageModel(kDialog108), context_(context) {}

void StickPageModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kInit:
      Refresh();
      break;
    case EventKind::kClick:
      for (const ModeControls& m : kModes) {
        if (event.id == m.radio) SetMode(m.mode);
      }
      if (event.id == kSetAnalogRelative) RunSpeedDialog<AnalogRelativeModel>();
      if (event.id == kSetAnalogAbsolute) RunCalibration();
      if (event.id == kSetDigital) RunSpeedDialog<DigitalSpeedModel>();
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void StickPageModel::Refresh() {
  const EStickMode mode = context_.settings.StickOption().m_eMode;
  for (const ModeControls& m : kModes) {
    // The keyboard row has no settings button, so kNoId must not reach Enable.
    if (m.settingButton != kNoId) Enable(m.settingButton, mode == m.mode);
    Check(m.radio, mode == m.mode);
  }
}

void StickPageModel::SetMode(EStickMode mode) {
  CStickOption option = context_.settings.StickOption();
  option.m_eMode = mode;
  context_.storage.SetStickOption(option);
  Refresh();
}

template <class Dialog>
void StickPageModel::RunSpeedDialog() {
  const CStickOption saved = context_.settings.StickOption();
  Dialog dialog(context_);
  if (Host().RunModal(dialog) == IDOK) {
    context_.storage.SetStickOption(context_.settings.StickOption());
  } else {
    context_.settings.SetStickOption(saved);
  }
}

void StickPageModel::RunCalibration() {
  StickPoint corner;
  {
    AnalogAbsoluteModel dialog(context_);
    if (Host().RunModal(dialog) != IDOK) return;
    corner = dialog.m_ptTopLeft;
  }
  CStickOption option = context_.settings.StickOption();
  option.m_ptAAbs_TopLeftY = corner.y;
  option.m_ptAAbs_TopLeftX = corner.x;
  context_.storage.SetStickOption(option);
}

}  // namespace quillaro
