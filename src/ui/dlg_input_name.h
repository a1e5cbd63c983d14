// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The name input dialog for a favourite in Qt, hosting InputNameModel: a new name (copy)
// or a changed name (rename). OK refuses what the favourites' name rules refuse, each
// with a message box owned by the dialog, which stays open.
#pragma once

#include <string>

#include "pages/input_name_model.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

namespace quillaro {

class CDlgInputName : public ModelDialog, public InputNameIds {
  Q_OBJECT

 public:
  // With a model of its own.
  CDlgInputName(UiContext& context, bool bRename, const std::string& name,
                QWidget* parent = nullptr);
  CDlgInputName(InputNameModel& model, QWidget* parent = nullptr);

  InputNameModel& Model() const { return ModelAs<InputNameModel>(); }
};

}  // namespace quillaro
