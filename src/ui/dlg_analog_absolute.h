// The calibration of the analog absolute stick mode: shows the stick's live position and
// takes it as the top-left corner when any pad button is pressed.
//
// The engine is suspended for the dialog's whole life, so neither the stick nor the pad
// buttons produce output while the user moves the stick into the corner and presses one.
#pragma once

#include <QPoint>
#include <QTimer>

#include "ui/dialog_template.h"
#include "ui/ui_context.h"

namespace quillaro {

class CDlgAnalogAbsolute : public TemplateDialog {
  Q_OBJECT

 public:
  explicit CDlgAnalogAbsolute(UiContext& context, QWidget* parent = nullptr);

  // Timer 1, every 20 ms while the dialog is shown: the live display, then the button
  // test, which ends the dialog with Accepted and the stick's position in m_ptTopLeft.
  void OnTimer();
  bool TimerActive() const { return timer_.isActive(); }

  // The corner taken: the stick's position when a pad button was pressed; (0, 0) when the
  // dialog was ended with its OK button.
  QPoint m_ptTopLeft{0, 0};

 protected:
  void OnInitDialog() override;
  void done(int result) override;

 private:
  UiContext& context_;
  SuspendHold suspend_;
  QTimer timer_;
};

}  // namespace quillaro
