// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/prop_assign.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace quillaro {

CPropAssign::CPropAssign(AssignPageModel& model, QWidget* parent) : ModelPage(model, parent) {
  // The four type buttons are one group, although other controls lie between them, so the
  // arrow keys move between them.
  auto* group = new QButtonGroup(this);
  for (int id : {kRadioMouse, kRadioKeyboard, kRadioFunction, kRadioNone}) {
    auto* radio = ControlAs<QRadioButton>(id);
    if (radio->group() != nullptr) radio->group()->removeButton(radio);
    group->addButton(radio, id);
  }
}

}  // namespace quillaro
