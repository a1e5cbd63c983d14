// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The modal windows a model asks for, each run with the Qt unit that hosts its model.
#include "ui/dlg_analog_absolute.h"
#include "ui/dlg_analog_relative.h"
#include "ui/dlg_detect_button.h"
#include "ui/dlg_digital_speed.h"
#include "ui/dlg_input_name.h"
#include "ui/modal_runs.h"
#include "ui/model_binding.h"
#include "ui/propsheet_setting_button.h"

namespace quillaro {

int RunModalDialog(PageModel& model, QWidget* parent) {
  if (auto* m = dynamic_cast<DetectButtonModel*>(&model)) return CDlgDetectButton(*m, parent).Run();
  if (auto* m = dynamic_cast<InputNameModel*>(&model)) return CDlgInputName(*m, parent).Run();
  if (auto* m = dynamic_cast<DigitalSpeedModel*>(&model)) return CDlgDigitalSpeed(*m, parent).Run();
  if (auto* m = dynamic_cast<AnalogRelativeModel*>(&model)) {
    return CDlgAnalogRelative(*m, parent).Run();
  }
  if (auto* m = dynamic_cast<AnalogAbsoluteModel*>(&model)) {
    return CDlgAnalogAbsolute(*m, parent).Run();
  }
  return ModelDialog(model, parent).Run();
}

int RunModalSheetDialog(SheetModel& model, QWidget* parent) {
  if (auto* m = dynamic_cast<ButtonSheetModel*>(&model)) {
    CPropsheetSettingButton sheet(*m, parent);
    return ExecModal(sheet).value_or(QDialog::Rejected) == QDialog::Accepted ? IDOK : IDCANCEL;
  }
  return IDCANCEL;
}

}  // namespace quillaro
