// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/dlg_detect_button.h"

namespace quillaro {

CDlgDetectButton::CDlgDetectButton(UiContext& context, QWidget* parent)
    : ModelDialog(std::make_unique<DetectButtonModel>(context), parent) {}

CDlgDetectButton::CDlgDetectButton(DetectButtonModel& model, QWidget* parent)
    : ModelDialog(model, parent) {}

}  // namespace quillaro
