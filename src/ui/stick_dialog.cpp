/*
 * Shows stick options on sliders and two labels, and writes each change straight back to the
 * settings. Fill carries the stored values to the controls; a left mouse release on a bound
 * slider, caught by the event filter, or a button picked in the detection dialog carries one field
 * the other way. The dialog keeps no working copy: each change reads the whole option, replaces
 * one field and stores it, so the other fields keep their current values.
 */
#include "ui/stick_dialog.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QSlider>

#include "ui/dlg_detect_button.h"

namespace quillaro {

// Only a negative number means that no button is set; 0 is a real button and is shown.
QString SlowButtonLabel(std::int32_t button) {
  if (button < 0) return QStringLiteral("・スローボタンが押されている間のスピード");
  return QStringLiteral("・スローボタンが押されている間のスピード　（ボタン %1）").arg(button);
}

QString TurboButtonLabel(std::int32_t button) {
  if (button < 0) return QStringLiteral("・ターボボタンが押されている間のスピード");
  return QStringLiteral("・ターボボタンが押されている間のスピード　（ボタン %1)").arg(button);
}

void ShowLivePosition(DialogPanel& panel, const DIJOYSTATE2& state) {
  // Padded to three places, so 7 gets two leading spaces while -100 takes four characters.
  panel.SetControlText(kIdLiveX, QString::asprintf("%3d,", static_cast<int>(state.lX)));
  panel.SetControlText(kIdLiveY, QString::asprintf("%3d", static_cast<int>(state.lY)));
}

StickDialog::StickDialog(UiContext& context, const DialogTemplate& tmpl,
                         std::span<const SliderBinding> sliders,
                         std::int32_t CStickOption::*turboField,
                         std::int32_t CStickOption::*slowField, QWidget* parent)
    : TemplateDialog(tmpl, parent),
      context_(context),
      sliders_(sliders),
      turboField_(turboField),
      slowField_(slowField) {
  for (const SliderBinding& binding : sliders_) {
    if (auto* slider = ControlAs<QSlider>(binding.id)) {
      // The range must be set before Fill, because QSlider clamps setValue to it.
      slider->setRange(kSliderMinPosition, kSliderMaxPosition);
      slider->setTickInterval(1);
      slider->setPageStep(1);
      slider->setSingleStep(1);
      slider->installEventFilter(this);
    }
  }
  if (auto* turbo = ControlAs<QAbstractButton>(kIdTurboButton)) {
    connect(turbo, &QAbstractButton::clicked, this, [this] { PickButton(turboField_); });
  }
  if (auto* slow = ControlAs<QAbstractButton>(kIdSlowButton)) {
    connect(slow, &QAbstractButton::clicked, this, [this] { PickButton(slowField_); });
  }
}

void StickDialog::Fill() {
  const CStickOption option = context_.settings.StickOption();
  for (const SliderBinding& binding : sliders_) {
    if (auto* slider = ControlAs<QSlider>(binding.id)) {
      // Moving a slider from code stores nothing, since only a mouse release does, so Fill cannot
      // write back what it shows.
      slider->setValue(SliderPosition(*binding.mapping, option.*binding.field));
    }
  }
  Panel()->SetControlText(kIdSlowLabel, SlowButtonLabel(option.*slowField_));
  Panel()->SetControlText(kIdTurboLabel, TurboButtonLabel(option.*turboField_));
}

void StickDialog::OnSliderReleased(const SliderBinding& binding, int position) {
  CStickOption option = context_.settings.StickOption();
  option.*binding.field = SliderValue(*binding.mapping, position);
  context_.settings.SetStickOption(option);
  // Shows the stored values again, which also moves this slider to the position its stored value
  // maps to.
  if (binding.refillOnRelease) Fill();
}

void StickDialog::PickButton(std::int32_t CStickOption::*field) {
  CDlgDetectButton detect(context_, this);
  detect.m_strExtraMessage = QStringLiteral("（キャンセルで無効にする）");
  // Every end but Accepted gives -1, so cancelling clears the assignment and the label loses its
  // number.
  const std::int32_t button = detect.exec() == QDialog::Accepted ? detect.m_iButton : -1;
  // Read after the modal dialog has ended, so a setting changed while it was open is not
  // overwritten with an older copy.
  CStickOption option = context_.settings.StickOption();
  option.*field = button;
  context_.settings.SetStickOption(option);
  Fill();
}

bool StickDialog::eventFilter(QObject* watched, QEvent* event) {
  // The mouse release ends every click and drag, on the handle and on the groove alike;
  // the position is final by then (the slider follows the mouse while it moves).
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (const SliderBinding& binding : sliders_) {
      if (Control(binding.id) == watched) {
        OnSliderReleased(binding, static_cast<QSlider*>(watched)->value());
        break;
      }
    }
  }
  // The release is passed on even after it was stored, so the slider can still finish its own
  // drag.
  return TemplateDialog::eventFilter(watched, event);
}

}  // namespace quillaro
