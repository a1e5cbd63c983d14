// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/prop_stick.h"

namespace quillaro {

CPropStick::CPropStick(UiContext& context, QWidget* parent)
    : ModelPage(std::make_unique<StickPageModel>(context), parent) {}

CPropStick::CPropStick(StickPageModel& model, QWidget* parent) : ModelPage(model, parent) {}

}  // namespace quillaro
