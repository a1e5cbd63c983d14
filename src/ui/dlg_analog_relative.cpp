#include "ui/dlg_analog_relative.h"

namespace quillaro {
namespace {

// Set up and filled in this order; the dead zone's value is shown in 1053 as well.
constexpr SliderBinding kSliders[] = {
    {StickDialogIds::kStillRegionSlider, &kARelStillRegionMapping,
     &CStickOption::m_iARel_StillRegion, true},
    {kIdSpeedSlider, &kARelSpeedMapping, &CStickOption::m_iARel_Speed},
    {kIdSpeedSSlider, &kARelSpeedSMapping, &CStickOption::m_iARel_SpeedS},
    {kIdSpeedTSlider, &kARelSpeedTMapping, &CStickOption::m_iARel_SpeedT},
};

}  // namespace

CDlgAnalogRelative::CDlgAnalogRelative(UiContext& context, QWidget* parent)
    : StickDialog(context, kDialog135, kSliders, &CStickOption::m_iARel_ButtonT,
                  &CStickOption::m_iARel_ButtonS, parent) {
  timer_.setInterval(kLiveTimerMs);
  connect(&timer_, &QTimer::timeout, this, &CDlgAnalogRelative::OnTimer);
}

void CDlgAnalogRelative::OnInitDialog() {
  timer_.start();
  StickDialog::OnInitDialog();
}

void CDlgAnalogRelative::done(int result) {
  timer_.stop();
  StickDialog::done(result);
}

void CDlgAnalogRelative::OnTimer() {
  ShowLivePosition(*Panel(), context_.engine.LatestState());
}

void CDlgAnalogRelative::Fill() {
  Panel()->SetControlText(StickDialogIds::kStillRegionValue,
                          QString::number(context_.settings.StickOption().m_iARel_StillRegion));
  StickDialog::Fill();
}

}  // namespace quillaro
