// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "support/slider_input.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

namespace quillaro {

// Asks the slider's style where the handle lies and sends mouse events to that point. The style
// option is filled field by field, since QSlider's own initStyleOption is protected.
QPoint SliderHandleCentre(QSlider* slider) {
  QStyleOptionSlider opt;
  opt.initFrom(slider);
  opt.orientation = slider->orientation();
  if (slider->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  opt.minimum = slider->minimum();
  opt.maximum = slider->maximum();
  opt.tickPosition = slider->tickPosition();
  opt.tickInterval = slider->tickInterval();
  // The handle is drawn at sliderPosition, which differs from value() during a drag with tracking
  // off.
  opt.sliderPosition = slider->sliderPosition();
  opt.sliderValue = slider->value();
  opt.singleStep = slider->singleStep();
  opt.pageStep = slider->pageStep();
  opt.subControls = QStyle::SC_All;
  return slider->style()
      ->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider)
      .center();
}

void ClickSliderHandle(QSlider* slider) {
  // Taken once, so press and release share one point.
  const QPoint at = SliderHandleCentre(slider);
  QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace quillaro
