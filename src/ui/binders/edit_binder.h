// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Single-line edit boxes; the key box is one that shows a key pressed in it.
#pragma once

#include "ui/binders/control_binder.h"

namespace quillaro {

// Reports each change of the text and the focus coming and going; the model may draw a
// read-only box like an editable one (its look). Its text is the user's, never fitted.
class EditBoxBinder : public ControlBinder {
 public:
  QWidget* Make(const ControlTemplate& control, QWidget& parent) const override;
  void Bind(QWidget& widget, int id, ControlEvents& events) const override;
  bool Apply(QWidget& widget, const ControlChange& change) const override;
  // Its text is selected whole.
  void Focus(QWidget& widget) const override;
  QString Text(const QWidget& widget) const override;
  void SetText(QWidget& widget, const QString& text) const override;
};

}  // namespace quillaro
