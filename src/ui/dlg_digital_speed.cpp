// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/dlg_digital_speed.h"

namespace quillaro {

CDlgDigitalSpeed::CDlgDigitalSpeed(DigitalSpeedModel& model, QWidget* parent)
    : ModelDialog(model, parent) {}

}  // namespace quillaro
