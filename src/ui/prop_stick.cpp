#include "ui/prop_stick.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "ui/dlg_analog_absolute.h"
#include "ui/dlg_analog_relative.h"
#include "ui/dlg_digital_speed.h"

namespace quillaro {
namespace {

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

// Sets a radio's check state whatever its group: an exclusive group would refuse to
// uncheck its checked button, and the page decides every state itself.
void SetRadioChecked(QAbstractButton* radio, bool checked) {
  if (radio == nullptr) return;
  QButtonGroup* group = radio->group();
  const bool groupExclusive = group != nullptr && group->exclusive();
  const bool autoExclusive = radio->autoExclusive();
  if (groupExclusive) group->setExclusive(false);
  radio->setAutoExclusive(false);
  radio->setChecked(checked);
  radio->setAutoExclusive(autoExclusive);
  if (groupExclusive) group->setExclusive(true);
}

}  // namespace

CPropStick::CPropStick(UiContext& context, QWidget* parent)
    : PropertyPage(kDialog108, parent), context_(context) {
  for (const ModeControls& m : kModes) {
    if (auto* radio = ControlAs<QAbstractButton>(m.radio)) {
      const EStickMode mode = m.mode;
      connect(radio, &QAbstractButton::clicked, this, [this, mode] { SetMode(mode); });
    }
  }
  connect(ControlAs<QAbstractButton>(StickPageIds::kSetAnalogRelative), &QAbstractButton::clicked,
          this, [this] { RunSpeedDialog<CDlgAnalogRelative>(); });
  connect(ControlAs<QAbstractButton>(StickPageIds::kSetAnalogAbsolute), &QAbstractButton::clicked,
          this, [this] { RunCalibration(); });
  connect(ControlAs<QAbstractButton>(StickPageIds::kSetDigital), &QAbstractButton::clicked, this,
          [this] { RunSpeedDialog<CDlgDigitalSpeed>(); });
}

void CPropStick::OnInitDialog() {
  Refresh();
}

void CPropStick::Refresh() {
  const EStickMode mode = context_.settings.StickOption().m_eMode;
  for (const ModeControls& m : kModes) {
    if (m.settingButton != kNoId) {
      if (QWidget* button = Control(m.settingButton)) button->setEnabled(mode == m.mode);
    }
    SetRadioChecked(ControlAs<QAbstractButton>(m.radio), mode == m.mode);
  }
}

void CPropStick::SetMode(EStickMode mode) {
  CStickOption option = context_.settings.StickOption();
  option.m_eMode = mode;
  context_.settings.SetStickOption(option);
  context_.storage.SerializeStickOption(true);
  Refresh();
}

template <class Dialog>
void CPropStick::RunSpeedDialog() {
  // The dialog writes the values being tried into g_StickOption; this copy undoes them.
  const CStickOption saved = context_.settings.StickOption();
  Dialog dialog(context_, this);
  if (dialog.exec() == QDialog::Accepted) {
    context_.storage.SerializeStickOption(true);
  } else {
    context_.settings.SetStickOption(saved);
  }
}

void CPropStick::RunCalibration() {
  CDlgAnalogAbsolute dialog(context_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  CStickOption option = context_.settings.StickOption();
  option.m_ptAAbs_TopLeftY = dialog.m_ptTopLeft.y();
  option.m_ptAAbs_TopLeftX = dialog.m_ptTopLeft.x();
  context_.settings.SetStickOption(option);
  context_.storage.SerializeStickOption(true);
}

}  // namespace quillaro
