// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Push buttons, the dialog's default button among them (Enter).
#include <QPushButton>

#include "pages/dialog_results.h"
#include "ui/binders/button_binder.h"

namespace quillaro {
namespace {

class PushButton final : public ButtonBinder {
 public:
  explicit PushButton(bool isDefault)
      : ButtonBinder(QStyle::SE_PushButtonContents), default_(isDefault) {}

  QWidget* Make(const ControlTemplate& control, QWidget& parent) const override {
    auto* button = new QPushButton(QString::fromUtf8(control.text), &parent);
    if (default_) button->setDefault(true);
    return button;
  }

  void Bind(QWidget& widget, int id, ControlEvents& events) const override {
    // A dialog's OK and Cancel reach the model through the dialog, as Enter and Esc do.
    if (id == IDOK || id == IDCANCEL) return;
    QObject::connect(static_cast<QPushButton*>(&widget), &QPushButton::clicked, &events.Receiver(),
                     [&events, id] { events.Forward(Event::Click(id)); });
  }

 private:
  bool default_;
};

}  // namespace

const ControlBinder& PushButtonBinder() {
  static const PushButton binder(false);
  return binder;
}

const ControlBinder& DefPushButtonBinder() {
  static const PushButton binder(true);
  return binder;
}

}  // namespace quillaro
