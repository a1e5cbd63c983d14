// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/rapid_page_model.h"

#include <algorithm>

#include "pages/slider_mapping.h"

namespace quillaro {

std::int32_t PositionToWaitTime(int position) {
  return SliderValue(kWaitTimeField, position);
}

int WaitTimeToPosition(std::int32_t ms) {
  return std::clamp(SliderPosition(kWaitTimeField, ms), kWaitTimeMinPosition, kWaitTimeMaxPosition);
}

RapidPageModel::RapidPageModel(CPadButton* button) : PageModel(kDialog139), m_pButton(button) {}

void RapidPageModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kInit:
      SetRange(kSliderSpeed, SliderRangeOf(*kRFSpeedField.slider));
      SetRange(kSliderWaitTime, SliderRangeOf(*kWaitTimeField.slider));
      UpdateControls();
      break;
    case EventKind::kClick:
      if (event.id == kCheckRF) {
        m_pButton->m_bRF = event.value != 0;
      } else if (event.id == kCheckReverse) {
        m_pButton->m_bReverse = event.value != 0;
      } else {
        break;
      }
      UpdateControls();
      break;
    case EventKind::kSliderReleased:
      if (event.id == kSliderSpeed) {
        m_pButton->SetRFSpeed(SliderValue(kRFSpeedField, View(kSliderSpeed).position));
      } else if (event.id == kSliderWaitTime) {
        m_pButton->m_iRFWaitTime = PositionToWaitTime(View(kSliderWaitTime).position);
      }
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void RapidPageModel::UpdateControls() {
  const CPadButton& b = *m_pButton;
  Check(kCheckReverse, b.m_bReverse);
  Check(kCheckRF, b.m_bRF);
  // The sliders limit the positions to their ranges (a stored speed of 0 shows as 1).
  SetPosition(kSliderSpeed, SliderPosition(kRFSpeedField, b.m_iRFSpeed));
  SetPosition(kSliderWaitTime, WaitTimeToPosition(b.m_iRFWaitTime));
  Enable(kSliderSpeed, b.m_bRF);
  Enable(kSliderWaitTime, b.m_bRF);
  for (int id = kFirstRFLabel; id <= kLastRFLabel; ++id) Enable(id, b.m_bRF);
}

}  // namespace quillaro
