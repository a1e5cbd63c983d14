// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Group boxes: a frame with its caption on the frame line, behind the controls it encloses.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/binders/control_binder.h"

namespace quillaro {
namespace {

// The frame's top runs through the middle of the caption's line and stops a little before
// and after the caption. A caption longer than its room ends in an ellipsis (its text fit
// gives it a tooltip).
class GroupFrame final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    const int indent = GroupCaptionIndent(font());
    const int room = std::max(width() - 2 * indent, 0);
    const int needed = TextPixels(metrics.horizontalAdvance(title()));
    const int shown = title().isEmpty() ? 0 : std::min(needed, room);
    const int gap = title().isEmpty() ? 0 : 2;
    const int top = static_cast<int>(metrics.height()) / 2;
    const int left = 0;
    const int right = width() - 2;
    const int bottom = height() - 2;
    // An etched line: a dark one with a light one just below and to its right.
    for (const auto& [offset, role] :
         {std::pair{0, QPalette::Dark}, std::pair{1, QPalette::Light}}) {
      painter.setPen(palette().color(role));
      const int l = left + offset;
      const int r = right + offset;
      const int t = top + offset;
      const int b = bottom + offset;
      painter.drawLine(l, t, l, b);
      painter.drawLine(l, b, r, b);
      painter.drawLine(r, t, r, b);
      if (shown == 0) {
        painter.drawLine(l, t, r, t);
      } else {
        painter.drawLine(l, t, indent - gap - 1, t);
        painter.drawLine(indent + shown + gap, t, r, t);
      }
    }
    if (shown == 0) return;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QString text =
        needed <= room ? title() : QFontMetrics(font()).elidedText(title(), Qt::ElideRight, room);
    painter.drawText(QRect(indent, 0, shown, static_cast<int>(std::ceil(metrics.height()))),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
};

class GroupBox final : public ControlBinder {
 public:
  QWidget* Make(const ControlTemplate& control, QWidget& parent) const override {
    auto* box = new GroupFrame(QString::fromUtf8(control.text), &parent);
    // Under every control made so far and every one still to come.
    box->lower();
    return box;
  }
  bool TakesFocus() const override { return false; }

  QString Text(const QWidget& widget) const override {
    return static_cast<const QGroupBox&>(widget).title();
  }
  void SetText(QWidget& widget, const QString& text) const override {
    static_cast<QGroupBox&>(widget).setTitle(text);
  }
  TextRoom Measure(const QWidget& widget, const QFont& font, const QString& text) const override {
    return {TextWidth(font, text), widget.width() - 2 * GroupCaptionIndent(font)};
  }
  void Fit(QWidget& widget, const QFont& base) const override { FitOwnText(widget, base); }
};

}  // namespace

const ControlBinder& GroupBoxBinder() {
  static const GroupBox binder;
  return binder;
}

}  // namespace quillaro
