#include "ui/dlg_digital_speed.h"

namespace quillaro {
namespace {

// Set up and filled in this order.
constexpr SliderBinding kSliders[] = {
    {kIdSpeedSlider, &kDRelSpeedMapping, &CStickOption::m_iDRel_Speed},
    {kIdSpeedSSlider, &kDRelSpeedSMapping, &CStickOption::m_iDRel_SpeedS},
    {kIdSpeedTSlider, &kDRelSpeedTMapping, &CStickOption::m_iDRel_SpeedT},
};

}  // namespace

CDlgDigitalSpeed::CDlgDigitalSpeed(UiContext& context, QWidget* parent)
    : StickDialog(context, kDialog130, kSliders, &CStickOption::m_iDRel_ButtonT,
                  &CStickOption::m_iDRel_ButtonS, parent) {}

}  // namespace quillaro
