// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/text_fit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "ui/binders/control_binder.h"

namespace quillaro {

int TextPixels(double value) {
  return static_cast<int>(std::ceil(value - 1e-4));
}

int TextWidth(const QFont& font, const QString& text) {
  return TextPixels(QFontMetricsF(font).horizontalAdvance(text));
}

int GroupCaptionIndent(const QFont& font) {
  return QFontMetrics(font).averageCharWidth();
}

// The width a list row's text has: the view without its frame, less a scroll bar when the
// rows need one, less the item's text margins.
int ListRowWidth(const QListWidget& list) {
  // This is the viewport's size as if no scroll bar were shown, so the result does not depend on
  // whether one is visible at the moment.
  const QSize view = list.maximumViewportSize();
  int width = view.width();
  // The first row's height stands for all rows. The lower bound of 1 covers an empty list and a
  // missing size hint.
  const int rowHeight = list.count() > 0 ? std::max(list.sizeHintForRow(0), 1) : 1;
  // With rows of 16 pixels in a view 300 high, 20 rows need 320 and lose the bar's width, while 18
  // rows need 288 and keep it.
  if (list.count() * rowHeight > view.height()) {
    width -= list.verticalScrollBar()->sizeHint().width();
  }
  // Qt's common style insets item text by this same margin plus one pixel on each side.
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  return width - 2 * margin;
}

QString ListRowTooltip(const QListWidget& list, int row) {
  const QListWidgetItem* item = list.item(row);
  if (item == nullptr) return QString();
  const QString text = item->text();
  return TextWidth(list.font(), text) <= ListRowWidth(list) ? QString() : text;
}

QFont FontInForm(const QFont& base, const TextForm& form) {
  QFont font(base);
  // An unset stretch is 0 and counts as 100 percent. A base of 75 in a 90 percent form gives 67.5,
  // rounded to 68.
  const int stretch = base.stretch() > 0 ? base.stretch() : int(QFont::Unstretched);
  font.setStretch(static_cast<int>(std::lround(stretch * form.widthPercent / 100.0)));
  if (form.smallerPixels > 0) {
    // The base may be sized in points, where its own pixelSize is -1, so QFontInfo supplies the
    // pixels actually used. The size stays at 1 or more, as Qt rejects 0.
    font.setPixelSize(std::max(QFontInfo(base).pixelSize() - form.smallerPixels, 1));
  }
  return font;
}

TextRoom MeasureText(const QWidget& control, ControlKind kind, const QFont& font,
                     const QString& text) {
  if (text.isEmpty()) return {};
  return BinderFor(kind).Measure(control, font, text);
}

TextRoom MeasureControl(const QWidget& control, ControlKind kind) {
  return BinderFor(kind).Shown(control);
}

void FitControlText(QWidget& control, ControlKind kind, const QFont& base) {
  BinderFor(kind).Fit(control, base);
}

}  // namespace quillaro
