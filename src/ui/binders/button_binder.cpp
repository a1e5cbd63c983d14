// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/binders/button_binder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QStyleOptionButton>

namespace quillaro {
namespace {

// Sets the state whatever the button's group: an exclusive group would refuse to uncheck
// its checked button.
void SetChecked(QAbstractButton& button, bool checked) {
  QButtonGroup* group = button.group();
  const bool groupExclusive = group != nullptr && group->exclusive();
  const bool autoExclusive = button.autoExclusive();
  if (groupExclusive) group->setExclusive(false);
  button.setAutoExclusive(false);
  button.setChecked(checked);
  button.setAutoExclusive(autoExclusive);
  if (groupExclusive) group->setExclusive(true);
}

}  // namespace

QString ButtonBinder::Text(const QWidget& widget) const {
  return static_cast<const QAbstractButton&>(widget).text();
}

void ButtonBinder::SetText(QWidget& widget, const QString& text) const {
  static_cast<QAbstractButton&>(widget).setText(text);
}

TextRoom ButtonBinder::Measure(const QWidget& widget, const QFont& font,
                               const QString& text) const {
  const auto& button = static_cast<const QAbstractButton&>(widget);
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = text;
  if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
    if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  }
  const QRect room = button.style()->subElementRect(contents_, &option, &button);
  return {TextWidth(font, text), room.width()};
}

void CheckableBinder::Bind(QWidget& widget, int id, ControlEvents& events) const {
  QObject::connect(static_cast<QAbstractButton*>(&widget), &QAbstractButton::clicked,
                   &events.Receiver(),
                   [&events, id](bool checked) { events.Forward(Event::Click(id, checked)); });
}

bool CheckableBinder::Apply(QWidget& widget, const ControlChange& change) const {
  const bool refit = ButtonBinder::Apply(widget, change);
  if (change.checked) SetChecked(static_cast<QAbstractButton&>(widget), *change.checked);
  return refit;
}

}  // namespace quillaro
