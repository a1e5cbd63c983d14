// The rapid-fire page of the per-button sheet: rapid fire on or off, its speed and the
// wait before it starts, and reverse. The sliders hand over a value only when the mouse
// lets go of them, so moving one with the keyboard changes nothing in the record.
#pragma once

#include <cstdint>

#include "settings/records.h"
#include "ui/property_sheet.h"

class QSlider;

namespace quillaro {

inline constexpr int kWaitTimeMinPosition = 0;
inline constexpr int kWaitTimeMaxPosition = 20;
inline constexpr int kRFSpeedMinPosition = 1;
inline constexpr int kRFSpeedMaxPosition = 10;

// The wait-time slider's position -> milliseconds: 100 ms per step.
std::int32_t PositionToWaitTime(int position);
// Milliseconds -> the wait-time slider's position, limited to 0..20: ms times the
// single-precision 0.01 (slightly below one hundredth), rounded half away from zero, so a
// wait ending in 50 ms rounds down (150 -> 1, 250 -> 2).
int WaitTimeToPosition(std::int32_t ms);

class CPropRapid : public PropertyPage, public RapidPageIds {
  Q_OBJECT

 public:
  explicit CPropRapid(CPadButton* button, QWidget* parent = nullptr);
  ~CPropRapid() override;

  void OnInitDialog() override;
  // Shows the working copy; runs after every change.
  void UpdateControls();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnSpeedReleased();
  void OnWaitTimeReleased();

  CPadButton* m_pButton;
  QSlider* m_slWaitTime;
  QSlider* m_slSpeed;
};

}  // namespace quillaro
