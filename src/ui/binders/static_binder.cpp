// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Static texts, left-aligned or centred.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "ui/binders/control_binder.h"

namespace quillaro {
namespace {

// A static text one line high never wraps: a second line would only hide its end.
constexpr int kOneLineHeight = 8;

// A static text on one line that its control cannot hold (in no form of the font) ends in
// an ellipsis where it is cut; its text stays whole, and shows whole as its tooltip.
class StaticText final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QRect room = contentsRect();
    const QFontMetrics metrics(font());
    if (wordWrap() || metrics.horizontalAdvance(text()) <= room.width()) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(room, static_cast<int>(alignment()),
                     metrics.elidedText(text(), Qt::ElideRight, room.width()));
  }
};

class Static final : public ControlBinder {
 public:
  explicit Static(Qt::Alignment alignment) : alignment_(alignment) {}

  QWidget* Make(const ControlTemplate& control, QWidget& parent) const override {
    auto* label = new StaticText(QString::fromUtf8(control.text), &parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(control.cy > kOneLineHeight + kOneLineHeight / 2);
    label->setAlignment(Qt::AlignTop | alignment_);
    return label;
  }
  // A text box lower than one line of the font would cut the line's descenders.
  QRect Place(const QWidget& widget, const QRect& rect) const override {
    QRect placed = rect;
    placed.setHeight(std::max(rect.height(), QFontMetrics(widget.font()).height()));
    return placed;
  }
  bool TakesFocus() const override { return false; }

  QString Text(const QWidget& widget) const override {
    return static_cast<const QLabel&>(widget).text();
  }
  void SetText(QWidget& widget, const QString& text) const override {
    static_cast<QLabel&>(widget).setText(text);
  }
  // On one line its width; a text that wraps, its height.
  TextRoom Measure(const QWidget& widget, const QFont& font, const QString& text) const override {
    const auto& label = static_cast<const QLabel&>(widget);
    const QRect contents = label.contentsRect();
    if (label.wordWrap()) {
      const QRectF bounds = QFontMetricsF(font).boundingRect(
          QRectF(0, 0, contents.width(), 1e6),
          static_cast<int>(Qt::TextWordWrap | label.alignment()), text);
      return {TextPixels(bounds.height()), contents.height()};
    }
    return {TextWidth(font, text), contents.width()};
  }
  void Fit(QWidget& widget, const QFont& base) const override { FitOwnText(widget, base); }

 private:
  Qt::Alignment alignment_;
};

}  // namespace

const ControlBinder& StaticBinder() {
  static const Static binder(Qt::AlignLeft);
  return binder;
}

const ControlBinder& StaticCentreBinder() {
  static const Static binder(Qt::AlignHCenter);
  return binder;
}

}  // namespace quillaro
