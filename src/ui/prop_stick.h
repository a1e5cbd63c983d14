// The stick page: chooses the stick mode and opens the dialog of each adjustable mode.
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
  UiContext& context_;
};

}  // namespace quillaro
