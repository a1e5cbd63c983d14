// The dead zone and the speeds of the analog relative stick mode, its slow and turbo
// buttons, and the stick's live position to choose the dead zone by. The engine is not
// suspended, so the stick keeps moving the cursor while its values are watched.
#pragma once

#include <QTimer>

#include "ui/stick_dialog.h"

namespace quillaro {

class CDlgAnalogRelative : public StickDialog {
  Q_OBJECT

 public:
  explicit CDlgAnalogRelative(UiContext& context, QWidget* parent = nullptr);

  // Timer 1, every 20 ms while the dialog is shown: the live display.
  void OnTimer();
  bool TimerActive() const { return timer_.isActive(); }

 protected:
  void OnInitDialog() override;
  void Fill() override;
  void done(int result) override;

 private:
  QTimer timer_;
};

}  // namespace quillaro
