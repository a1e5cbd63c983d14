// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the push button, check box and radio binders share: a text on a button, fitted to
// the room the style gives it beside what the button draws.
#pragma once

#include <QStyle>

#include "ui/binders/control_binder.h"

namespace quillaro {

class ButtonBinder : public ControlBinder {
 public:
  QString Text(const QWidget& widget) const override;
  void SetText(QWidget& widget, const QString& text) const override;
  TextRoom Measure(const QWidget& widget, const QFont& font, const QString& text) const override;
  void Fit(QWidget& widget, const QFont& base) const override { FitOwnText(widget, base); }

 protected:
  // The style's rectangle of the button's contents.
  explicit ButtonBinder(QStyle::SubElement contents) : contents_(contents) {}

 private:
  QStyle::SubElement contents_;
};

// A check box or a radio: a click reports whether it is checked after it, and the model
// decides every state.
class CheckableBinder : public ButtonBinder {
 public:
  void Bind(QWidget& widget, int id, ControlEvents& events) const override;
  bool Apply(QWidget& widget, const ControlChange& change) const override;

 protected:
  using ButtonBinder::ButtonBinder;
};

}  // namespace quillaro
