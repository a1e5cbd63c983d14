#include "ui/dlg_digital_speed.h"

namespace quillaro {
namespace {

constexpr ControlTemplate kDialog130[] = {
    {kNoId, ControlKind::kGroupBox, "移動スピード", 3, 9, 223, 155},
    {kNoId, ControlKind::kStatic, "・通常スピード", 11, 28, 42, 8},
    {kIdSpeedSlider, ControlKind::kSlider, "", 24, 37, 112, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "200", 12, 44, 11, 8},
    {kNoId, ControlKind::kStatic, "2000ドット/秒", 139, 44, 39, 8},
    {kIdTurboLabel, ControlKind::kStatic, "・ターボボタンが押されている間のスピード", 11, 74, 169,
     8},
    {kIdSpeedTSlider, ControlKind::kSlider, "", 24, 84, 112, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "2000", 8, 92, 15, 8},
    {kNoId, ControlKind::kStatic, "5000ドット/秒", 139, 92, 39, 8},
    {kIdTurboButton, ControlKind::kPushButton, "ボタン設定", 180, 88, 38, 14, kFlagTabStop},
    {kIdSlowLabel, ControlKind::kStatic, "・スローボタンが押されている間のスピード", 11, 122, 182,
     8},
    {kIdSpeedSSlider, ControlKind::kSlider, "", 24, 133, 112, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "50", 15, 140, 8, 8},
    {kNoId, ControlKind::kStatic, "200ドット/秒", 139, 140, 36, 8},
    {kIdSlowButton, ControlKind::kPushButton, "ボタン設定", 180, 136, 38, 14, kFlagTabStop},
    {1, ControlKind::kDefPushButton, "OK", 58, 174, 50, 14, kFlagTabStop},
    {2, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 121, 174, 50, 14, kFlagTabStop},
};
constexpr DialogTemplate kTemplate130{130, "マウス移動 - デジタルモードの設定", 231, 194,
                                      kDialog130};

// Set up and filled in this order.
constexpr SliderBinding kSliders[] = {
    {kIdSpeedSlider, &kDRelSpeedMapping, &CStickOption::m_iDRel_Speed},
    {kIdSpeedSSlider, &kDRelSpeedSMapping, &CStickOption::m_iDRel_SpeedS},
    {kIdSpeedTSlider, &kDRelSpeedTMapping, &CStickOption::m_iDRel_SpeedT},
};

}  // namespace

CDlgDigitalSpeed::CDlgDigitalSpeed(UiContext& context, QWidget* parent)
    : StickDialog(context, kTemplate130, kSliders, &CStickOption::m_iDRel_ButtonT,
                  &CStickOption::m_iDRel_ButtonS, parent) {}

}  // namespace quillaro
