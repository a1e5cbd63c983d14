// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Drop-down lists (not editable). The template gives the height of the open list; the
// closed box is one line. All items share one form of the font, the widest item's; an item
// that fits in none shows itself as its tooltip.
#include <QComboBox>
#include <QStringList>
#include <QStyleOptionComboBox>

#include "ui/binders/control_binder.h"

namespace quillaro {
namespace {

class ComboBox final : public ControlBinder {
 public:
  QWidget* Make(const ControlTemplate& /*control*/, QWidget& parent) const override {
    return new QComboBox(&parent);
  }
  QRect Place(const QWidget& widget, const QRect& rect) const override {
    QRect placed = rect;
    placed.setHeight(widget.sizeHint().height());
    return placed;
  }
  void Bind(QWidget& widget, int id, ControlEvents& events) const override {
    QObject::connect(static_cast<QComboBox*>(&widget), &QComboBox::activated, &events.Receiver(),
                     [&events, id](int index) { events.Forward(Event::SelChange(id, index)); });
  }
  bool Apply(QWidget& widget, const ControlChange& change) const override {
    auto& combo = static_cast<QComboBox&>(widget);
    if (change.items) {
      combo.clear();
      QStringList items;
      for (const std::string& item : *change.items) items.append(QString::fromStdString(item));
      combo.addItems(items);
      if (!change.selection) combo.setCurrentIndex(-1);
    }
    if (change.selection) combo.setCurrentIndex(*change.selection);
    return change.items.has_value();
  }

  // The shown item.
  QString Text(const QWidget& widget) const override {
    return static_cast<const QComboBox&>(widget).currentText();
  }
  TextRoom Measure(const QWidget& widget, const QFont& font, const QString& text) const override {
    const auto& combo = static_cast<const QComboBox&>(widget);
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    option.currentText = text;
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    // The label is drawn one pixel inside the field on each side.
    return {TextWidth(font, text), field.width() - 2};
  }
  // The item that lacks the most room.
  TextRoom Shown(const QWidget& widget) const override {
    const auto& combo = static_cast<const QComboBox&>(widget);
    TextRoom widest;
    for (int i = 0; i < combo.count(); ++i) {
      const TextRoom room = Measure(widget, widget.font(), combo.itemText(i));
      if (i == 0 || room.needed - room.available > widest.needed - widest.available) {
        widest = room;
      }
    }
    return widest;
  }
  void Fit(QWidget& widget, const QFont& base) const override {
    auto& combo = static_cast<QComboBox&>(widget);
    const TextFit fit = ChooseTextForm([&](const TextForm& form) {
      const QFont font = FontInForm(base, form);
      for (int i = 0; i < combo.count(); ++i) {
        if (!Measure(widget, font, combo.itemText(i)).Fits()) return false;
      }
      return true;
    });
    const QFont font = FontInForm(base, kTextForms[fit.form]);
    if (!(widget.font() == font)) widget.setFont(font);
    for (int i = 0; i < combo.count(); ++i) {
      const bool fits = Measure(widget, font, combo.itemText(i)).Fits();
      combo.setItemData(i, fits ? QVariant() : QVariant(combo.itemText(i)), Qt::ToolTipRole);
    }
  }
};

}  // namespace

const ControlBinder& ComboBoxBinder() {
  static const ComboBox binder;
  return binder;
}

}  // namespace quillaro
