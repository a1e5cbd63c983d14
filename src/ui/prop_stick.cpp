#include "ui/prop_stick.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "ui/dlg_analog_absolute.h"
#include "ui/dlg_analog_relative.h"
#include "ui/dlg_digital_speed.h"

namespace quillaro {
namespace {

constexpr int kIdRadioAnalogRelative = 1020;
constexpr int kIdRadioAnalogAbsolute = 1022;
constexpr int kIdRadioDigital = 1030;
constexpr int kIdRadioKeyboard = 1031;
constexpr int kIdSetAnalogRelative = 1029;
constexpr int kIdSetAnalogAbsolute = 1023;
constexpr int kIdSetDigital = 1024;

constexpr ControlTemplate kDialog108[] = {
    {kNoId, ControlKind::kStatic, "スティックや十字キーの役割を決めます。", 9, 3, 121, 8},
    {kNoId, ControlKind::kStatic, "モードを選んでください。", 9, 13, 71, 8},
    {kNoId, ControlKind::kGroupBox, "アナログマウスモード", 5, 29, 211, 105},
    {1026, ControlKind::kStatic, "スティックにアナログ入力が可能な時に使用します。", 13, 43, 150,
     8},
    {kIdRadioAnalogRelative, ControlKind::kRadio,
     "アナログ相対　　　スティックの移動量でカーソルが動きます", 12, 62, 187, 10, kFlagTabStop},
    {kIdSetAnalogRelative, ControlKind::kPushButton, "設定", 162, 74, 37, 14, kFlagTabStop},
    {kIdRadioAnalogAbsolute, ControlKind::kRadio,
     "アナログ絶対　　　スティックの位置とカーソル座標が対応します", 12, 99, 199, 10, kFlagTabStop},
    {kIdSetAnalogAbsolute, ControlKind::kPushButton, "設定", 162, 111, 37, 14, kFlagTabStop},
    {kNoId, ControlKind::kGroupBox, "デジタルマウスモード", 5, 143, 211, 61},
    {1025, ControlKind::kStatic, "アナログスティックがない時、又は十字キーしかない時に使用します",
     13, 157, 195, 8},
    {kIdRadioDigital, ControlKind::kRadio, "デジタルマウス", 12, 174, 60, 10, kFlagTabStop},
    {kIdSetDigital, ControlKind::kPushButton, "設定", 162, 186, 37, 14, kFlagTabStop},
    {kNoId, ControlKind::kGroupBox, "キーボードモード", 5, 216, 211, 43},
    {kNoId, ControlKind::kStatic, "十字キーをキーボードの↑↓←→キーとして使用します", 13, 229, 162,
     8},
    {kIdRadioKeyboard, ControlKind::kRadio, "キーボード", 12, 241, 47, 10, kFlagTabStop},
};
constexpr DialogTemplate kTemplate108{108, "スティック設定", 221, 274, kDialog108};

struct ModeControls {
  EStickMode mode;
  int radio;
  int settingButton;  // kNoId: the mode has nothing to adjust
};
constexpr ModeControls kModes[] = {
    {STICK_ANALOG_RELATIVE, kIdRadioAnalogRelative, kIdSetAnalogRelative},
    {STICK_ANALOG_ABSOLUTE, kIdRadioAnalogAbsolute, kIdSetAnalogAbsolute},
    {STICK_DIGITAL, kIdRadioDigital, kIdSetDigital},
    {STICK_KEYBOARD, kIdRadioKeyboard, kNoId},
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
    : PropertyPage(kTemplate108, parent), context_(context) {
  for (const ModeControls& m : kModes) {
    if (auto* radio = ControlAs<QAbstractButton>(m.radio)) {
      const EStickMode mode = m.mode;
      connect(radio, &QAbstractButton::clicked, this, [this, mode] { SetMode(mode); });
    }
  }
  connect(ControlAs<QAbstractButton>(kIdSetAnalogRelative), &QAbstractButton::clicked, this,
          [this] { RunSpeedDialog<CDlgAnalogRelative>(); });
  connect(ControlAs<QAbstractButton>(kIdSetAnalogAbsolute), &QAbstractButton::clicked, this,
          [this] { RunCalibration(); });
  connect(ControlAs<QAbstractButton>(kIdSetDigital), &QAbstractButton::clicked, this,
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
