// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The dead zone and the speeds of the analog relative stick mode, its slow and turbo
// buttons, and the stick's live position, in Qt, hosting AnalogRelativeModel.
#pragma once

#include "pages/stick_dialog_models.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

namespace quillaro {

class CDlgAnalogRelative : public ModelDialog, public StickDialogIds {
  Q_OBJECT

 public:
  CDlgAnalogRelative(AnalogRelativeModel& model, QWidget* parent);

  // Timer 1, every 20 ms while the dialog is shown: the live display.
  void OnTimer() { Binding().Dispatch(Event::Timer(kLiveTimerId)); }
  bool TimerActive() const { return Binding().TimerActive(kLiveTimerId); }
};

}  // namespace quillaro
