// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Radio buttons. A radio that is a tab stop (and the first of a template) begins a group;
// each radio after it without a tab stop joins that group, also where other controls lie
// between them. Tab reaches a group once, and the arrow keys move within it.
#include <QButtonGroup>
#include <QRadioButton>

#include "ui/binders/button_binder.h"

namespace quillaro {
namespace {

constexpr const char* kGroupName = "templateRadios";

class Radio final : public CheckableBinder {
 public:
  Radio() : CheckableBinder(QStyle::SE_RadioButtonContents) {}

  QWidget* Make(const ControlTemplate& control, QWidget& parent) const override {
    auto* radio = new QRadioButton(QString::fromUtf8(control.text), &parent);
    // The newest group of the panel is the last one made.
    QButtonGroup* group = nullptr;
    const auto groups = parent.findChildren<QButtonGroup*>(QString::fromUtf8(kGroupName),
                                                           Qt::FindDirectChildrenOnly);
    if (!groups.isEmpty() && (control.flags & kFlagTabStop) == 0) group = groups.back();
    if (group == nullptr) {
      group = new QButtonGroup(&parent);
      group->setObjectName(QString::fromUtf8(kGroupName));
    }
    group->addButton(radio);
    return radio;
  }
};

}  // namespace

const ControlBinder& RadioBinder() {
  static const Radio binder;
  return binder;
}

}  // namespace quillaro
