// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The stick page in Qt, hosting StickPageModel: chooses the stick mode and opens the dialog
// of each adjustable mode.
#pragma once

#include "pages/stick_page_model.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

namespace quillaro {

class CPropStick : public ModelPage, public StickPageIds {
  Q_OBJECT

 public:
  // With a model of its own.
  explicit CPropStick(UiContext& context, QWidget* parent = nullptr);
  // The model (a page of the sheet's model) outlives the page.
  CPropStick(StickPageModel& model, QWidget* parent);

  StickPageModel& Model() const { return ModelAs<StickPageModel>(); }
};

}  // namespace quillaro
