// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/binders/control_binder.h"

#include <QWidget>

namespace quillaro {

bool ControlBinder::Apply(QWidget& widget, const ControlChange& change) const {
  if (!change.text) return false;
  SetText(widget, QString::fromStdString(*change.text));
  return true;
}

void ControlBinder::Focus(QWidget& widget) const {
  widget.setFocus();
}

TextRoom ControlBinder::Shown(const QWidget& widget) const {
  const QString text = Text(widget);
  if (text.isEmpty()) return {};
  return Measure(widget, widget.font(), text);
}

void ControlBinder::FitOwnText(QWidget& widget, const QFont& base) const {
  const QString text = Text(widget);
  const TextFit fit = ChooseTextForm(
      [&](const TextForm& form) { return Measure(widget, FontInForm(base, form), text).Fits(); });
  const QFont font = FontInForm(base, kTextForms[fit.form]);
  if (!(widget.font() == font)) widget.setFont(font);
  widget.setToolTip(fit.whole ? QString() : text);
}

}  // namespace quillaro
