// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/prop_rapid.h"

namespace quillaro {

CPropRapid::CPropRapid(RapidPageModel& model, QWidget* parent) : ModelPage(model, parent) {}

}  // namespace quillaro
