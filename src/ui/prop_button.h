// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The button page of the main settings sheet in Qt, hosting ButtonPageModel: what buttons
// 0 to 15 do, editing any button after pressing it, and the favourites.
#pragma once

#include "pages/button_page_model.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

class QListWidget;

namespace quillaro {

class CPropButton : public ModelPage, public ButtonPageIds {
  Q_OBJECT

 public:
  // With a model of its own.
  explicit CPropButton(UiContext& context, QWidget* parent = nullptr);
  // The model (a page of the sheet's model) outlives the page.
  CPropButton(ButtonPageModel& model, QWidget* parent);

  ButtonPageModel& Model() const { return ModelAs<ButtonPageModel>(); }
  // ID_UPDATE_CONTROL: the rows and the favourites list from memory and the folder, once
  // the page's window exists.
  void OnUpdateControl();

  QListWidget* m_lbFavourites;
};

}  // namespace quillaro
