// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The rapid-fire page of the per-button sheet in Qt, hosting RapidPageModel.
#pragma once

#include "pages/rapid_page_model.h"
#include "ui/model_binding.h"

namespace quillaro {

class CPropRapid : public ModelPage, public RapidPageIds {
  Q_OBJECT

 public:
  // The model (a page of the sheet's model) outlives the page.
  CPropRapid(RapidPageModel& model, QWidget* parent);

  RapidPageModel& Model() const { return ModelAs<RapidPageModel>(); }
};

}  // namespace quillaro
