// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The button detection dialog in Qt, hosting DetectButtonModel: waits for a controller
// button and reports its number. exec() gives QDialog::Accepted with the model's m_iButton
// set, or Rejected (Cancel, Esc, the close box).
#pragma once

#include "pages/detect_button_model.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

namespace quillaro {

class CDlgDetectButton : public ModelDialog, public DetectButtonIds {
  Q_OBJECT

 public:
  // With a model of its own.
  explicit CDlgDetectButton(UiContext& context, QWidget* parent = nullptr);
  CDlgDetectButton(DetectButtonModel& model, QWidget* parent);

  DetectButtonModel& Model() const { return ModelAs<DetectButtonModel>(); }
  // Timer 1, the 20 ms test (called by the timer, and directly by tests).
  void OnTimer() { Binding().Dispatch(Event::Timer(DetectButtonModel::kTimerId)); }
  bool SuspendHeld() const { return Model().SuspendHeld(); }
};

}  // namespace quillaro
