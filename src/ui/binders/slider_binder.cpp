// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Horizontal sliders with tick marks above. A move by the keyboard reports the position; a
// release of the mouse reports where it let go, which is what the models store.
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "ui/binders/control_binder.h"

namespace quillaro {
namespace {

// A slider with its tick marks drawn in the text colour, enabled or not: the style's own
// marks are too faint to see on an enabled slider.
class TickedSlider final : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (isSliderDown()) {
      option.activeSubControls = QStyle::SC_SliderHandle;
      option.state |= QStyle::State_Sunken;
    }
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    if (tickPosition() == NoTicks || maximum() <= minimum()) return;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int length = handle.width();
    const int span = width() - length;
    // Without an interval of its own, a mark at each step, or at each page where steps
    // would crowd closer than three pixels.
    int interval = tickInterval();
    if (interval <= 0) {
      interval = singleStep();
      if (QStyle::sliderPositionFromValue(minimum(), maximum(), minimum() + interval, span) <
          kMinTickGap) {
        interval = pageStep();
      }
    }
    interval = std::max(interval, 1);
    const int bottom = std::max(handle.top() - 2, kTickLength);
    for (int value = minimum(); value <= maximum(); value += interval) {
      const int x =
          QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, invertedAppearance()) +
          length / 2;
      // The marks at both ends are one pixel longer, as those of the Win32 host.
      const bool end = value == minimum() || value == maximum();
      painter.drawLine(x, bottom - kTickLength - (end ? 1 : 0), x, bottom);
    }
  }

 private:
  static constexpr int kTickLength = 3;
  static constexpr int kMinTickGap = 3;  // pixels between marks at the least
};

class Slider final : public ControlBinder {
 public:
  QWidget* Make(const ControlTemplate& /*control*/, QWidget& parent) const override {
    auto* slider = new TickedSlider(Qt::Horizontal, &parent);
    slider->setTickPosition(QSlider::TicksAbove);
    return slider;
  }
  void Bind(QWidget& widget, int id, ControlEvents& events) const override {
    auto* slider = static_cast<QSlider*>(&widget);
    QObject::connect(slider, &QSlider::valueChanged, &events.Receiver(),
                     [&events, id](int value) { events.Forward(Event::SliderMoved(id, value)); });
    events.Watch(widget, [&events, id, slider](QEvent& event) {
      // Before the slider sees the release: a click beside the handle has moved it on the
      // press, and a drag has moved it with the mouse, so the position is final.
      if (event.type() == QEvent::MouseButtonRelease &&
          static_cast<QMouseEvent&>(event).button() == Qt::LeftButton && slider->isEnabled()) {
        events.Forward(Event::SliderReleased(id, slider->value()));
      }
    });
  }
  bool Apply(QWidget& widget, const ControlChange& change) const override {
    auto& slider = static_cast<QSlider&>(widget);
    if (change.range) {
      slider.setRange(change.range->min, change.range->max);
      slider.setTickInterval(change.range->tickFrequency);
      slider.setPageStep(change.range->pageSize);
      slider.setSingleStep(1);
    }
    if (change.position) slider.setValue(*change.position);
    return false;
  }
};

}  // namespace

const ControlBinder& SliderBinder() {
  static const Slider binder;
  return binder;
}

}  // namespace quillaro
