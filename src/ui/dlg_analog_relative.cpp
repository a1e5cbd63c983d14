#include "ui/dlg_analog_relative.h"

namespace quillaro {
namespace {

constexpr int kIdStillRegionSlider = 1052;
constexpr int kIdStillRegionValue = 1053;

constexpr ControlTemplate kDialog135[] = {
    {kNoId, ControlKind::kGroupBox, "静止状態の範囲", 3, 9, 223, 114},
    {kNoId, ControlKind::kStatic, "現在の入力値：", 58, 30, 46, 8},
    {kNoId, ControlKind::kStatic, "（", 111, 30, 8, 8},
    {kIdLiveX, ControlKind::kStaticCentre, "-1000", 117, 30, 18, 8},
    {kIdLiveY, ControlKind::kStaticCentre, "-1000", 135, 30, 18, 8},
    {kNoId, ControlKind::kStatic, "）", 155, 30, 8, 8},
    {kNoId, ControlKind::kStatic,
     "スティックは手を離した時にピッタリ ( 0, 0) で止まるわけではありません。", 12, 49, 210, 8},
    {kNoId, ControlKind::kStatic, "表示されている入力値を参考に静止状態の範囲を決めてください。",
     12, 60, 191, 8},
    {kIdStillRegionSlider, ControlKind::kSlider, "", 19, 84, 174, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "0", 8, 91, 8, 8},
    {kNoId, ControlKind::kStatic, "300", 195, 92, 11, 8},
    {kIdStillRegionValue, ControlKind::kStatic, "100", 44, 104, 11, 8},
    {kNoId, ControlKind::kStatic, "以下のX値又はY値ではカーソルは動かさない", 58, 104, 134, 8},
    {kNoId, ControlKind::kGroupBox, "移動スピード", 3, 130, 223, 146},
    {kNoId, ControlKind::kStatic, "・通常スピード", 8, 143, 169, 8},
    {kIdSpeedSlider, ControlKind::kSlider, "", 20, 153, 135, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "500", 9, 161, 11, 8},
    {kNoId, ControlKind::kStatic, "3000ドット/秒", 156, 160, 39, 8},
    {kIdTurboLabel, ControlKind::kStatic, "・ターボボタンが押されている間のスピード", 8, 187, 169,
     8},
    {kIdSpeedTSlider, ControlKind::kSlider, "", 20, 199, 135, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "3000", 7, 207, 15, 8},
    {kNoId, ControlKind::kStatic, "6000", 156, 205, 15, 8},
    {kIdTurboButton, ControlKind::kPushButton, "ボタン設定", 182, 201, 38, 14, kFlagTabStop},
    {kIdSlowLabel, ControlKind::kStatic, "・スローボタンが押されている間のスピード", 8, 235, 182,
     8},
    {kIdSpeedSSlider, ControlKind::kSlider, "", 20, 248, 135, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "50", 9, 256, 8, 8},
    {kNoId, ControlKind::kStatic, "500", 156, 254, 11, 8},
    {kIdSlowButton, ControlKind::kPushButton, "ボタン設定", 182, 249, 38, 14, kFlagTabStop},
    {1, ControlKind::kDefPushButton, "OK", 58, 287, 50, 14, kFlagTabStop},
    {2, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 121, 287, 50, 14, kFlagTabStop},
};
constexpr DialogTemplate kTemplate135{135, "マウス移動 - アナログ相対モードの設定", 231, 319,
                                      kDialog135};

// Set up and filled in this order; the dead zone's value is shown in 1053 as well.
constexpr SliderBinding kSliders[] = {
    {kIdStillRegionSlider, &kARelStillRegionMapping, &CStickOption::m_iARel_StillRegion, true},
    {kIdSpeedSlider, &kARelSpeedMapping, &CStickOption::m_iARel_Speed},
    {kIdSpeedSSlider, &kARelSpeedSMapping, &CStickOption::m_iARel_SpeedS},
    {kIdSpeedTSlider, &kARelSpeedTMapping, &CStickOption::m_iARel_SpeedT},
};

}  // namespace

CDlgAnalogRelative::CDlgAnalogRelative(UiContext& context, QWidget* parent)
    : StickDialog(context, kTemplate135, kSliders, &CStickOption::m_iARel_ButtonT,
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
  Panel()->SetControlText(kIdStillRegionValue,
                          QString::number(context_.settings.StickOption().m_iARel_StillRegion));
  StickDialog::Fill();
}

}  // namespace quillaro
