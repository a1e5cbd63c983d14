// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The assignment page of the per-button sheet in Qt, hosting AssignPageModel.
#pragma once

#include "pages/assign_page_model.h"
#include "ui/model_binding.h"

namespace quillaro {

class CPropAssign : public ModelPage, public AssignPageIds {
  Q_OBJECT

 public:
  // The model (a page of the sheet's model) outlives the page.
  CPropAssign(AssignPageModel& model, QWidget* parent);

  AssignPageModel& Model() const { return ModelAs<AssignPageModel>(); }
};

}  // namespace quillaro
