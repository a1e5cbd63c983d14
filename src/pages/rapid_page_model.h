// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The rapid-fire page of the per-button sheet: rapid fire on or off, its speed and the
// wait before it starts, and reverse. The sliders hand over a value only when the mouse
// lets go of them, so moving one with the keyboard changes nothing in the record.
#pragma once

#include <cstdint>

#include "pages/page_model.h"
#include "settings/records.h"

namespace quillaro {

// The fields the two sliders set; their lines give the sliders' positions and mappings.
inline constexpr const RecordField<CPadButton>& kRFSpeedField = FieldOf<&CPadButton::m_iRFSpeed>();
inline constexpr const RecordField<CPadButton>& kWaitTimeField =
    FieldOf<&CPadButton::m_iRFWaitTime>();
inline constexpr int kWaitTimeMinPosition = kWaitTimeField.slider->first;
inline constexpr int kWaitTimeMaxPosition = kWaitTimeField.slider->last;
inline constexpr int kRFSpeedMinPosition = kRFSpeedField.slider->first;
inline constexpr int kRFSpeedMaxPosition = kRFSpeedField.slider->last;

// The wait-time slider's position -> milliseconds: 100 ms per step.
std::int32_t PositionToWaitTime(int position);
// Milliseconds -> the wait-time slider's position, limited to its positions: ms times the
// single-precision 0.01 (slightly below one hundredth), rounded half away from zero, so a
// wait ending in 50 ms rounds down (150 -> 1, 250 -> 2).
int WaitTimeToPosition(std::int32_t ms);

class RapidPageModel : public PageModel, public RapidPageIds {
 public:
  explicit RapidPageModel(CPadButton* button);

 protected:
  void OnEvent(const Event& event) override;

 private:
  // Shows the working copy; runs after every change.
  void UpdateControls();

  CPadButton* m_pButton;
};

}  // namespace quillaro
