// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The calibration of the analog absolute stick mode in Qt, hosting AnalogAbsoluteModel:
// shows the stick's live position and takes it as the top-left corner when any pad button
// is pressed. The engine is suspended for the model's whole life.
#pragma once

#include "pages/stick_dialog_models.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

namespace quillaro {

class CDlgAnalogAbsolute : public ModelDialog, public StickDialogIds {
  Q_OBJECT

 public:
  // With a model of its own.
  explicit CDlgAnalogAbsolute(UiContext& context, QWidget* parent = nullptr);
  CDlgAnalogAbsolute(AnalogAbsoluteModel& model, QWidget* parent);

  AnalogAbsoluteModel& Model() const { return ModelAs<AnalogAbsoluteModel>(); }
  // Timer 1, every 20 ms while the dialog is shown: the live display, then the button
  // test, which ends the dialog with Accepted and the stick's position in the model.
  void OnTimer() { Binding().Dispatch(Event::Timer(kLiveTimerId)); }
  bool TimerActive() const { return Binding().TimerActive(kLiveTimerId); }
};

}  // namespace quillaro
