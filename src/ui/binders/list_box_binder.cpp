// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// List boxes with one selected row, in the order the model gives (a sorted list's model
// orders it). Every row is drawn in the dialog font; a row that does not fit shows itself
// as its tooltip when the pointer rests on it.
#include <QHelpEvent>
#include <QListWidget>
#include <QStringList>
#include <QToolTip>

#include "ui/binders/control_binder.h"

namespace quillaro {
namespace {

// Shows a row that does not fit as its tooltip. A list may hold many thousands of rows:
// each is measured only when the pointer rests on it.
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

class ListBox final : public ControlBinder {
 public:
  QWidget* Make(const ControlTemplate& /*control*/, QWidget& parent) const override {
    auto* list = new QListWidget(&parent);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every item is one line of the dialog font: the view need not measure each of them
    // (with many favourites that would take seconds).
    list->setUniformItemSizes(true);
    return list;
  }
  void Bind(QWidget& widget, int id, ControlEvents& events) const override {
    auto* list = static_cast<QListWidget*>(&widget);
    // After the selection has moved (a mouse press moves the current row before it
    // selects).
    QObject::connect(list, &QListWidget::itemSelectionChanged, &events.Receiver(),
                     [&events, id, list] {
                       const QList<QListWidgetItem*> selected = list->selectedItems();
                       if (!selected.isEmpty()) {
                         events.Forward(Event::SelChange(id, list->row(selected.front())));
                       }
                     });
  }
  bool Apply(QWidget& widget, const ControlChange& change) const override {
    auto& list = static_cast<QListWidget&>(widget);
    if (change.items) {
      list.clear();
      QStringList items;
      items.reserve(static_cast<qsizetype>(change.items->size()));
      for (const std::string& item : *change.items) items.append(QString::fromStdString(item));
      list.addItems(items);
      if (!change.selection) list.setCurrentRow(-1);
    }
    if (change.selection) list.setCurrentRow(*change.selection);
    return change.items.has_value();
  }

  // One row.
  TextRoom Measure(const QWidget& widget, const QFont& font, const QString& text) const override {
    return {TextWidth(font, text), ListRowWidth(static_cast<const QListWidget&>(widget))};
  }
  TextRoom Shown(const QWidget& /*widget*/) const override { return {}; }
  void Fit(QWidget& widget, const QFont& /*base*/) const override {
    auto& list = static_cast<QListWidget&>(widget);
    if (list.viewport()->findChild<RowTips*>() == nullptr) new RowTips(list);
  }
};

}  // namespace

const ControlBinder& ListBoxBinder() {
  static const ListBox binder;
  return binder;
}

}  // namespace quillaro
