// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/dlg_analog_absolute.h"

namespace quillaro {

CDlgAnalogAbsolute::CDlgAnalogAbsolute(UiContext& context, QWidget* parent)
    : ModelDialog(std::make_unique<AnalogAbsoluteModel>(context), parent) {}

CDlgAnalogAbsolute::CDlgAnalogAbsolute(AnalogAbsoluteModel& model, QWidget* parent)
    : ModelDialog(model, parent) {}

}  // namespace quillaro
