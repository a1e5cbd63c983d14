// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The box that announces the end of the program after a fatal engine error.
#pragma once

#include <QString>

#include "app/shutdown/fatal_error_report.h"
#include "engine/engine_host.h"

namespace quillaro {

// The text for this system (fatal_error_report.h) with its line breaks as the box shows them.
QString FatalErrorBoxText(FatalError error);

// The box without an owner: caption "エラー", the error icon and only an OK button.
// Returns when the user has closed it, or when the program began to end meanwhile.
void ShowFatalErrorBox(FatalError error);

}  // namespace quillaro
