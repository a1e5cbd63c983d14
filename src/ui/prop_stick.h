// The stick page: chooses the stick mode and opens the dialog of each adjustable mode.
// Every change is saved at once.
#pragma once

#include "ui/property_sheet.h"
#include "ui/ui_context.h"

namespace quillaro {

class CPropStick : public PropertyPage {
  Q_OBJECT

 public:
  explicit CPropStick(UiContext& context, QWidget* parent = nullptr);

  void OnInitDialog() override;

 private:
  // Each radio checked exactly for its mode, each "設定" button enabled exactly then (the
  // keyboard mode has none). Out-of-range modes check nothing and enable nothing.
  void Refresh();
  void SetMode(EStickMode mode);
  template <class Dialog>
  void RunSpeedDialog();
  void RunCalibration();

  UiContext& context_;
};

}  // namespace quillaro
