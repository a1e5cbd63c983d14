// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include <QCheckBox>

#include "ui/binders/button_binder.h"

namespace quillaro {
namespace {

class CheckBox final : public CheckableBinder {
 public:
  CheckBox() : CheckableBinder(QStyle::SE_CheckBoxContents) {}

  QWidget* Make(const ControlTemplate& control, QWidget& parent) const override {
    return new QCheckBox(QString::fromUtf8(control.text), &parent);
  }
};

}  // namespace

const ControlBinder& CheckBoxBinder() {
  static const CheckBox binder;
  return binder;
}

}  // namespace quillaro
