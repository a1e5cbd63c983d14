// The controller test page: shows what the controller sends while the engine is silenced.
#pragma once

#include "ui/property_sheet.h"
#include "ui/ui_context.h"

namespace quillaro {

class CPropTest : public PropertyPage {
  Q_OBJECT

 public:
  explicit CPropTest(UiContext& context, QWidget* parent = nullptr);

  bool OnSetActive() override;
  bool OnKillActive() override;

 private:
  UiContext& context_;
};

}  // namespace quillaro
