// The speeds of the digital stick mode, and its slow and turbo buttons.
#pragma once

#include "ui/stick_dialog.h"

namespace quillaro {

class CDlgDigitalSpeed : public StickDialog {
  Q_OBJECT

 public:
  explicit CDlgDigitalSpeed(UiContext& context, QWidget* parent = nullptr);
};

}  // namespace quillaro
