// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/dlg_input_name.h"

namespace quillaro {

// Both constructors pass an InputNameModel to ModelDialog: the first creates one for the dialog to
// own, the second borrows the caller's, which must outlive the dialog.
CDlgInputName::CDlgInputName(UiContext& context, bool bRename, const std::string& name,
                             QWidget* parent)
    : ModelDialog(std::make_unique<InputNameModel>(context, bRename, name), parent) {}

CDlgInputName::CDlgInputName(InputNameModel& model, QWidget* parent) : ModelDialog(model, parent) {}

}  // namespace quillaro
