// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The speeds of the digital stick mode, and its slow and turbo buttons, in Qt, hosting
// DigitalSpeedModel.
#pragma once

#include "pages/stick_dialog_models.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

namespace quillaro {

class CDlgDigitalSpeed : public ModelDialog, public StickDialogIds {
  Q_OBJECT

 public:
  CDlgDigitalSpeed(DigitalSpeedModel& model, QWidget* parent);
};

}  // namespace quillaro
