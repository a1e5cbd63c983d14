#include "ui/prop_rapid.h"

#include <QCheckBox>
#include <QEvent>
#include <QMouseEvent>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace quillaro {
namespace {

constexpr int kWaitTimeStepMs = 100;
constexpr float kWaitTimeScale = 0.01f;

}  // namespace

std::int32_t PositionToWaitTime(int position) {
  return position * kWaitTimeStepMs;
}

int WaitTimeToPosition(std::int32_t ms) {
  const double position = static_cast<double>(ms) * static_cast<double>(kWaitTimeScale);
  return static_cast<int>(
      std::clamp<long>(std::lround(position), kWaitTimeMinPosition, kWaitTimeMaxPosition));
}

CPropRapid::CPropRapid(CPadButton* button, QWidget* parent)
    : PropertyPage(kDialog139, parent),
      m_pButton(button),
      m_slWaitTime(ControlAs<QSlider>(kSliderWaitTime)),
      m_slSpeed(ControlAs<QSlider>(kSliderSpeed)) {
  connect(ControlAs<QCheckBox>(kCheckRF), &QCheckBox::clicked, this, [this](bool checked) {
    m_pButton->m_bRF = checked;
    UpdateControls();
  });
  connect(ControlAs<QCheckBox>(kCheckReverse), &QCheckBox::clicked, this, [this](bool checked) {
    m_pButton->m_bReverse = checked;
    UpdateControls();
  });
  // A slider hands over its value when the mouse lets go of it: after dragging the handle
  // (sliderReleased) and after clicking beside it (the release itself).
  for (QSlider* slider : {m_slSpeed, m_slWaitTime}) slider->installEventFilter(this);
  connect(m_slSpeed, &QSlider::sliderReleased, this, &CPropRapid::OnSpeedReleased);
  connect(m_slWaitTime, &QSlider::sliderReleased, this, &CPropRapid::OnWaitTimeReleased);
}

CPropRapid::~CPropRapid() = default;

void CPropRapid::OnInitDialog() {
  for (QSlider* slider : {m_slSpeed, m_slWaitTime}) {
    slider->setTickInterval(1);
    slider->setPageStep(1);
    slider->setSingleStep(1);
  }
  m_slSpeed->setRange(kRFSpeedMinPosition, kRFSpeedMaxPosition);
  m_slWaitTime->setRange(kWaitTimeMinPosition, kWaitTimeMaxPosition);
  UpdateControls();
}

void CPropRapid::UpdateControls() {
  const CPadButton& b = *m_pButton;
  ControlAs<QCheckBox>(kCheckReverse)->setChecked(b.m_bReverse);
  ControlAs<QCheckBox>(kCheckRF)->setChecked(b.m_bRF);
  // The sliders limit the positions to their ranges (a stored speed of 0 shows as 1).
  m_slSpeed->setValue(b.m_iRFSpeed);
  m_slWaitTime->setValue(WaitTimeToPosition(b.m_iRFWaitTime));
  m_slSpeed->setEnabled(b.m_bRF);
  m_slWaitTime->setEnabled(b.m_bRF);
  for (int id = kFirstRFLabel; id <= kLastRFLabel; ++id) Control(id)->setEnabled(b.m_bRF);
}

bool CPropRapid::eventFilter(QObject* watched, QEvent* event) {
  // Runs before the slider sees the release; a click beside the handle has already moved
  // it on the press, and a drag with tracking has moved it with the mouse.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == m_slSpeed && m_slSpeed->isEnabled()) {
      OnSpeedReleased();
    } else if (watched == m_slWaitTime && m_slWaitTime->isEnabled()) {
      OnWaitTimeReleased();
    }
  }
  return PropertyPage::eventFilter(watched, event);
}

void CPropRapid::OnSpeedReleased() {
  m_pButton->SetRFSpeed(m_slSpeed->sliderPosition());
}

void CPropRapid::OnWaitTimeReleased() {
  m_pButton->m_iRFWaitTime = PositionToWaitTime(m_slWaitTime->sliderPosition());
}

}  // namespace quillaro
