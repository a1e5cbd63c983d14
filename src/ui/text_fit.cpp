// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/text_fit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace quillaro {
namespace {

bool HasText(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit:
    case ControlKind::kSlider:
    case ControlKind::kIcon:
      return false;
    default:
      return true;
  }
}

// Whole pixels, as the text is laid out (a width of 40.0001 needs 40).
int Pixels(double value) {
  return static_cast<int>(std::ceil(value - 1e-4));
}

int Width(const QFont& font, const QString& text) {
  return Pixels(QFontMetricsF(font).horizontalAdvance(text));
}

TextRoom LabelRoom(const QLabel& label, const QFont& font, const QString& text) {
  const QRect contents = label.contentsRect();
  if (label.wordWrap()) {
    const QRectF bounds = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, contents.width(), 1e6), static_cast<int>(Qt::TextWordWrap | label.alignment()),
        text);
    return {Pixels(bounds.height()), contents.height()};
  }
  return {Width(font, text), contents.width()};
}

TextRoom ButtonRoom(const QAbstractButton& button, ControlKind kind, const QFont& font,
                    const QString& text) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = text;
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (kind == ControlKind::kRadio) contents = QStyle::SE_RadioButtonContents;
  if (kind == ControlKind::kCheckBox) contents = QStyle::SE_CheckBoxContents;
  if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
    if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  }
  const QRect room = button.style()->subElementRect(contents, &option, &button);
  return {Width(font, text), room.width()};
}

TextRoom GroupBoxRoom(const QGroupBox& box, const QFont& font, const QString& text) {
  return {Width(font, text), box.width() - 2 * GroupCaptionIndent(font)};
}

TextRoom ComboRoom(const QComboBox& combo, const QFont& font, const QString& text) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = false;
  option.frame = combo.hasFrame();
  option.currentText = text;
  const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &combo);
  // The label is drawn one pixel inside the field on each side.
  return {Width(font, text), field.width() - 2};
}

// The width a list row's text has: the view without its frame, less a scroll bar when the
// rows need one, less the item's text margins.
int ListRowWidth(const QListWidget& list) {
  const QSize view = list.maximumViewportSize();
  int width = view.width();
  const int rowHeight = list.count() > 0 ? std::max(list.sizeHintForRow(0), 1) : 1;
  if (list.count() * rowHeight > view.height()) {
    width -= list.verticalScrollBar()->sizeHint().width();
  }
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  return width - 2 * margin;
}

// Shows a list row that does not fit as its tooltip, when the pointer rests on it.
class RowTips final : public QObject {
 public:
  explicit RowTips(QListWidget& list) : QObject(list.viewport()), list_(list) {
    list.viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != list_.viewport() || event->type() != QEvent::ToolTip) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QListWidgetItem* item = list_.itemAt(help->pos());
    const QString tip = item != nullptr ? ListRowTooltip(list_, list_.row(item)) : QString();
    if (tip.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), tip, list_.viewport(), list_.visualItemRect(item));
    }
    return true;
  }

 private:
  QListWidget& list_;
};

QString ControlText(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(&control)) return box->title();
  return QString();
}

}  // namespace

int GroupCaptionIndent(const QFont& font) {
  return QFontMetrics(font).averageCharWidth();
}

QString ListRowTooltip(const QListWidget& list, int row) {
  const QListWidgetItem* item = list.item(row);
  if (item == nullptr) return QString();
  const QString text = item->text();
  return Width(list.font(), text) <= ListRowWidth(list) ? QString() : text;
}

QFont FontInForm(const QFont& base, const TextForm& form) {
  QFont font(base);
  const int stretch = base.stretch() > 0 ? base.stretch() : int(QFont::Unstretched);
  font.setStretch(static_cast<int>(std::lround(stretch * form.widthPercent / 100.0)));
  if (form.smallerPixels > 0) {
    font.setPixelSize(std::max(QFontInfo(base).pixelSize() - form.smallerPixels, 1));
  }
  return font;
}

TextRoom MeasureText(const QWidget& control, ControlKind kind, const QFont& font,
                     const QString& text) {
  if (!HasText(kind) || text.isEmpty()) return {};
  switch (kind) {
    case ControlKind::kStatic:
    case ControlKind::kStaticCentre:
      if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return LabelRoom(*label, font, text);
      }
      break;
    case ControlKind::kGroupBox:
      if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
        return GroupBoxRoom(*box, font, text);
      }
      break;
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
    case ControlKind::kRadio:
    case ControlKind::kCheckBox:
      if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return ButtonRoom(*button, kind, font, text);
      }
      break;
    case ControlKind::kComboList:
      if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        return ComboRoom(*combo, font, text);
      }
      break;
    case ControlKind::kListBox:
      if (const auto* list = qobject_cast<const QListWidget*>(&control)) {
        return {Width(font, text), ListRowWidth(*list)};
      }
      break;
    default:
      break;
  }
  return {};
}

TextRoom MeasureControl(const QWidget& control, ControlKind kind) {
  if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
    TextRoom widest;
    for (int i = 0; i < combo->count(); ++i) {
      const TextRoom room = MeasureText(control, kind, control.font(), combo->itemText(i));
      if (i == 0 || room.needed - room.available > widest.needed - widest.available) {
        widest = room;
      }
    }
    return widest;
  }
  return MeasureText(control, kind, control.font(), ControlText(control));
}

void FitControlText(QWidget& control, ControlKind kind, const QFont& base) {
  if (!HasText(kind)) return;
  if (auto* list = qobject_cast<QListWidget*>(&control)) {
    // A list may hold many thousands of rows: each is measured when the pointer rests on it.
    if (list->viewport()->findChild<RowTips*>() == nullptr) new RowTips(*list);
    return;
  }
  auto* combo = qobject_cast<QComboBox*>(&control);
  const QString text = ControlText(control);
  const TextFit fit = ChooseTextForm([&](const TextForm& form) {
    const QFont font = FontInForm(base, form);
    if (combo == nullptr) return MeasureText(control, kind, font, text).Fits();
    for (int i = 0; i < combo->count(); ++i) {
      if (!MeasureText(control, kind, font, combo->itemText(i)).Fits()) return false;
    }
    return true;
  });
  const QFont font = FontInForm(base, kTextForms[fit.form]);
  if (!(control.font() == font)) control.setFont(font);
  if (combo != nullptr) {
    for (int i = 0; i < combo->count(); ++i) {
      const bool fits = MeasureText(control, kind, font, combo->itemText(i)).Fits();
      combo->setItemData(i, fits ? QVariant() : QVariant(combo->itemText(i)), Qt::ToolTipRole);
    }
    return;
  }
  control.setToolTip(fit.whole ? QString() : text);
}

}  // namespace quillaro
