// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/dlg_analog_relative.h"

namespace quillaro {

CDlgAnalogRelative::CDlgAnalogRelative(AnalogRelativeModel& model, QWidget* parent)
    : ModelDialog(model, parent) {}

}  // namespace quillaro
