// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/prop_button.h"

#include <QListWidget>

#include "pages/commands.h"

namespace quillaro {

// The base constructor has built the controls from the template by the time ControlAs looks up the
// list.
CPropButton::CPropButton(UiContext& context, QWidget* parent)
    : ModelPage(std::make_unique<ButtonPageModel>(context), parent),
      m_lbFavourites(ControlAs<QListWidget>(IDC_FAVOURITES)) {}

CPropButton::CPropButton(ButtonPageModel& model, QWidget* parent)
    : ModelPage(model, parent), m_lbFavourites(ControlAs<QListWidget>(IDC_FAVOURITES)) {}

void CPropButton::OnUpdateControl() {
  // Sent as a command event, so the binding applies the model's answer as for any widget; does
  // nothing once detached.
  Binding().Dispatch(Event::Command(ID_UPDATE_CONTROL));
}

}  // namespace quillaro
