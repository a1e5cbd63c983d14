// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/binders/edit_binder.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>

namespace quillaro {
namespace {

// A read-only box drawn like an editable one: the look's text colour on the background of
// an editable box; otherwise the style's own colours.
void SetLook(QLineEdit& edit, const EditLook& look) {
  QPalette palette = QApplication::palette(&edit);
  if (look.editable) {
    const QColor background = QApplication::palette().color(QPalette::Active, QPalette::Base);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::Text, QColor(look.text.r, look.text.g, look.text.b));
      palette.setColor(group, QPalette::Base, background);
    }
  }
  edit.setPalette(palette);
}

}  // namespace

QWidget* EditBoxBinder::Make(const ControlTemplate& control, QWidget& parent) const {
  auto* edit = new QLineEdit(QString::fromUtf8(control.text), &parent);
  edit->setReadOnly((control.flags & kFlagReadOnly) != 0);
  return edit;
}

void EditBoxBinder::Bind(QWidget& widget, int id, ControlEvents& events) const {
  QObject::connect(static_cast<QLineEdit*>(&widget), &QLineEdit::textChanged, &events.Receiver(),
                   [&events, id](const QString& text) {
                     events.Forward(Event::EditChange(id, text.toStdString()));
                   });
  events.Watch(widget, [&events, id](QEvent& event) {
    if (event.type() == QEvent::FocusIn || event.type() == QEvent::FocusOut) {
      events.Notify(Event::Focus(id, event.type() == QEvent::FocusIn));
    }
  });
}

bool EditBoxBinder::Apply(QWidget& widget, const ControlChange& change) const {
  const bool refit = ControlBinder::Apply(widget, change);
  if (change.look) SetLook(static_cast<QLineEdit&>(widget), *change.look);
  return refit;
}

void EditBoxBinder::Focus(QWidget& widget) const {
  static_cast<QLineEdit&>(widget).selectAll();
  widget.setFocus();
}

QString EditBoxBinder::Text(const QWidget& widget) const {
  return static_cast<const QLineEdit&>(widget).text();
}

void EditBoxBinder::SetText(QWidget& widget, const QString& text) const {
  static_cast<QLineEdit&>(widget).setText(text);
}

const ControlBinder& EditBinder() {
  static const EditBoxBinder binder;
  return binder;
}

}  // namespace quillaro
